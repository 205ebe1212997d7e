#include "reverse_search.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// What a search does, one step at a time: '^' Ctrl-R again, '<' Backspace,
// '|' the search left and a new one begun, '!' the search cancelled (Ctrl-G)
// and a new one begun, anything else typed.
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
};

std::ostream& operator<<(std::ostream& os, const SearchCase& testCase) {
    return os << testCase.name;
}

class ReverseSearchTest : public testing::TestWithParam<SearchCase> {};

// Over "alpha 1", "beta 2" and "alphabet 3", oldest first, from the line
// being written.
TEST_P(ReverseSearchTest, FindsAndFailsAsTheQueryChanges) {
    const SearchCase& testCase = GetParam();
    History history;
    for (const char* line : {"alpha 1", "beta 2", "alphabet 3"}) {
        history.add(line);
    }
    history.startLine();
    ReverseSearch search(true);
    search.start(history);
    for (const char step : testCase.steps) {
        if (step == '^') {
            search.again(history);
        } else if (step == '<') {
            search.shorten(history);
        } else if (step == '|' || step == '!') {
            if (step == '|') {
                search.stop();
            } else {
                search.cancel();
            }
            search.start(history);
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
    Steps, ReverseSearchTest,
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
        SearchCase{"ASearchLeftWithNoQueryKeepsTheOneBefore", "be||^", false, true, 2, 5, "be"}),
    [](const testing::TestParamInfo<SearchCase>& info) { return info.param.name; });

}  // namespace
