/*
 * Checks which lines History keeps under its byte limit, how findBefore walks back through them,
 * and which line newestGoingOn picks for typed text. Entries are numbered from 0, the oldest, so a
 * larger index is a newer line. Both lookups report their answer through reference arguments,
 * which the tests set beforehand and read only when the call returns true.
 */
#include "history.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(HistoryTest, TheOldestLinesGoOnceTheNewestPassTheByteLimit) {
    History history;
    // With the digit put in front, two of these lines fit and three do not: were the limit 300,
    // each would take 102 bytes, two 204 and three 306.
    const std::string big(History::byteLimit / 3 + 1, 'b');
    for (int i = 0; i < 4; ++i) {
        history.add(std::to_string(i) + big);
    }
    // Asserted, as front() and back() on an empty container are undefined.
    ASSERT_EQ(history.entries().size(), 2u);
    EXPECT_EQ(history.entries().front()[0], '2');
    EXPECT_EQ(history.entries().back()[0], '3');
}

TEST(HistoryTest, ALineLongerThanTheLimitIsNotKept) {
    History history;
    history.add("a 1");
    history.add(std::string(History::byteLimit + 1, 'x'));
    // A count of 0 would mean that refusing the long line had emptied the history first.
    EXPECT_EQ(history.entries().size(), 1u);
}

// Lines that fill the limit exactly are all kept.
TEST(HistoryTest, LinesThatFillTheLimitExactlyAreKept) {
    History history;
    history.add(std::string(History::byteLimit / 2, 'a'));
    history.add(std::string(History::byteLimit / 2, 'b'));
    EXPECT_EQ(history.entries().size(), 2u);
}

// One as long as the limit is kept, alone.
TEST(HistoryTest, ALineAsLongAsTheLimitIsKeptAlone) {
    History history;
    history.add("a 1");
    history.add(std::string(History::byteLimit, 'x'));
    ASSERT_EQ(history.entries().size(), 1u);
    EXPECT_EQ(history.entries().front().size(), History::byteLimit);
}

struct FindCase {
    // cppcheck-suppress unusedStructMember ; read by the name printer
    std::string name;
    // May be one past the newest entry, as 3 is here, to search from a line not yet added.
    std::size_t entry;
    std::size_t pos;
    bool found;
    std::size_t foundEntry;
    std::size_t foundPos;
};

std::ostream& operator<<(std::ostream& os, const FindCase& testCase) { return os << testCase.name; }

class FindTest : public testing::TestWithParam<FindCase> {};

// In "ab ab", "ab x", "x y": the place before (entry, pos) holding "ab".
TEST_P(FindTest, FindsTheNewestPlaceBefore) {
    const FindCase& testCase = GetParam();
    History history;
    for (const char* line : {"ab ab", "ab x", "x y"}) {
        history.add(line);
    }
    // Copies, since findBefore overwrites both with the place it found.
    std::size_t entry = testCase.entry;
    std::size_t pos = testCase.pos;
    ASSERT_EQ(history.findBefore("ab", entry, pos), testCase.found);
    if (testCase.found) {
        EXPECT_EQ(entry, testCase.foundEntry);
        EXPECT_EQ(pos, testCase.foundPos);
    }
}

// A match at the starting place itself does not count: from (0, 3) the answer is (0, 0). From (1,
// 0) nothing is left in entry 1, so the search takes the last "ab" of entry 0, at 3.
INSTANTIATE_TEST_SUITE_P(Places, FindTest,
                         testing::Values(FindCase{"FromTheLineBeingWritten", 3, 0, true, 1, 0},
                                         FindCase{"EarlierInTheSameLine", 0, 3, true, 0, 0},
                                         FindCase{"ThenAnOlderLine", 1, 0, true, 0, 3},
                                         FindCase{"NothingBeforeTheOldestPlace", 0, 0, false, 0, 0},
                                         FindCase{"ALineWithoutItIsPassed", 2, 0, true, 1, 0}),
                         [](const testing::TestParamInfo<FindCase>& info) {
                             return info.param.name;
                         });

}  // namespace

namespace {

// The newest line that goes on past what is typed: none for a line equal
// to it or shorter, and none for an empty history.
TEST(HistoryTest, NewestGoingOnIsTheNewestLongerLineWithThatStart) {
    History history;
    std::size_t entry = 99;
    EXPECT_FALSE(history.newestGoingOn("a", entry));
    for (const char* line : {"apple 1", "apricot 2", "apple 3", "ap"}) {
        history.add(line);
    }
    // "ap" equals entry 3, which adds nothing to it, so the answer is entry 2, "apple 3".
    const struct {
        const char* typed;
        bool found;
        std::size_t entry;
    } cases[] = {{"a", true, 3},          {"ap", true, 2},     {"apr", true, 1},
                 {"apple 1", false, 0},   {"apple ", true, 2}, {"b", false, 0},
                 {"apricot 2x", false, 0}};
    for (const auto& c : cases) {
        // No entry has index 99, so an answer left over from the case before cannot pass for this
        // one's.
        entry = 99;
        EXPECT_EQ(history.newestGoingOn(c.typed, entry), c.found) << c.typed;
        if (c.found) {
            EXPECT_EQ(entry, c.entry) << c.typed;
        }
    }
}

}  // namespace
