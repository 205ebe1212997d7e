#include "history_search.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// What a search does, one step at a time: '^' Ctrl-R again, '>' Ctrl-S
// again, '<' Backspace, '|' the search left and a new one begun, '!' the
// search cancelled (Ctrl-G) and a new one begun, anything else typed.
struct SearchCase {
    // cppcheck-suppress unusedStructMember ; read by the name printer
    std::string name;
    std::string steps;
    // Then: whether it fails, whether a line is found, which and where, and
    // the query.
    bool failing;
    bool matched;
    std::size_t entry;
    std::size_t place;
    std::string query;
    // Whether the search begins forward (Ctrl-S), and from which entry
    // shown.
    bool forward = false;
    std::size_t from = 3;
};

std::ostream& operator<<(std::ostream& os, const SearchCase& testCase) {
    return os << testCase.name;
}

class HistorySearchTest : public testing::TestWithParam<SearchCase> {};

// Over "alpha 1", "beta 2" and "alphabet 3", oldest first, from the line
// being written or the entry shown.
TEST_P(HistorySearchTest, FindsAndFailsAsTheQueryChanges) {
    const SearchCase& testCase = GetParam();
    History history;
    for (const char* line : {"alpha 1", "beta 2", "alphabet 3"}) {
        history.add(line);
    }
    history.startLine();
    history.recall(testCase.from, "");
    HistorySearch search(true);
    search.start(history, testCase.forward);
    for (const char step : testCase.steps) {
        if (step == '^' || step == '>') {
            search.again(history, step == '>');
        } else if (step == '<') {
            search.shorten(history);
        } else if (step == '|' || step == '!') {
            if (step == '|') {
                search.stop();
            } else {
                search.cancel();
            }
            search.start(history, testCase.forward);
        } else {
            search.type(history, std::string(1, step));
        }
    }
    EXPECT_EQ(search.failing(), testCase.failing);
    EXPECT_EQ(search.matched(), testCase.matched);
    if (testCase.matched) {
        EXPECT_EQ(search.entry(), testCase.entry);
        EXPECT_EQ(search.place(), testCase.place);
    }
    EXPECT_EQ(search.query(), testCase.query);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, HistorySearchTest,
    testing::Values(
        SearchCase{"NothingTypedFindsNothing", "", false, false, 0, 0, ""},
        SearchCase{"TheNewestPlace", "al", false, true, 2, 0, "al"},
        SearchCase{"AgainTheNextOlder", "al^", false, true, 0, 0, "al"},
        SearchCase{"AgainPastTheOldestFailsAndKeepsTheLine", "al^^", true, true, 0, 0, "al"},
        SearchCase{"MoreThatStillHoldsStays", "alph", false, true, 2, 0, "alph"},
        SearchCase{"AFailingQuery", "alz", true, true, 2, 0, "alz"},
        SearchCase{"MoreAfterAFailureStillFails", "alzz", true, true, 2, 0, "alzz"},
        SearchCase{"BackspaceAfterAFailureFindsAgain", "alz<", false, true, 2, 0, "al"},
        SearchCase{"FailedFromTheStartThenErased", "zz<<", false, false, 0, 0, ""},
        SearchCase{"ErasedThenTypedFindsAgain", "zz<<al", false, true, 2, 0, "al"},
        SearchCase{"BackspaceToNothingKeepsTheLineFound", "bet<<<", false, true, 2, 5, ""},
        SearchCase{"AgainWithNoQueryDoesNothing", "^", false, false, 0, 0, ""},
        // Backspace keeps the line found, which the shorter query still holds
        // where the longer one was found.
        SearchCase{"BackspaceKeepsTheLineFound", "al^<", false, true, 0, 0, "a"},
        SearchCase{"BackspaceAfterAFailureKeepsTheLineFound", "al^z<", false, true, 0, 0, "al"},
        SearchCase{"BackspaceOnAFailureStillFailing", "al^zz<", true, true, 0, 0, "alz"},
        // Ctrl-R on no query takes up the query of the search left before.
        SearchCase{"AgainOnNoQueryTakesUpTheLastQuery", "be|^", false, true, 2, 5, "be"},
        SearchCase{"TheLastQueryIsTheNewest", "be|al|^", false, true, 2, 0, "al"},
        SearchCase{"AgainOnAQueryDoesNotTakeUpTheLastOne", "be|al^", false, true, 0, 0, "al"},
        SearchCase{"ACancelledQueryIsNotTakenUp", "be|al!^", false, true, 2, 5, "be"},
        SearchCase{"ASearchLeftWithNoQueryKeepsTheOneBefore", "be||^", false, true, 2, 5, "be"},
        // Forward, from the oldest entry shown: the newer ones, each from
        // its start.
        SearchCase{"ForwardFromTheLineWrittenFindsNothing", "al", true, false, 0, 0, "al", true},
        SearchCase{"ForwardSkipsTheEntryShown", "al", false, true, 2, 0, "al", true, 0},
        SearchCase{"ForwardTheOldestPlaceFirst", "a", false, true, 1, 3, "a", true, 0},
        SearchCase{"ForwardAgainTheNextInTheLine", "a>", false, true, 2, 0, "a", true, 0},
        SearchCase{"ForwardAgainInTheLineFound", "a>>", false, true, 2, 4, "a", true, 0},
        SearchCase{"ForwardPastTheNewestFailsAndKeepsTheLine", "be>>", true, true, 2, 5, "be", true,
                   0},
        SearchCase{"ForwardMoreThatStillHoldsStays", "alp", false, true, 2, 0, "alp", true, 0},
        SearchCase{"ForwardBackspaceKeepsThePlace", "al><", false, true, 2, 0, "a", true, 0},
        SearchCase{"ForwardOnNoQueryTakesUpTheLastQuery", "be|>", false, true, 1, 0, "be", true, 0},
        // Ctrl-S in a backward search turns it round, and Ctrl-R back.
        SearchCase{"TurnedForward", "al^>", false, true, 2, 0, "al"},
        SearchCase{"TurnedBackward", "a>>^", false, true, 2, 0, "a", true, 0},
        SearchCase{"TurnedWhereNothingWasFound", "alph^", false, true, 2, 0, "alph", true},
        SearchCase{"AgainTheSameWayWhereNothingWasFound", "alph>", true, false, 0, 0, "alph", true},
        SearchCase{"TurnedFromFailingBackward", "alpha^^>", false, true, 2, 0, "alpha", false, 2}),
    [](const testing::TestParamInfo<SearchCase>& info) { return info.param.name; });

}  // namespace

namespace {

// A query holds as much as its limit: what is typed past it is dropped.
TEST(HistorySearchLimitTest, TheQueryStopsAtItsLimit) {
    History history;
    history.add(std::string(300, 'a'));
    history.startLine();
    HistorySearch search(true);
    search.start(history, false);
    search.type(history, std::string(200, 'a'));
    search.type(history, std::string(100, 'a'));
    EXPECT_EQ(search.query(), std::string(HistorySearch::queryLimit, 'a'));
    EXPECT_TRUE(search.matched());
}

}  // namespace
