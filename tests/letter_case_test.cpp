/*
 * Checks inLetterCase on text read as UTF-8 and as single bytes, first under locales set directly,
 * then under one that useLocaleForGlyphs takes from the environment. The character locale belongs
 * to the whole process, so each test ends by setting it back to C.
 */
#include "letter_case.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <ostream>
#include <string>

#include "glyph.h"

namespace {

struct CaseCase {
    // cppcheck-suppress unusedStructMember ; read by the name printer
    std::string name;
    // Separate from utf8, because text can be read as UTF-8 while the locale is C, whose only
    // letters are ASCII's.
    const char* locale;
    bool utf8;
    std::string text;
    LetterCase how;
    std::string expected;
};

std::ostream& operator<<(std::ostream& os, const CaseCase& testCase) { return os << testCase.name; }

class LetterCaseTest : public testing::TestWithParam<CaseCase> {};

TEST_P(LetterCaseTest, PutsTheLettersInTheCase) {
    const CaseCase& testCase = GetParam();
    // setlocale returns null and changes nothing when the system lacks the locale; the case would
    // then run under the wrong one.
    ASSERT_NE(std::setlocale(LC_CTYPE, testCase.locale), nullptr);
    // Not an assertion that returns, so the locale is put back even after a mismatch.
    EXPECT_EQ(inLetterCase(testCase.text, testCase.how, testCase.utf8), testCase.expected);
    std::setlocale(LC_CTYPE, "C");
}

constexpr LetterCase kUpper = LetterCase::upper;
constexpr LetterCase kLower = LetterCase::lower;
constexpr LetterCase kCapitalised = LetterCase::capitalised;

// A digit starts a word as a letter does, so "4TH" becomes "4th", while the space and hyphen of "
// -hELLO" are passed over and the h is raised. In "a\xff\xc3z" the \xc3 would open a two-byte
// character, but z cannot continue it: both odd bytes stay and z is still raised.
INSTANTIATE_TEST_SUITE_P(
    Cases, LetterCaseTest,
    testing::Values(
        CaseCase{"Upper", "C.UTF-8", true, "hello, World 42", kUpper, "HELLO, WORLD 42"},
        CaseCase{"Lower", "C.UTF-8", true, "HeLLo", kLower, "hello"},
        CaseCase{"CapitalisedAfterWhatIsNoLetter", "C.UTF-8", true, " -hELLO", kCapitalised,
                 " -Hello"},
        CaseCase{"CapitalisedFromADigit", "C.UTF-8", true, "4TH", kCapitalised, "4th"},
        CaseCase{"Utf8Letters", "C.UTF-8", true, "h\xc3\xa9llo", kUpper, "H\xc3\x89LLO"},
        CaseCase{"Utf8CapitalisedFirstLetter", "C.UTF-8", true, "\xc3\xa9T\xc3\x89", kCapitalised,
                 "\xc3\x89t\xc3\xa9"},
        // A case form of another length: the dotless i's upper case is I.
        CaseCase{"AFormOfAnotherLength", "C.UTF-8", true, "\xc4\xb1x", kUpper, "IX"},
        CaseCase{"BytesThatAreNoCharacterStay", "C.UTF-8", true, "a\xff\xc3z", kUpper,
                 "A\xff\xc3Z"},
        CaseCase{"UnderCOnlyAscii", "C", true, "h\xc3\xa9llo", kUpper, "H\xc3\xa9LLO"},
        CaseCase{"BytesUnderC", "C", false, "h\xe9llo", kUpper, "H\xe9LLO"},
        CaseCase{"LowerBytesUnderC", "C", false, "H\xe9LLO", kLower, "h\xe9llo"},
        CaseCase{"BytesCapitalisedFromADigit", "C", false, "4TH", kCapitalised, "4th"}),
    [](const testing::TestParamInfo<CaseCase>& info) { return info.param.name; });

// Under a locale of C, whose text is read as UTF-8 for its widths, only the
// ASCII letters change, as the locale's letters are ASCII's.
TEST(LetterCaseTest, UnderTheLocaleCAsTheProgramSetsItOnlyAscii) {
    // LC_ALL outranks LC_CTYPE and LANG, so the result does not depend on the caller's settings;
    // the 1 replaces a value already there.
    ASSERT_EQ(setenv("LC_ALL", "C", 1), 0);
    EXPECT_TRUE(useLocaleForGlyphs());
    EXPECT_EQ(inLetterCase("x\xc3\xa9", kUpper, true), "X\xc3\xa9");
    EXPECT_EQ(inLetterCase("X\xc3\x89", kLower, true), "x\xc3\x89");
    // A second call in the same process must take up the new value: the é left alone above now
    // becomes É.
    ASSERT_EQ(setenv("LC_ALL", "C.UTF-8", 1), 0);
    EXPECT_TRUE(useLocaleForGlyphs());
    EXPECT_EQ(inLetterCase("x\xc3\xa9", kUpper, true), "X\xc3\x89");
    unsetenv("LC_ALL");
    std::setlocale(LC_CTYPE, "C");
}

}  // namespace
