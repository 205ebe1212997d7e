/*
 * Feeds input texts to runSymtab and compares the resulting output, error text and exit code
 * exactly with expected ones. One test spells out a complete session by hand, while the
 * parameterized suite builds its expectations from the inserted, overwrote and cycle helpers and
 * puts kBanner in front. Prompts and their replies share a line in the expected text, because the
 * input isn't echoed.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "child_process.h"
#include "expected_output.h"

using namespace std::string_literals;

namespace {

// The expected text is one literal that uses neither kBanner nor cycle, so a mistake in those
// helpers can't carry over into this check.
TEST(TranscriptTest, InsertsListsChecksAndOverwrites) {
    const Outcome outcome = runSymtab("x 1 y 2 z 3 y 5\n");
    // New keys go to the front of the list, while an overwrite keeps its place: y 5 turns "z:3,
    // y:2, x:1, " into "z:3, y:5, x:1, ". The links line walks forward and then back without
    // repeating the last item, hence "y:2, x:1, y:2, " for two entries. The final "key? " is the
    // prompt that meets the end of input.
    EXPECT_EQ(outcome.out,
              "Symbol Table\n"
              "Instructions:\n"
              "To insert: Enter a key string and then an integer value.\n"
              "key? value ? Inserting key:val x:1\n"
              "x:1, \n"
              "testLinks() printing forward, then backward: x:1, \n"
              "testLinks(): Next and Prev links look great!\n"
              "key? value ? Inserting key:val y:2\n"
              "y:2, x:1, \n"
              "testLinks() printing forward, then backward: y:2, x:1, y:2, \n"
              "testLinks(): Next and Prev links look great!\n"
              "key? value ? Inserting key:val z:3\n"
              "z:3, y:2, x:1, \n"
              "testLinks() printing forward, then backward: z:3, y:2, x:1, y:2, z:3, \n"
              "testLinks(): Next and Prev links look great!\n"
              "key? value ? Overwrote key y with value new value = 5\n"
              "z:3, y:5, x:1, \n"
              "testLinks() printing forward, then backward: z:3, y:5, x:1, y:5, z:3, \n"
              "testLinks(): Next and Prev links look great!\n"
              "key? ");
    // EXPECT checks carry on after a failure, so a wrong transcript still gets its error text and
    // exit code reported.
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.exitCode, 0);
}

struct TranscriptCase {
    // cppcheck-suppress unusedStructMember ; read by nameOf
    std::string name;
    // Keeps its own length, so it can hold NUL bytes as long as the literal has the s suffix.
    std::string input;
    std::string output;  // everything after the banner
};

// Names the case in failure messages instead of dumping its bytes.
std::ostream& operator<<(std::ostream& os, const TranscriptCase& testCase) {
    // GoogleTest finds this operator by argument-dependent lookup, so it must stay in the
    // namespace of TranscriptCase.
    return os << testCase.name;
}

// The result becomes the last part of the test's name, so each case needs a unique, non-empty name
// made of letters, digits and underscores.
std::string nameOf(const testing::TestParamInfo<TranscriptCase>& info) { return info.param.name; }

class TranscriptCaseTest : public testing::TestWithParam<TranscriptCase> {};

TEST_P(TranscriptCaseTest, WritesExactlyThisAndExitsZero) {
    const TranscriptCase& testCase = GetParam();
    const Outcome outcome = runSymtab(testCase.input);
    EXPECT_EQ(outcome.out, kBanner + testCase.output);
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.exitCode, 0);
}

// Parentheses select the count-and-character constructor; braces would prefer a list of
// characters, which 100000 doesn't fit.
const std::string kLongKey(100000, 'k');

// Each cycle call takes the message, the list with the newest key first, and the
// forward-then-backward walk. Input that ends after a key leaves "key? value ? " as the tail,
// otherwise "key? ". When editing byte escapes, note that \x absorbs all hex digits that follow
// it, and that literals containing \0 need the s suffix or they end at that byte.
INSTANTIATE_TEST_SUITE_P(
    Transcripts, TranscriptCaseTest,
    testing::Values(
        TranscriptCase{"NoInput", "", "key? "},
        TranscriptCase{"OnlyWhiteSpace", " \t\n\r\n\v\f", "key? "},
        TranscriptCase{"KeyWithoutValue", "x", "key? value ? "},
        TranscriptCase{"KeyWithoutValueAfterAPair", "x 1\ny \n",
                       cycle(inserted("x", "1"), "x:1, ", "x:1, ") + "key? value ? "},
        TranscriptCase{"NoNewlineAtTheEnd", "x 1",
                       cycle(inserted("x", "1"), "x:1, ", "x:1, ") + "key? "},
        TranscriptCase{
            "CaseAndPrefixMakeDistinctKeys", "a 1\nA 2\nab 3\na 4\n",
            cycle(inserted("a", "1"), "a:1, ", "a:1, ") +
                cycle(inserted("A", "2"), "A:2, a:1, ", "A:2, a:1, A:2, ") +
                cycle(inserted("ab", "3"), "ab:3, A:2, a:1, ", "ab:3, A:2, a:1, A:2, ab:3, ") +
                cycle(overwrote("a", "4"), "ab:3, A:2, a:4, ", "ab:3, A:2, a:4, A:2, ab:3, ") +
                "key? "},
        TranscriptCase{"NegativeValues", "n -5\nm -2147483648\n",
                       cycle(inserted("n", "-5"), "n:-5, ", "n:-5, ") +
                           cycle(inserted("m", "-2147483648"), "m:-2147483648, n:-5, ",
                                 "m:-2147483648, n:-5, m:-2147483648, ") +
                           "key? "},
        TranscriptCase{"PairsOnOneLineOrAcrossLines", "x 1 y\n2\n",
                       cycle(inserted("x", "1"), "x:1, ", "x:1, ") +
                           cycle(inserted("y", "2"), "y:2, x:1, ", "y:2, x:1, y:2, ") + "key? "},
        TranscriptCase{"TabsBlankLinesAndCarriageReturns", "\t x\t\t1\r\n\n\n  y\n\n\f\v2 ",
                       cycle(inserted("x", "1"), "x:1, ", "x:1, ") +
                           cycle(inserted("y", "2"), "y:2, x:1, ", "y:2, x:1, y:2, ") + "key? "},
        TranscriptCase{
            "BytesAbove127AndNulBelongToKeys", "\xc3\xa9t\xc3\xa9 1 \xff\x80 2 a\0b 3"s,
            cycle(inserted("\xc3\xa9t\xc3\xa9", "1"), "\xc3\xa9t\xc3\xa9:1, ",
                  "\xc3\xa9t\xc3\xa9:1, ") +
                cycle(inserted("\xff\x80", "2"), "\xff\x80:2, \xc3\xa9t\xc3\xa9:1, ",
                      "\xff\x80:2, \xc3\xa9t\xc3\xa9:1, \xff\x80:2, ") +
                cycle(inserted("a\0b"s, "3"), "a\0b:3, \xff\x80:2, \xc3\xa9t\xc3\xa9:1, "s,
                      "a\0b:3, \xff\x80:2, \xc3\xa9t\xc3\xa9:1, \xff\x80:2, a\0b:3, "s) +
                "key? "},
        TranscriptCase{"ControlBytesAreWrittenAsTheyAre", "a\x01\x1b[7m\x7f 1",
                       cycle(inserted("a\x01\x1b[7m\x7f", "1"), "a\x01\x1b[7m\x7f:1, ",
                             "a\x01\x1b[7m\x7f:1, ") +
                           "key? "},
        TranscriptCase{
            "LongKeyIsWrittenBackWhole", kLongKey + " 1",
            cycle(inserted(kLongKey, "1"), kLongKey + ":1, ", kLongKey + ":1, ") + "key? "},
        // The conversion itself has its own tests; these show that its result
        // is what the table gets.
        TranscriptCase{"ValueIsItsLeadingNumber", "v 12abc",
                       cycle(inserted("v", "12"), "v:12, ", "v:12, ") + "key? "},
        TranscriptCase{
            "ValueBeyondTheRangeIsClamped", "v -3000000000x",
            cycle(inserted("v", "-2147483648"), "v:-2147483648, ", "v:-2147483648, ") + "key? "}),
    nameOf);

}  // namespace
