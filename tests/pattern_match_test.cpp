/*
 * Checks two searches of PatternMatch, lastIn backward from an end and firstIn forward from a
 * start, against results known in advance. Hand-written tables cover the edges and the fallback
 * after partial matches; a seeded random run then compares both searches with those of
 * std::string. The tables share one case type, whose position field changes its meaning with the
 * search.
 */
#include "pattern_match.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>

namespace {

constexpr std::size_t npos = std::string::npos;

struct MatchCase {
    // cppcheck-suppress unusedStructMember ; read by the name printer
    std::string name;
    std::string pattern;
    std::string text;
    // For lastIn, an exclusive bound that a match must not cross; for firstIn, the lowest offset a
    // match may have.
    std::size_t end;
    std::size_t found;
};

// GoogleTest picks this operator up when it prints a parameter, so a failing case shows its name
// instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const MatchCase& testCase) {
    return os << testCase.name;
}

class PatternMatchTest : public testing::TestWithParam<MatchCase> {};

TEST_P(PatternMatchTest, FindsTheLastWholeMatchBeforeTheEnd) {
    const MatchCase& testCase = GetParam();
    EXPECT_EQ(PatternMatch(testCase.pattern).lastIn(testCase.text, testCase.end), testCase.found);
}

// The first two cases show the bound: with end 8 the match at 6 stops exactly there and counts,
// with end 7 it lacks a byte and the answer drops to 3. The lambda makes each name part of a test
// name, so names must be unique in the table and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, PatternMatchTest,
    testing::Values(MatchCase{"TheLastOfSeveral", "ab", "ab-ab-ab", 8, 6},
                    MatchCase{"OneCutByTheEndIsNotWhole", "ab", "ab-ab-ab", 7, 3},
                    MatchCase{"AtTheStart", "abc", "abcdef", 6, 0},
                    MatchCase{"None", "abd", "abcabc", 6, npos},
                    MatchCase{"LongerThanTheText", "abcd", "abc", 3, npos},
                    MatchCase{"NothingBeforeTheEnd", "a", "abc", 0, npos},
                    MatchCase{"AnEmptyPatternMatchesAtTheEnd", "", "abc", 2, 2},
                    // A mismatch after a long partial match falls back to
                    // the longest part that may still match.
                    MatchCase{"Overlapping", "aab", "aaab", 4, 1},
                    MatchCase{"Periodic", "abab", "xabababab", 9, 5},
                    MatchCase{"FallsBackInsideThePattern", "abaab", "abaabaab", 8, 3},
                    MatchCase{"RunOfOneByteThenAnother", std::string(255, ' ') + "Q",
                              std::string(1000, ' '), 1000, npos},
                    MatchCase{"AnotherThenARunOfOneByte", "Q" + std::string(255, ' '),
                              "Q" + std::string(1000, ' '), 1001, 0},
                    MatchCase{"BytesAbove127", "\xc3\xa9", "caf\xc3\xa9 \xc3\xa9t\xc3\xa9", 11, 9}),
    [](const testing::TestParamInfo<MatchCase>& info) { return info.param.name; });

// A fixture of its own, because an instantiation feeds its whole table to every TEST_P of the
// fixture it names.
class FirstMatchTest : public testing::TestWithParam<MatchCase> {};

// `end` is where the search starts.
TEST_P(FirstMatchTest, FindsTheFirstMatchFromTheStart) {
    const MatchCase& testCase = GetParam();
    EXPECT_EQ(PatternMatch(testCase.pattern).firstIn(testCase.text, testCase.end), testCase.found);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FirstMatchTest,
    testing::Values(MatchCase{"TheFirstOfSeveral", "ab", "ab-ab-ab", 0, 0},
                    MatchCase{"OneAtTheStartCounts", "ab", "ab-ab-ab", 3, 3},
                    MatchCase{"OnePastTheStartIsNext", "ab", "ab-ab-ab", 4, 6},
                    MatchCase{"AtTheEnd", "def", "abcdef", 1, 3},
                    MatchCase{"None", "abd", "abcabc", 0, npos},
                    MatchCase{"CutByTheEnd", "abcd", "xabc", 0, npos},
                    MatchCase{"AnEmptyPatternMatchesAtTheStart", "", "abc", 2, 2},
                    MatchCase{"NothingPastTheEnd", "", "abc", 4, npos},
                    MatchCase{"Overlapping", "aab", "aaab", 0, 1},
                    MatchCase{"Periodic", "abab", "xabababab", 2, 3},
                    MatchCase{"FallsBackInsideThePattern", "abaab", "abaabaab", 1, 3},
                    MatchCase{"RunOfOneByteThenAnother", std::string(255, ' ') + "Q",
                              std::string(1000, ' '), 0, npos}),
    [](const testing::TestParamInfo<MatchCase>& info) { return info.param.name; });

// Over every short text and pattern of two letters that a seeded generator
// gives, the same places as plain searches backward and forward.
TEST(PatternMatchTest, AgreesWithAPlainSearch) {
    std::mt19937 random(20261221);
    // Only two letters, so that partial and overlapping matches come up often in such short texts.
    std::uniform_int_distribution<int> letter(0, 1);
    std::uniform_int_distribution<std::size_t> length(0, 12);
    const auto randomText = [&](std::size_t size) {
        std::string text;
        for (std::size_t i = 0; i < size; ++i) {
            text += static_cast<char>('a' + letter(random));
        }
        return text;
    };
    for (int round = 0; round < 20000; ++round) {
        // Patterns have 1 to 6 letters and texts an even number from 0 to 24, so a pattern may be
        // longer than its text.
        const std::string pattern = randomText(length(random) % 6 + 1);
        const std::string text = randomText(length(random) * 2);
        const std::size_t end = std::uniform_int_distribution<std::size_t>(0, text.size())(random);
        // Cutting the text at end makes rfind refuse a match that crosses it: for "ab" in "abab"
        // with end 3 it sees "aba" and gives 0, not 2.
        const std::size_t plain = end < pattern.size() ? npos : text.substr(0, end).rfind(pattern);
        ASSERT_EQ(PatternMatch(pattern).lastIn(text, end), plain)
            << "pattern " << pattern << " in " << text << " before " << end;
        ASSERT_EQ(PatternMatch(pattern).firstIn(text, end), text.find(pattern, end))
            << "pattern " << pattern << " in " << text << " from " << end;
    }
}

}  // namespace
