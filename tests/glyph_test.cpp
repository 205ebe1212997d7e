#include "glyph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstddef>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// Where the glyphs of text start, read from the front.
std::vector<std::size_t> startsFromTheFront(const std::string& text, bool utf8) {
    std::vector<std::size_t> starts;
    for (std::size_t pos = 0; pos < text.size(); pos += glyphAt(text, pos, utf8).size) {
        starts.push_back(pos);
    }
    return starts;
}

// Cursor moves go back as well as forward, and edits test single places:
// all three must cut any bytes into the same glyphs.
TEST(GlyphTest, FrontBackAndSinglePlacesAgreeOnAnyBytes) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
    // Bytes that make every kind of sequence likely: ASCII, continuations,
    // leads of each length, and bytes that never occur in UTF-8.
    const unsigned char alphabet[] = {'a',  0x01, 0x7F, 0x80, 0x8F, 0xA9, 0xBF, 0xC0, 0xC3,
                                      0xE0, 0xE6, 0xED, 0xF0, 0xF4, 0xF5, 0xFF, 0x9F, 0x97};
    std::mt19937 random(20261221);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        const std::size_t length = random() % 12;
        for (std::size_t i = 0; i < length; ++i) {
            text += static_cast<char>(alphabet[random() % sizeof alphabet]);
        }
        for (const bool utf8 : {true, false}) {
            const std::vector<std::size_t> starts = startsFromTheFront(text, utf8);
            std::vector<std::size_t> fromTheBack;
            for (std::size_t pos = text.size(); pos > 0;) {
                pos = glyphBefore(text, pos, utf8);
                fromTheBack.insert(fromTheBack.begin(), pos);
            }
            ASSERT_EQ(fromTheBack, starts) << testing::PrintToString(text);
            for (std::size_t pos = 0; pos < text.size(); ++pos) {
                const bool start = std::find(starts.begin(), starts.end(), pos) != starts.end();
                ASSERT_EQ(isGlyphBoundary(text, pos, utf8), start)
                    << testing::PrintToString(text) << " at " << pos;
            }
        }
    }
}

struct ShownCase {
    std::string bytes;
    std::string shown;
    std::size_t cells;
};

// Every code point at the edges of UTF-8's lengths, encoded, is read back
// whole, as one sequence of its length.
TEST(GlyphTest, EncodedCodePointsAreReadBackWhole) {
    const std::pair<char32_t, std::size_t> cases[] = {
        {0x00, 1},   {0x7F, 1},    {0x80, 2},     {0x7FF, 2},  {0x800, 3},
        {0xFFFF, 3}, {0x10000, 4}, {0x10FFFF, 4}, {0xD7FF, 3}, {0xE000, 3}};
    for (const auto& [codePoint, size] : cases) {
        std::string text;
        appendUtf8(text, codePoint);
        char32_t read = 0;
        EXPECT_EQ(text.size(), size) << std::hex << codePoint;
        EXPECT_EQ(utf8SequenceAt(text, 0, read), size) << std::hex << codePoint;
        EXPECT_EQ(read, codePoint) << std::hex << codePoint;
    }
}

TEST(GlyphTest, EachGlyphIsShownVisiblyInItsCells) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
    const ShownCase cases[] = {
        {"a", "a", 1},
        {"\x01", "^A", 2},
        {"\x1b", "^[", 2},
        {"\x7f", "^?", 2},
        {std::string(1, '\0'), "^@", 2},
        {"\xff", "\\xff", 4},
        {"\xc0\x80", "\\xc0", 4},          // overlong
        {"\xed\xa0\x80", "\\xed", 4},      // surrogate
        {"\xed\xbf\xbf", "\\xed", 4},      // the last surrogate
        {"\xf4\x90\x80\x80", "\\xf4", 4},  // beyond U+10FFFF
        {"\xc3\xa9", "\xc3\xa9", 1},
        {"\xe6\x97\xa5", "\xe6\x97\xa5", 2},
        {"\xc2\x88", "\\u0088", 6},
        {"\xe2\x80\xae", "\\u202e", 6},       // right-to-left override
        {"\xe2\x80\xaa", "\\u202a", 6},       // left-to-right embedding
        {"\xe2\x81\xa6", "\\u2066", 6},       // left-to-right isolate
        {"\xe2\x81\xa9", "\\u2069", 6},       // pop directional isolate
        {"\xe2\x80\x8d", "\\u200d", 6},       // zero-width joiner
        {"\xe2\x80\x8c", "\xe2\x80\x8c", 0},  // zero-width non-joiner
        {"\xe2\x80\x8f", "\xe2\x80\x8f", 0},  // right-to-left mark
    };
    for (const ShownCase& shownCase : cases) {
        const Glyph glyph = glyphAt(shownCase.bytes, 0, true);
        std::string shown;
        appendShown(shown, shownCase.bytes, 0, glyph);
        EXPECT_EQ(shown, shownCase.shown) << testing::PrintToString(shownCase.bytes);
        EXPECT_EQ(glyph.cells, shownCase.cells) << testing::PrintToString(shownCase.bytes);
    }
}

}  // namespace

namespace {

const std::string kMark = "\xcc\x81";  // U+0301, a combining acute accent

std::string marks(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += kMark;
    }
    return text;
}

// Where the steps of the cursor start, walked from the front, then the end.
std::vector<std::size_t> stepsFromTheFront(const std::string& text) {
    std::vector<std::size_t> steps;
    for (std::size_t pos = 0; pos < text.size(); pos = clusterEnd(text, pos, true)) {
        steps.push_back(pos);
    }
    steps.push_back(text.size());
    return steps;
}

struct StepCase {
    // cppcheck-suppress unusedStructMember ; read by the name printer
    std::string name;
    std::string text;
    std::vector<std::size_t> steps;  // their starts in bytes, then the end
};

std::ostream& operator<<(std::ostream& os, const StepCase& testCase) { return os << testCase.name; }

class StepTest : public testing::TestWithParam<StepCase> {};

// The front, the back and single places agree on the steps, which hold a
// glyph and at most 30 marks: no key walks further.
TEST_P(StepTest, HoldAGlyphAndAtMost30Marks) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
    const StepCase& testCase = GetParam();
    const std::string& text = testCase.text;
    EXPECT_EQ(stepsFromTheFront(text), testCase.steps);
    std::vector<std::size_t> fromTheBack = {text.size()};
    for (std::size_t pos = text.size(); pos > 0;) {
        pos = clusterStart(text, pos, true);
        fromTheBack.insert(fromTheBack.begin(), pos);
    }
    EXPECT_EQ(fromTheBack, testCase.steps);
    std::vector<std::size_t> single;
    for (std::size_t pos = 0; pos <= text.size(); ++pos) {
        if (isClusterBoundary(text, pos, true)) {
            single.push_back(pos);
        }
    }
    EXPECT_EQ(single, testCase.steps);
}

INSTANTIATE_TEST_SUITE_P(
    Marks, StepTest,
    testing::Values(
        StepCase{"ABaseAndThreeMarks", "a" + marks(3) + "b", {0, 7, 8}},
        StepCase{"ABaseAndThirtyMarks", "a" + marks(30) + "b", {0, 61, 62}},
        StepCase{"TheThirtyFirstMarkIsAStepOfItsOwn", "a" + marks(31), {0, 61, 63}},
        StepCase{"EachMarkBeyondIsAStepOfItsOwn", "a" + marks(33) + "b", {0, 61, 63, 65, 67, 68}},
        StepCase{"ThirtyOneMarksAtTheStartAreOneStep", marks(31) + "b", {0, 62, 63}},
        StepCase{"AndTheThirtySecondIsItsOwn", marks(33), {0, 62, 64, 66}},
        StepCase{"ACountStartsAfreshAfterEachBase",
                 "a" + marks(30) + "b" + marks(31),
                 {0, 61, 122, 124}}),
    [](const testing::TestParamInfo<StepCase>& info) { return info.param.name; });

}  // namespace
