/*
 * Builds drawn rows, asks RowImage::reflowedTo where the cursor lands at a given width, and
 * compares that with a known place. One parameterized test does the checking, and the table at the
 * end supplies the rows. Columns count from 0, and a column equal to the width stands for a cursor
 * waiting to wrap.
 */
#include "row_image.h"

#include <gtest/gtest.h>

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
    const RowImage::Landing landing = testCase.row.reflowedTo(testCase.width);
    EXPECT_EQ(landing.rowsAbove, testCase.rowsAbove);
    EXPECT_EQ(landing.column, testCase.column);
}

// 16 characters and 23 more make 39 cells, so a cursor at 39 stands just past the text.
const std::string kTyped = "key? typing here" + std::string(23, 'x');
const std::string kWide = "\xe4\xb8\xad";

std::string wide(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += kWide;
    }
    return text;
}

// At width 13 the 39 cells fill three rows exactly: 2 rows above, column 13. In
// WideCharactersWrapWhole the first row takes 5 cells and two wide characters, 9 of 10, as a third
// would not fit; the other 18 go five to a row, so the last 3 end on row 4 at column 6.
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
        LandingCase{"AtTheEndOfAllWritten", rowOf("key? typin", 10), 5, 1, 5}),
    [](const testing::TestParamInfo<LandingCase>& info) { return info.param.name; });

}  // namespace
