#include "row_drawing.h"

#include <gtest/gtest.h>

#include <clocale>
#include <ostream>
#include <string>
#include <vector>

#include "glyph.h"
#include "screen.h"
#include "sequences.h"

namespace {

const std::string kLetters = "abcdefghijklmnopqrstuvwxyz";

// One row of a screen `width` columns wide, drawn again and again as a
// person moves through the line: what was drawn before stays unless erased.
struct Row {
    RowDrawing drawing{true};
    Screen screen;
    std::size_t width;

    explicit Row(std::size_t columns) : screen(1, columns), width(columns) {
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }

    // Each drawing writes only what changed; the row it leaves is the one a
    // whole drawing of the same line leaves on a row that showed anything.
    // Returns what the drawing wrote.
    std::string draw(const std::string& lead, const std::string& line, std::size_t point) {
        return draw(lead, EditedLine{line, point});
    }
    // The same for a line with its region, its suggestion and a hint: the
    // attributes too are the whole drawing's, and none is left on after.
    std::string draw(const std::string& lead, const EditedLine& line,
                     const std::string& hint = "") {
        std::string bytes = drawing.draw(lead, line, width, false, hint).bytes;
        screen.feed(bytes);
        drawing.forget();
        Screen whole(1, width);
        whole.feed(std::string(width - 1, '#') +
                   drawing.draw(lead, line, width, false, hint).bytes);
        EXPECT_EQ(screen.rowAsSeen(0), whole.rowAsSeen(0)) << "at " << line.cursor;
        EXPECT_EQ(screen.cursorColumn(), whole.cursorColumn()) << "at " << line.cursor;
        EXPECT_EQ(screen.attributes(0), whole.attributes(0)) << "at " << line.cursor;
        Screen after(1, width);
        after.feed(bytes + "x");
        if (after.cursorColumn() > 0) {
            EXPECT_EQ(after.attributes(0)[after.cursorColumn() - 1], ' ')
                << "an attribute left on by " << testing::PrintToString(bytes);
        }
        return bytes;
    }
    std::string attributes() const { return screen.attributes(0); }

    std::string text() const { return screen.row(0); }
    std::size_t cursor() const { return screen.cursorColumn(); }
};

struct ScrollCase {
    // cppcheck-suppress unusedStructMember ; read by the name printer
    std::string name;
    std::size_t width;
    std::string lead;
    std::string line;
    std::vector<std::size_t> points;  // where the cursor goes, one move at a time
};

std::ostream& operator<<(std::ostream& os, const ScrollCase& testCase) {
    return os << testCase.name;
}

class ScrollTest : public testing::TestWithParam<ScrollCase> {};

std::vector<std::size_t> walk(std::size_t from, std::size_t to) {
    std::vector<std::size_t> points;
    for (std::size_t at = from;; at = from < to ? at + 1 : at - 1) {
        points.push_back(at);
        if (at == to) {
            return points;
        }
    }
}

// At every step of the way the row shows, of the line alone or after the
// whole lead, a piece with the cursor's character under the cursor, what
// comes before and after it in sight, and the last column left alone; `<`
// before the piece where text is hidden on its left, `>` after it where
// text is hidden on its right (the lines here hold neither).
TEST_P(ScrollTest, TheCursorsCharacterAndBothSidesStayInSight) {
    const ScrollCase& testCase = GetParam();
    Row row(testCase.width);
    const std::string whole = testCase.lead + testCase.line;
    for (const std::size_t point : testCase.points) {
        row.draw(testCase.lead, testCase.line, point);
        const std::string shown = row.text();
        const std::size_t column = row.cursor();
        const std::string at =
            "at " + std::to_string(point) + ": \"" + shown + "\", cursor " + std::to_string(column);
        ASSERT_LT(column, testCase.width - 1) << at;
        ASSERT_LT(shown.size(), testCase.width) << at;
        std::string piece = shown;
        const bool rightSign = !piece.empty() && piece.back() == '>';
        if (rightSign) {
            piece.pop_back();
        }
        const bool leftSign = !piece.empty() && piece.front() == '<';
        if (leftSign) {
            piece.erase(0, 1);
            ASSERT_GT(column, 0u) << at << ": the cursor on the mark";
        }
        const std::size_t pieceColumn = column - (leftSign ? 1 : 0);
        const bool fromStart = !leftSign && whole.compare(0, piece.size(), piece) == 0 &&
                               column == testCase.lead.size() + point;
        ASSERT_TRUE(fromStart || leftSign) << at << ": hidden on the left, with no sign";
        const std::size_t first = fromStart ? 0 : point - std::min(point, pieceColumn);
        if (!fromStart) {
            ASSERT_EQ(testCase.line.compare(first, piece.size(), piece), 0) << at;
            ASSERT_EQ(first + pieceColumn, point) << at;
        }
        const std::size_t end =
            fromStart ? piece.size() - testCase.lead.size() : first + piece.size();
        ASSERT_EQ(rightSign, end < testCase.line.size()) << at << ": the right mark";
        if (point < testCase.line.size()) {
            ASSERT_GT(piece.size(), pieceColumn) << at << ": the cursor's character is not shown";
            ASSERT_EQ(piece[pieceColumn], testCase.line[point]) << at;
        }
        if (point > 0) {
            ASSERT_GT(pieceColumn, 0u) << at << ": nothing before the cursor is shown";
        }
        if (point + 1 < testCase.line.size()) {
            ASSERT_GT(piece.size(), pieceColumn + 1) << at << ": nothing after the cursor is shown";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Moves, ScrollTest,
    testing::Values(ScrollCase{"LeftFromTheEnd", 20, "key? ", kLetters, walk(26, 0)},
                    ScrollCase{"RightFromTheStart", 20, "key? ", kLetters, walk(0, 26)},
                    ScrollCase{"BackAndForth",
                               20,
                               "key? ",
                               kLetters + kLetters,
                               {52, 40, 41, 30, 31, 29, 45, 3, 4, 2, 52}},
                    ScrollCase{"NarrowRow", 8, "", kLetters, walk(26, 0)},
                    ScrollCase{"WideRowLongLine", 80, "value ? ", std::string(300, 'x') + kLetters,
                               walk(326, 250)}),
    [](const testing::TestParamInfo<ScrollCase>& info) { return info.param.name; });

// The case a person met: at 20 columns, End then Left stands on the z, and
// four Lefts more on the v, each shown, the hidden start marked.
TEST(RowDrawingTest, EndThenLeftStandsOnTheLastCharacter) {
    Row row(20);
    row.draw("key? ", kLetters, 26);
    EXPECT_EQ(row.text(), "<stuvwxyz");
    EXPECT_EQ(row.cursor(), 9u);
    row.draw("key? ", kLetters, 25);
    EXPECT_EQ(row.text(), "<stuvwxyz");
    EXPECT_EQ(row.cursor(), 8u);
    row.draw("key? ", kLetters, 21);
    ASSERT_LT(row.cursor(), row.text().size());
    EXPECT_EQ(row.text()[row.cursor()], 'v');
}

// Once the line fits again from its start, the prompt shows again: here a
// line walked back from its end until its start begins the row, then Ctrl-K.
TEST(RowDrawingTest, ALineThatFitsAgainShowsThePromptAgain) {
    const std::string lead = "key? value ? ";
    Row row(20);
    for (std::size_t point = kLetters.size(); point >= 2; --point) {
        row.draw(lead, kLetters, point);
    }
    EXPECT_EQ(row.text(), "<" + kLetters.substr(0, 17) + ">");
    row.draw(lead, kLetters.substr(0, 2), 2);
    EXPECT_EQ(row.text(), lead + "ab");
    EXPECT_EQ(row.cursor(), 15u);
}

// A line scrolled in a narrow window is shown whole, lead and all, once the
// window is wide enough for it.
TEST(RowDrawingTest, ALineScrolledInANarrowWindowIsWholeInAWideOne) {
    const std::string line = "the quick brown fox";
    Row narrow(24);
    narrow.draw("key? ", line, line.size());
    EXPECT_EQ(narrow.text(), "< brown fox");
    narrow.width = 40;
    narrow.screen.resize(1, 40);
    narrow.draw("key? ", line, line.size());
    EXPECT_EQ(narrow.text(), "key? " + line);
    EXPECT_EQ(narrow.cursor(), 24u);
}

// A line that fills the row to its last column but one stays whole with the
// prompt while the cursor stands in it.
TEST(RowDrawingTest, ALineThatFillsTheRowButOneColumnDoesNotScroll) {
    const std::string line = kLetters.substr(0, 14);
    Row row(20);
    row.draw("key? ", line, 12);
    EXPECT_EQ(row.text(), "key? " + line);
    EXPECT_EQ(row.cursor(), 17u);
}

// At the edge the view jumps by half a row, not a column.
TEST(RowDrawingTest, AtTheEdgeTheViewJumpsByHalfARow) {
    Row row(20);
    row.draw("key? ", kLetters, 26);
    EXPECT_EQ(row.text(), "<stuvwxyz");
    row.draw("key? ", kLetters, 21);
    EXPECT_EQ(row.text(), "<nopqrstuvwxyz");
    EXPECT_EQ(row.cursor(), 9u);
    row.draw("key? ", kLetters, 20);
    EXPECT_EQ(row.text(), "<nopqrstuvwxyz");
    EXPECT_EQ(row.cursor(), 8u);
    row.draw("key? ", kLetters, 0);
    EXPECT_EQ(row.text(), "key? " + kLetters.substr(0, 13) + ">");
    EXPECT_EQ(row.cursor(), 5u);
    row.draw("key? ", kLetters, 10);
    EXPECT_EQ(row.text(), "<" + kLetters.substr(2, 17) + ">");
    EXPECT_EQ(row.cursor(), 9u);
}

// Wide characters at both edges are shown whole or not at all.
TEST(RowDrawingTest, WideCharactersAreNeverCutAtEitherEdge) {
    std::string line;
    for (int i = 0; i < 20; ++i) {
        line += "\xe6\x97\xa5";
    }
    Row row(9);
    for (std::size_t point = line.size();; point -= 3) {
        row.draw("", line, point);
        // The marks aside, and the blank a wide character left before `>`.
        std::string shown = row.text();
        std::size_t cursor = row.cursor();
        if (!shown.empty() && shown.back() == '>') {
            shown.pop_back();
            while (!shown.empty() && shown.back() == ' ') {
                shown.pop_back();
            }
        }
        if (!shown.empty() && shown.front() == '<') {
            shown.erase(0, 1);
            ASSERT_GT(cursor, 0u) << "at " << point;
            --cursor;
        }
        EXPECT_EQ(shown.size() % 3, 0u) << shown;
        EXPECT_EQ(cursor % 2, 0u) << "at " << point;
        EXPECT_LT(row.cursor(), 8u);
        if (point == 0) {
            break;
        }
    }
}

// A mark put in before the row's first character is a piece of no width,
// which no insert of cells can make room for (an insert of 0 cells is one of
// 1): the row is written again from there.
TEST(RowDrawingTest, AMarkPutInAtTheRowsStartMovesNothing) {
    Row row(20);
    row.draw("", "abc", 0);
    const std::string put = row.draw("",
                                     "\xcc\x81"
                                     "abc",
                                     0);
    EXPECT_EQ(put.find("\x1b[0"), std::string::npos) << testing::PrintToString(put);
    const std::string taken = row.draw("", "abc", 0);
    EXPECT_EQ(taken.find("\x1b[0"), std::string::npos) << testing::PrintToString(taken);
}

struct ShiftCase {
    // cppcheck-suppress unusedStructMember ; read by the name printer
    std::string name;
    std::string line;
    std::string inserted;
    // Whether some place moves the rest in place: a mark put in changes the
    // cluster it joins, which is written again.
    bool shifts = true;
    std::size_t width = 20;
};

std::ostream& operator<<(std::ostream& os, const ShiftCase& testCase) {
    return os << testCase.name;
}

class ShiftTest : public testing::TestWithParam<ShiftCase> {};

// At every place of the line, on a row of 20 columns (or as given): text put in, then
// taken out again, each drawn by what changed (the rest moved by the
// terminal's insert and delete of cells where that costs less) and leaving
// the row, its last column included, as the row drawn whole does.
TEST_P(ShiftTest, EveryPlaceOfTheRowMovesTheRestAsDrawnWhole) {
    const ShiftCase& testCase = GetParam();
    const std::string& line = testCase.line;
    bool shifted = false;
    for (std::size_t point = 0; point <= line.size(); ++point) {
        if (!isClusterBoundary(line, point, true)) {
            continue;
        }
        Row row(testCase.width);
        row.draw("key? ", line, point);
        const std::string longer = line.substr(0, point) + testCase.inserted + line.substr(point);
        const std::string put = row.draw("key? ", longer, point + testCase.inserted.size());
        const std::string taken = row.draw("key? ", line, point);
        shifted =
            shifted || put.find('@') != std::string::npos || taken.find('P') != std::string::npos;
    }
    EXPECT_EQ(shifted, testCase.shifts);
}

INSTANTIATE_TEST_SUITE_P(
    Shifts, ShiftTest,
    testing::Values(ShiftCase{"ShortLine", "start word", "x"},
                    ShiftCase{"LongLineScrolled", "start word here aaaaaaaaaa", "x"},
                    ShiftCase{"AWideCharacterPutIn", "start word here", "\xe6\x97\xa5"},
                    ShiftCase{"AmongWideCharacters",
                              "ab\xe6\x97\xa5\xe6\x9c\xac"
                              "cd\xe6\x97\xa5"
                              "e",
                              "x"},
                    ShiftCase{"WideCharactersToTheEdge",
                              "\xe6\x97\xa5\xe6\x9c\xac\xe6\x97\xa5\xe6\x9c\xac\xe6\x97\xa5"
                              "\xe6\x9c\xac\xe6\x97\xa5",
                              "y", false},
                    ShiftCase{"WithMarks",
                              "ae\xcc\x81"
                              "bc o\xcc\x88o",
                              "z"},
                    ShiftCase{"AMarkPutIn", "abcdef", "\xcc\x81", false},
                    // Too narrow for the marks: what an insert moves past
                    // the row's end is erased.
                    ShiftCase{"ARowTooNarrowForMarks", "abcdefgh", "x", true, 5},
                    ShiftCase{"ARowOfFourColumns", "abcdefgh", "x", true, 4}),
    [](const testing::TestParamInfo<ShiftCase>& info) { return info.param.name; });

}  // namespace

namespace {

// The view is chosen afresh when a kept lead comes or goes, as a search
// begins or ends: the row is the one a drawing of its own would show.
TEST(RowDrawingTest, AKeptLeadComingOrGoingChoosesTheViewAfresh) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
    const std::string line = kLetters + kLetters;
    for (std::size_t before = 0; before <= line.size(); ++before) {
        for (const std::size_t after : {std::size_t{0}, std::size_t{20}, line.size()}) {
            RowDrawing drawing(true);
            drawing.draw("key? ", {line, before}, 20);
            drawing.draw("(search)`': ", {line, after}, 20, true);
            RowDrawing fresh(true);
            fresh.draw("(search)`': ", {line, after}, 20, true);
            ASSERT_EQ(drawing.image().text(), fresh.image().text()) << before << " then " << after;
            drawing.draw("key? ", {line, before}, 20);
            RowDrawing plain(true);
            plain.draw("key? ", {line, before}, 20);
            ASSERT_EQ(drawing.image().text(), plain.image().text()) << after << " then " << before;
        }
    }
}

// Once the width changes, the terminal holds no row wider than the window,
// whether it cut the row or reflowed it.
TEST(RowDrawingTest, AfterANarrowingNoMoreCountsAsWrittenThanTheWidth) {
    RowDrawing drawing(true);
    drawing.draw("key? ", {kLetters + kLetters, 52}, 80);
    ASSERT_GE(drawing.image().written(), 57U);
    drawing.draw("key? ", {kLetters + kLetters, 52}, 40);
    EXPECT_EQ(drawing.image().written(), 40U);
}

}  // namespace

namespace {

// One drawing of a line with what shows beside it, and what the row then
// shows: its text as seen, and its attributes up to the last that is not
// plain; `written` where the drawing's bytes are checked too.
struct AttributeStep {
    std::string line;
    std::size_t cursor;
    std::size_t regionStart = 0;
    std::size_t regionEnd = 0;
    std::string suggestion = {};
    std::string hint = {};
    std::string shown = {};
    std::string attributes = {};
    std::string written = {};
};

struct AttributeCase {
    // cppcheck-suppress unusedStructMember ; read by the name printer
    std::string name;
    std::size_t width;
    std::vector<AttributeStep> steps;
};

std::ostream& operator<<(std::ostream& os, const AttributeCase& testCase) {
    return os << testCase.name;
}

class AttributeTest : public testing::TestWithParam<AttributeCase> {};

std::string trimmed(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// Each drawing, by what changed, leaves the row and its attributes as the
// row drawn whole does, and turns every attribute off before it ends.
TEST_P(AttributeTest, EachDrawingLeavesTheRowAsDrawnWhole) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
    const AttributeCase& testCase = GetParam();
    Row row(testCase.width);
    for (const AttributeStep& step : testCase.steps) {
        EditedLine line{step.line, step.cursor};
        line.regionStart = step.regionStart;
        line.regionEnd = step.regionEnd;
        line.suggestion = step.suggestion;
        const std::string written = row.draw("key? ", line, step.hint);
        if (!step.shown.empty()) {
            EXPECT_EQ(row.screen.rowAsSeen(0), step.shown) << "after " << step.line;
            EXPECT_EQ(trimmed(row.attributes()), step.attributes) << "after " << step.line;
        }
        if (!step.written.empty()) {
            EXPECT_EQ(written, step.written) << "after " << step.line;
        }
    }
}

const std::string kPlainLead(5, ' ');

std::string hinted(const std::string& row, const std::string& hint, std::size_t width) {
    return row + std::string(width - 1 - hint.size() - row.size(), ' ') + hint;
}

INSTANTIATE_TEST_SUITE_P(
    Attributes, AttributeTest,
    testing::Values(
        AttributeCase{
            "APasteUntilTheNextKey",
            40,
            {{"ab", 2},
             {"abxyz", 5, 2, 5, "", "", "key? abxyz", kPlainLead + "  sss", "\x1b[7mxyz\x1b[m"},
             {"abxyz", 4, 0, 0, "", "", "key? abxyz", "", "\b\b\bxyz\b"}}},
        AttributeCase{"ARegionMovedByAnInsertAndADelete",
                      40,
                      {{"abcdef", 3, 3, 6},
                       {"abXcdef", 3, 4, 7, "", "", "key? abXcdef", kPlainLead + "    sss"},
                       {"abcdef", 2, 3, 6, "", "", "key? abcdef", kPlainLead + "   sss"},
                       {"bcdef", 0, 2, 5, "", "", "key? bcdef", kPlainLead + "  sss"}}},
        AttributeCase{"ASearchMatchMovesBack",
                      40,
                      {{"banana", 5, 5, 6, "", "", "key? banana", kPlainLead + "     s"},
                       {"banana", 3, 3, 5, "", "", "key? banana", kPlainLead + "   ss"}}},
        AttributeCase{"TypingOnAsTheSuggestionGoesWritesTheCharacter",
                      40,
                      {{"ab", 2, 0, 0, "cde", "", "key? abcde", kPlainLead + "  ddd"},
                       {"abc", 3, 0, 0, "de", "", "key? abcde", kPlainLead + "   dd", "c"},
                       {"abcd", 4, 0, 0, "e", "", "key? abcde", kPlainLead + "    d", "d"},
                       {"abcd", 4, 0, 0, "", "", "key? abcd", "", "\x1b[K"}}},
        AttributeCase{"ASuggestionCutAtTheRowsEnd",
                      12,
                      {{"ab", 2, 0, 0, "cdefghijkl", "", "key? abcdef", kPlainLead + "  dddd"}}},
        AttributeCase{
            "AHintAtTheRightEndAndGoneAtTheEnd",
            40,
            {{"alpha", 5, 0, 0, "", "holds 1", hinted("key? alpha", "holds 1", 40),
              std::string(32, ' ') + "ddddddd",
              "\rkey? alpha\x1b[K\x1b[22C\x1b[2mholds 1\x1b[m\x1b[29D"},
             {"alphab", 6, 0, 0, "", "", "key? alphab", "", "b\x1b[K"},
             {"alpha", 5, 0, 0, "", "holds 1", hinted("key? alpha", "holds 1", 40),
              std::string(32, ' ') + "ddddddd", "\b \x1b[21C\x1b[2mholds 1\x1b[m\x1b[29D"},
             {"alpha", 5, 0, 0, "", "", "key? alpha", "", "\x1b[K"}}},
        AttributeCase{"TypingWhileAHintShowsWritesTheCharacter",
                      40,
                      {{"x 1", 3, 0, 0, "", "stored as 1"},
                       {"x 12", 4, 0, 0, "", "stored as 1", hinted("key? x 12", "stored as 1", 40),
                        std::string(28, ' ') + "ddddddddddd", "2"}}},
        AttributeCase{"AHintGivesWayToTheLineAndComesBack",
                      20,
                      {{"abcd", 4, 0, 0, "", "holds 1", hinted("key? abcd", "holds 1", 20),
                        std::string(12, ' ') + "ddddddd"},
                       {"abcde", 5, 0, 0, "", "holds 1", hinted("key? abcde", "holds 1", 20),
                        std::string(12, ' ') + "ddddddd"},
                       {"abcdef", 6, 0, 0, "", "holds 1", "key? abcdef", ""},
                       {"abcde", 5, 0, 0, "", "holds 1", hinted("key? abcde", "holds 1", 20),
                        std::string(12, ' ') + "ddddddd"}}},
        AttributeCase{"ASuggestionGivesWayToAHint",
                      30,
                      {{"ab", 2, 0, 0, "cdefghijklmnopq", "holds 2",
                        hinted("key? ab", "holds 2", 30), std::string(22, ' ') + "ddddddd"},
                       {"ab", 2, 0, 0, "cdefghijklmnop", "holds 2",
                        hinted("key? abcdefghijklmnop", "holds 2", 30),
                        kPlainLead + "  dddddddddddddd ddddddd"}}},
        // Only with the cursor at the line's end.
        AttributeCase{"NoSuggestionBeforeTheEnd",
                      40,
                      {{"ab", 1, 0, 0, "cde", "", "key? ab", ""},
                       {"ab", 2, 0, 0, "cde", "", "key? abcde", kPlainLead + "  ddd"}}},
        // A move to the right over cells in standout is no rewrite of them.
        AttributeCase{
            "TheCursorMovedOverARegion",
            40,
            {{"abcdef", 0, 1, 3}, {"abcdef", 3, 1, 3, "", "", "key? abcdef", kPlainLead + " ss"}}},
        // Blanks in standout are written, not moved over.
        AttributeCase{
            "APasteOfBlanks",
            40,
            {{"a", 1}, {"a      b", 8, 1, 8, "", "", "key? a      b", kPlainLead + " sssssss"}}},
        AttributeCase{"AScrolledLineKeepsItsRegion",
                      20,
                      {{"abcdefghijklmnopqrstuvwxyz", 26, 20, 26},
                       {"abcdefghijklmnopqrstuvwxyz", 22, 20, 26}}}),
    [](const testing::TestParamInfo<AttributeCase>& info) { return info.param.name; });

// Each attribute on and off again in the fewest bytes.
TEST(RowDrawingTest, EachAttributeIsOneSelectGraphicRendition) {
    EXPECT_EQ(ecma48::graphicRendition({Attribute::plain, Attribute::standout}), "\x1b[7m");
    EXPECT_EQ(ecma48::graphicRendition({Attribute::plain, Attribute::dim}), "\x1b[2m");
    EXPECT_EQ(ecma48::graphicRendition({Attribute::plain, Attribute::underline}), "\x1b[4m");
    EXPECT_EQ(ecma48::graphicRendition({Attribute::standout, Attribute::dim}), "\x1b[0;2m");
    EXPECT_EQ(ecma48::graphicRendition({Attribute::dim, Attribute::plain}), "\x1b[m");
}

}  // namespace

namespace {

// After the row was erased, with the cursor at its start, a drawing writes
// just its text: nothing of the row before is erased again.
TEST(RowDrawingTest, AfterAnEraseJustTheTextIsWritten) {
    RowDrawing drawing(true);
    drawing.draw("key? ", {"abcdefgh", 8}, 40);
    drawing.erased();
    EXPECT_EQ(drawing.draw("key? ", {"ab", 2}, 40).bytes, "key? ab");
}

}  // namespace
