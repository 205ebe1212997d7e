#include "row_geometry.h"

#include <gtest/gtest.h>

#include <clocale>
#include <ostream>
#include <string>

#include "row_images.h"

namespace {

struct LandingCase {
    // cppcheck-suppress unusedStructMember ; read by the name printer
    std::string name;
    RowImage row;
    std::size_t width;
    std::size_t rowsAbove;
    std::size_t column;
};

std::ostream& operator<<(std::ostream& os, const LandingCase& testCase) {
    return os << testCase.name;
}

class LandingTest : public testing::TestWithParam<LandingCase> {};

// Where tmux 3.3a put the cursor of each row, narrowed from 80 columns.
TEST_P(LandingTest, IsWhereAReflowingTerminalPutsTheCursor) {
    const LandingCase& testCase = GetParam();
    const RowGeometry::Landing landing = RowGeometry(testCase.width).reflowed(testCase.row);
    EXPECT_EQ(landing.rowsAbove, testCase.rowsAbove);
    EXPECT_EQ(landing.column, testCase.column);
}

const std::string kTyped = "key? typing here" + std::string(23, 'x');
const std::string kWide = "\xe4\xb8\xad";

std::string wide(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += kWide;
    }
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, LandingTest,
    testing::Values(
        LandingCase{"AtTheEndWaitingToWrap", rowOf(kTyped, 39), 13, 2, 13},
        LandingCase{"AtTheEnd", rowOf(kTyped, 39), 10, 3, 9},
        LandingCase{"AtTheEndInTheLastColumn", rowOf(kTyped, 39), 20, 1, 19},
        LandingCase{"AtTheEndOfOneColumn", rowOf(kTyped, 39), 1, 38, 1},
        LandingCase{"InsideOnARowsStart", rowOf(kTyped, 20), 10, 2, 0},
        LandingCase{"StillFits", rowOf(kTyped, 39), 40, 0, 39},
        LandingCase{"WideCharactersWrapWhole", rowOf("key? " + wide(20), 45), 10, 4, 6},
        LandingCase{"OnAWideCharacterWrappedWhole", rowOf("key? \xef\xbd\x97" + kWide, 5), 2, 3, 0},
        LandingCase{"AnErasedTailCounts", writtenTo(rowOf("key? typin", 10), 39), 5, 2, 0},
        LandingCase{"WrittenBlanksCount", writtenTo(rowOf("key? typin", 10), 21), 5, 2, 0},
        LandingCase{"AtTheEndOfAllWritten", rowOf("key? typin", 10), 5, 1, 5},
        // A character wider than the row takes a row of its own, the first
        // one too (tmux, a row scrolled to start with it, narrowed to one).
        LandingCase{"AWideCharacterFirstAtOneColumn", rowOf(kWide + "ab", 4), 1, 2, 1}),
    [](const testing::TestParamInfo<LandingCase>& info) { return info.param.name; });

}  // namespace

namespace {

struct WidthCase {
    std::size_t width;
    std::size_t columns;
    std::size_t writable;
};

class WidthTest : public testing::TestWithParam<WidthCase> {};

// The last column stays unwritten, but on a row that has no other.
TEST_P(WidthTest, LeavesTheLastColumnUnwritten) {
    const WidthCase& c = GetParam();
    const RowGeometry geometry(c.width);
    EXPECT_EQ(geometry.columns(), c.columns);
    EXPECT_EQ(geometry.writable(), c.writable);
    EXPECT_EQ(geometry.roomAfter(0), c.writable);
    EXPECT_EQ(geometry.roomAfter(c.writable - 1), 1U);
    EXPECT_EQ(geometry.roomAfter(c.writable), 0U);
    EXPECT_EQ(geometry.roomAfter(c.columns), 0U);
}

INSTANTIATE_TEST_SUITE_P(Widths, WidthTest,
                         testing::Values(WidthCase{0, 80, 79}, WidthCase{1, 1, 1},
                                         WidthCase{2, 2, 1}, WidthCase{80, 80, 79},
                                         WidthCase{65535, 65535, 65534},
                                         WidthCase{70000, 65535, 65534}));

const std::string kMark = "\xcc\x81";  // a combining acute accent

struct TextCase {
    // cppcheck-suppress unusedStructMember ; read by the name printer
    std::string name;
    std::string text;
    std::size_t cells;
    // cellsOf(text, cells), startWithin(text, cells), endWithin(text, cells)
    std::size_t counted;
    std::size_t start;
    std::size_t end;
};

std::ostream& operator<<(std::ostream& os, const TextCase& testCase) { return os << testCase.name; }

class TextTest : public testing::TestWithParam<TextCase> {};

TEST_P(TextTest, IsMeasuredInCells) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
    const TextCase& c = GetParam();
    const RowGeometry geometry(80);
    EXPECT_EQ(geometry.cellsOf(c.text, c.cells), c.counted);
    EXPECT_EQ(geometry.startWithin(c.text, c.cells), c.start);
    EXPECT_EQ(geometry.endWithin(c.text, c.cells), c.end);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TextTest,
    testing::Values(TextCase{"FitsWhole", "abc", 3, 3, 3, 0}, TextCase{"Empty", "", 0, 0, 0, 0},
                    TextCase{"CountedOnePast", "abcdef", 3, 4, 3, 3},
                    TextCase{"ControlsTakeTwo",
                             "a\x01"
                             "b",
                             2, 3, 1, 2},
                    TextCase{"WideNotSplit",
                             "a\xe4\xb8\xad"
                             "b",
                             2, 3, 1, 4},
                    TextCase{"WideFits", "\xe4\xb8\xad\xe4\xb8\xad", 2, 4, 3, 3},
                    // A mark goes with the character before it, at either end.
                    TextCase{"MarksJoinTheirCharacter", "ab" + kMark + "c", 2, 3, 4, 1},
                    // No more glyphs than the columns and a cluster's, whatever their
                    // widths; the end starts where a cluster does (a character and 30
                    // marks, the marks after them clusters of their own).
                    TextCase{"GlyphsOfNoWidthAreBounded",
                             "a" +
                                 [] {
                                     std::string marks;
                                     for (int i = 0; i < 40; ++i) {
                                         marks += kMark;
                                     }
                                     return marks;
                                 }(),
                             1, 2, 1 + 2 * 31, 1 + 2 * 30}),
    [](const testing::TestParamInfo<TextCase>& info) { return info.param.name; });

// A terminal that cuts rows keeps the cursor on its row, at most in the
// new last column.
TEST(CutTest, KeepsTheCursorWithinTheRow) {
    EXPECT_EQ(RowGeometry(10).cutColumn(rowOf("key? typing", 11)), 9U);
    EXPECT_EQ(RowGeometry(12).cutColumn(rowOf("key? typing", 11)), 11U);
    EXPECT_EQ(RowGeometry(1).cutColumn(rowOf("key? typing", 3)), 0U);
}

}  // namespace
