#include "listing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstddef>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "line_editor.h"
#include "screen.h"

using namespace std::string_literals;

namespace {

constexpr char kLeft[] = "\x1b[D";

std::vector<std::string> numbered(std::size_t count, const std::string& stem) {
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < count; ++i) {
        keys.push_back(stem + std::to_string(100 + i));
    }
    return keys;
}

// The editor at a terminal of `rows` by `columns`: every step's keys, each
// listing's part drawn as it comes, then the row; what the screen shows.
struct Lister {
    std::vector<std::string> keys;
    KeysStartingWith source;
    LineEditor editor;
    Screen screen;
    std::size_t rows;
    std::size_t columns;
    // The rows the drawing is told the window has: 0 where the terminal
    // does not tell.
    std::size_t toldRows;
    std::size_t bells = 0;
    std::size_t rowsLeft = 0;
    std::size_t rowsBegun = 0;

    Lister(std::vector<std::string> _keys, std::size_t _rows, std::size_t _columns)
        : keys(std::move(_keys)),
          screen(_rows, _columns),
          rows(_rows),
          columns(_columns),
          toldRows(_rows) {
        std::setlocale(LC_CTYPE, "C.UTF-8");
        source = [this](std::string_view prefix, const KeyVisitor& each) {
            for (const std::string& key : keys) {
                if (std::string_view(key).substr(0, prefix.size()) == prefix) {
                    each(key);
                }
            }
        };
        editor.begin({true, &source});
        screen.feed("key? ");
    }

    // What the drawings of the last keys typed wrote.
    std::string lastDrawn;

    void draw() {
        const Drawing drawing = editor.draw("key? ", columns, toldRows);
        lastDrawn += drawing.bytes;
        screen.feed(drawing.bytes);
        bells += drawing.bell ? 1 : 0;
        rowsLeft += drawing.rowLeft ? 1 : 0;
        rowsBegun += drawing.rowBegins ? 1 : 0;
    }

    void type(std::string_view typed) {
        lastDrawn.clear();
        while (!typed.empty()) {
            LineEditor::Event event = LineEditor::Event::none;
            typed.remove_prefix(editor.feed(typed, event));
            if (event == LineEditor::Event::listing) {
                draw();
            }
        }
        draw();
    }

    // Keys read at once, with no drawing between them.
    void typeAhead(std::string_view typed) {
        LineEditor::Event event = LineEditor::Event::none;
        while (!typed.empty()) {
            typed.remove_prefix(editor.feed(typed, event));
        }
    }

    std::vector<std::string> shown() const {
        std::vector<std::string> text;
        for (std::size_t row = 0; row < rows; ++row) {
            text.push_back(screen.rowAsSeen(row));
        }
        while (!text.empty() && text.back().empty()) {
            text.pop_back();
        }
        return text;
    }
};

const std::vector<std::string> kFruit = {"apple", "apricot", "banana",     "blueberry", "cherry",
                                         "date",  "fig",     "elderberry", "grape"};

// Sorted, down the columns, as many as the row holds: each the widest key
// and two columns wide; nothing after a row's last key. Then the prompt and
// the line again below, the cursor where it was.
TEST(ListingTest, RunsDownTheColumnsThatTheRowHolds) {
    Lister lister(kFruit, 10, 80);
    lister.type("\t\t");
    EXPECT_EQ(lister.shown(), (std::vector<std::string>{
                                  "key?",
                                  "apple       banana      cherry      elderberry  grape",
                                  "apricot     blueberry   date        fig",
                                  "key?",
                              }));
    EXPECT_EQ(lister.screen.cursorRow(), 3u);
    EXPECT_EQ(lister.screen.cursorColumn(), 5u);
    EXPECT_EQ(lister.bells, 1u);
    EXPECT_EQ(lister.rowsLeft, 1u);
    EXPECT_EQ(lister.rowsBegun, 1u);
    EXPECT_FALSE(lister.editor.showsListing());
}

// The listing's rows end with the listing's own line ends, and the line
// then goes on the blank row below, with no move and no erase.
TEST(ListingTest, WritesItsRowsAndThenJustTheLine) {
    Lister lister({"alpha", "alps"}, 10, 80);
    lister.type("al\t\t");
    lister.type("\t");
    EXPECT_EQ(lister.lastDrawn, "\r\nalpha  alps\r\nkey? alp");
}

// A Tab after a listing lists again.
TEST(ListingTest, ANarrowRowHoldsOneColumn) {
    Lister lister(kFruit, 12, 20);
    lister.type("\t\t");
    EXPECT_EQ(lister.shown(),
              (std::vector<std::string>{"key?", "apple", "apricot", "banana", "blueberry", "cherry",
                                        "date", "elderberry", "fig", "grape", "key?"}));
    lister.type("\t");
    EXPECT_EQ(lister.shown(),
              (std::vector<std::string>{"grape", "key?", "apple", "apricot", "banana", "blueberry",
                                        "cherry", "date", "elderberry", "fig", "grape", "key?"}));
    EXPECT_EQ(lister.bells, 1u);
}

// 8 keys of 8 would fill 80 columns exactly: one column fewer, as readline.
TEST(ListingTest, OneColumnFewerWhereTheyWouldFillTheRow) {
    Lister lister(numbered(8, "abcde"), 10, 80);
    lister.type("abcde10\t\t");
    EXPECT_EQ(lister.shown()[1], "abcde100  abcde102  abcde104  abcde106");
    EXPECT_EQ(lister.shown()[2], "abcde101  abcde103  abcde105  abcde107");
}

// The line with its cursor mid-line comes back as it was.
TEST(ListingTest, TheLineComesBackBelowWithItsCursor) {
    Lister lister({"alpha", "alps"}, 10, 80);
    lister.type("alp x"s + kLeft + kLeft + "\t\t");
    EXPECT_EQ(lister.shown(),
              (std::vector<std::string>{"key? alp x", "alpha  alps", "key? alp x"}));
    EXPECT_EQ(lister.screen.cursorRow(), 2u);
    EXPECT_EQ(lister.screen.cursorColumn(), 8u);
    lister.type("s");
    EXPECT_EQ(lister.shown().back(), "key? alps x");
}

// Controls shown as the line shows them, a key wider than the row shown
// whole over the rows it takes, each ended short of its last column.
TEST(ListingTest, KeysAreShownVisiblyAndWrappedShortOfTheLastColumn) {
    Lister lister({"a\x01\xe2\x80\xae", "a" + std::string(40, 'z')}, 10, 20);
    lister.type("a\t\t");
    EXPECT_EQ(lister.shown(),
              (std::vector<std::string>{"key? a", "a^A\\u202e", "a" + std::string(18, 'z'),
                                        std::string(19, 'z'), std::string(3, 'z'), "key? a"}));
}

// Long keys alike but for their ends are each shown whole, and a wide
// character that would reach the last column goes to the next row.
TEST(ListingTest, LongKeysAreToldApart) {
    Lister lister({"abcdefghijklmnopqrstuvwxyz1", "abcdefghijklmnopqrstuvwxyz2",
                   "abcdefghijklmnopqr\xe6\x97\xa5x"},
                  8, 20);
    lister.type("a\t\t\t");
    const std::vector<std::string> shown = lister.shown();
    ASSERT_GE(shown.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(shown.begin() + 1, shown.begin() + 7),
              (std::vector<std::string>{"abcdefghijklmnopqrs", "tuvwxyz1", "abcdefghijklmnopqrs",
                                        "tuvwxyz2", "abcdefghijklmnopqr", "\xe6\x97\xa5x"}));
}

struct AnswerCase {
    // cppcheck-suppress unusedStructMember ; read by the name printer
    std::string name;
    std::string keys;  // after the two Tabs
    bool listed;
    std::size_t bells;  // the one of the first Tab aside
};

std::ostream& operator<<(std::ostream& os, const AnswerCase& testCase) {
    return os << testCase.name;
}

class QuestionTest : public testing::TestWithParam<AnswerCase> {};

// 100 keys or more: whether to list them is asked first, on a row of its
// own that stays; any key but the answers rings the bell.
TEST_P(QuestionTest, ComesFirstWithManyKeys) {
    const AnswerCase& testCase = GetParam();
    Lister lister(numbered(100, "k"), 40, 80);
    lister.type("k1\t\t");
    EXPECT_EQ(lister.shown(), (std::vector<std::string>{
                                  "key? k1",
                                  "Display all 100 possibilities? (y or n)",
                              }));
    EXPECT_TRUE(lister.editor.showsListing());
    // A key at a time, as a person answers: the bell rings for each.
    for (const char key : testCase.keys) {
        lister.type(std::string(1, key));
    }
    const std::vector<std::string> shown = lister.shown();
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown[1], "Display all 100 possibilities? (y or n)");
    EXPECT_EQ(shown[2], testCase.listed ? "k100  k108  k116  k124  k132  k140  k148  k156  k164  "
                                          "k172  k180  k188  k196"
                                        : "key? k1");
    EXPECT_EQ(shown.back(), "key? k1");
    EXPECT_EQ(shown.size(), testCase.listed ? 11u : 3u);
    EXPECT_EQ(lister.bells, 1 + testCase.bells);
    EXPECT_FALSE(lister.editor.showsListing());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, QuestionTest,
    testing::Values(AnswerCase{"y", "y", true, 0}, AnswerCase{"Y", "Y", true, 0},
                    AnswerCase{"Space", " ", true, 0}, AnswerCase{"n", "n", false, 0},
                    AnswerCase{"N", "N", false, 0}, AnswerCase{"Backspace", "\x7f", false, 0},
                    AnswerCase{"CtrlH", "\x08", false, 0}, AnswerCase{"CtrlG", "\x07", false, 0},
                    AnswerCase{"OtherKeysFirst", "x\rq\x1b[Dy", true, 4}),
    [](const testing::TestParamInfo<AnswerCase>& info) { return info.param.name; });

// Keys typed after the answer are the line's.
TEST(QuestionTest, KeysAfterTheAnswerAreTheLines) {
    Lister lister(numbered(100, "k"), 40, 80);
    lister.type("k1\t\tn23");
    EXPECT_EQ(lister.shown().back(), "key? k123");
    EXPECT_EQ(lister.editor.line(), "k123");
}

// The question is cut to the row as it is when it is drawn, and an answer
// typed before that comes after it.
TEST(QuestionTest, IsWrittenForTheRowAsItIsDrawn) {
    Lister lister(numbered(100, "k"), 40, 80);
    lister.type("k1\t");
    lister.typeAhead("\tn");
    lister.columns = 20;
    lister.draw();
    EXPECT_EQ(lister.shown(), (std::vector<std::string>{"key? k1", "Display all 100 pos",
                                                        "sibilities? (y or n", ")", "key? k1"}));
}

// Ctrl-C's echo follows the question, or the pause, on its last row, as
// far as that row leaves room before its last column.
TEST(QuestionTest, CtrlCsEchoFollowsTheQuestionOnItsLastRow) {
    Lister asked(numbered(100, "k"), 40, 20);
    asked.type("k1\t\t");
    EXPECT_EQ(asked.shown().back(), ")");
    EXPECT_EQ(asked.editor.interruptEcho(20), "^C");
    Lister paused(numbered(12, ""), 6, 4);
    paused.type("1\t\t");
    EXPECT_EQ(paused.shown().back(), "--");
    EXPECT_EQ(paused.editor.interruptEcho(4), "^");
    Lister full(numbered(12, ""), 6, 9);
    full.type("1\t\t");
    EXPECT_EQ(full.shown().back(), "--More--");
    EXPECT_EQ(full.editor.interruptEcho(9), "");
}

// Answered n, the question's Tab is the Tab before the next: it asks again.
TEST(QuestionTest, ATabAfterNoAsksAgain) {
    Lister lister(numbered(100, "k"), 40, 80);
    lister.type("k1\t\tn\t");
    EXPECT_EQ(lister.shown(), (std::vector<std::string>{
                                  "key? k1",
                                  "Display all 100 possibilities? (y or n)",
                                  "key? k1",
                                  "Display all 100 possibilities? (y or n)",
                              }));
    EXPECT_TRUE(lister.editor.showsListing());
}

// A listing longer than the window pauses after each screenful: Space
// shows the next, Enter one more row, q stops; the line comes back below.
struct PauseCase {
    // cppcheck-suppress unusedStructMember ; read by the name printer
    std::string name;
    std::string key;
    bool goesOn;  // to the next row of the listing, or stops
};

std::ostream& operator<<(std::ostream& os, const PauseCase& testCase) {
    return os << testCase.name;
}

class PauseTest : public testing::TestWithParam<PauseCase> {};

// The keys at --More-- that show one more row, and those that stop.
TEST_P(PauseTest, OneMoreRowOrStops) {
    const PauseCase& testCase = GetParam();
    Lister lister(numbered(25, "key"), 6, 12);
    lister.type("key1\t\t");
    lister.type(testCase.key);
    EXPECT_EQ(lister.bells, 1u);
    const std::vector<std::string> shown = lister.shown();
    EXPECT_EQ(shown.back(), testCase.goesOn ? "--More--" : "key? key1");
    EXPECT_EQ(shown[shown.size() - 2], testCase.goesOn ? "key105" : "key104");
    EXPECT_EQ(lister.editor.showsListing(), testCase.goesOn);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PauseTest,
    testing::Values(PauseCase{"Enter", "\r", true}, PauseCase{"CtrlJ", "\n", true},
                    PauseCase{"q", "q", false}, PauseCase{"Q", "Q", false},
                    PauseCase{"n", "n", false}, PauseCase{"N", "N", false},
                    PauseCase{"Backspace", "\x7f", false}, PauseCase{"CtrlH", "\x08", false},
                    PauseCase{"CtrlG", "\x07", false}),
    [](const testing::TestParamInfo<PauseCase>& info) { return info.param.name; });

TEST(PagerTest, PausesAfterEachScreenful) {
    Lister lister(numbered(25, "key"), 6, 12);
    lister.type("key1\t\t");
    EXPECT_EQ(lister.shown(), (std::vector<std::string>{"key100", "key101", "key102", "key103",
                                                        "key104", "--More--"}));
    lister.type("x");
    EXPECT_EQ(lister.bells, 2u);
    lister.type(" ");
    EXPECT_EQ(lister.shown(), (std::vector<std::string>{"key105", "key106", "key107", "key108",
                                                        "key109", "--More--"}));
    lister.type("\r");
    EXPECT_EQ(lister.shown(), (std::vector<std::string>{"key106", "key107", "key108", "key109",
                                                        "key110", "--More--"}));
    lister.type("q");
    EXPECT_EQ(lister.shown(), (std::vector<std::string>{"key106", "key107", "key108", "key109",
                                                        "key110", "key? key1"}));
    EXPECT_FALSE(lister.editor.showsListing());
    EXPECT_EQ(lister.screen.cursorColumn(), 9u);
}

// The pager counts the rows a key takes: a key that would pass the
// screenful waits for the next, and one taller than a screenful is cut,
// with > in the last cell it writes.
TEST(PagerTest, CountsTheRowsOfWrappedKeys) {
    Lister lister({"k" + std::string(24, 'a'), "k" + std::string(24, 'b'),
                   "k" + std::string(99, 'c'), "k" + std::string(24, 'd')},
                  6, 12);
    lister.type("k\t\t");
    EXPECT_EQ(lister.shown(),
              (std::vector<std::string>{"key? k", "k" + std::string(10, 'a'), std::string(11, 'a'),
                                        std::string(3, 'a'), "--More--"}));
    lister.type(" ");
    EXPECT_EQ(lister.shown(),
              (std::vector<std::string>{std::string(11, 'a'), "aaa", "k" + std::string(10, 'b'),
                                        std::string(11, 'b'), std::string(3, 'b'), "--More--"}));
    lister.type("\r");
    EXPECT_EQ(lister.shown(),
              (std::vector<std::string>{"k" + std::string(10, 'c'), std::string(11, 'c'),
                                        std::string(11, 'c'), std::string(11, 'c'),
                                        std::string(10, 'c') + ">", "--More--"}));
    lister.type("\r");
    EXPECT_EQ(lister.shown(),
              (std::vector<std::string>{std::string(11, 'c'), std::string(10, 'c') + ">",
                                        "k" + std::string(10, 'd'), std::string(11, 'd'),
                                        std::string(3, 'd'), "key? k"}));
}

// A key exactly a screenful tall is shown whole; in a window whose
// screenful is one row, a wider key is cut to it.
TEST(PagerTest, AKeyAsTallAsAScreenfulIsWholeAndOneTallerIsCut) {
    Lister lister({"k" + std::string(54, 'e'), "k" + std::string(24, 'f')}, 6, 12);
    lister.type("k\t\t");
    EXPECT_EQ(lister.shown(),
              (std::vector<std::string>{"k" + std::string(10, 'e'), std::string(11, 'e'),
                                        std::string(11, 'e'), std::string(11, 'e'),
                                        std::string(11, 'e'), "--More--"}));
    Lister low({"k" + std::string(24, 'a'), "k" + std::string(4, 'b')}, 2, 12);
    low.type("k\t\t");
    EXPECT_EQ(low.shown(), (std::vector<std::string>{"k" + std::string(9, 'a') + ">", "--More--"}));
    low.type(" ");
    EXPECT_EQ(low.shown(), (std::vector<std::string>{"kbbbb", "key? k"}));
}

// Marks of no width still count against a row's glyphs: a key of 300 is
// taller than a screenful, and cut.
TEST(PagerTest, AKeyOfManyMarksIsCutToAScreenful) {
    std::string marked = "k";
    for (int i = 0; i < 300; ++i) {
        marked += "\xcc\x81";
    }
    Lister lister({marked, "kz"}, 6, 12);
    lister.type("k\t\t");
    EXPECT_EQ(lister.shown().back(), "--More--") << lister.screen.dump();
    lister.type(" ");
    const std::vector<std::string> shown = lister.shown();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown.back(), "key? k");
    EXPECT_EQ(shown[shown.size() - 2].back(), '>') << lister.screen.dump();
}

// In a window narrower than the pause, it is written whole over the rows
// it takes, all of them erased where the listing goes on.
TEST(PagerTest, ANarrowPauseIsWrappedAndErasedWhole) {
    Lister lister(numbered(12, ""), 6, 4);
    lister.type("1\t\t");
    EXPECT_EQ(lister.shown(), (std::vector<std::string>{"100", "101", "102", "--M", "ore", "--"}));
    lister.type(" ");
    EXPECT_EQ(lister.shown(), (std::vector<std::string>{"103", "104", "105", "--M", "ore", "--"}));
    lister.type("q");
    EXPECT_EQ(lister.shown(), (std::vector<std::string>{"103", "104", "105", "1"}));
    // Over two rows at six columns, the listing ending on the next page.
    Lister wider(numbered(6, ""), 6, 6);
    wider.type("10\t\t");
    EXPECT_EQ(wider.shown(),
              (std::vector<std::string>{"100", "101", "102", "103", "--Mor", "e--"}));
    wider.type(" ");
    const std::vector<std::string> shown = wider.shown();
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 5),
              (std::vector<std::string>{"101", "102", "103", "104", "105"}));
}

// A window narrowed at the pause lays the keys still to come out afresh,
// and none is lost.
TEST(PagerTest, ANarrowingAtThePauseLosesNoKey) {
    Lister lister(numbered(30, "key"), 4, 40);
    std::set<std::string> seen;
    const auto look = [&lister, &seen] {
        for (const std::string& row : lister.shown()) {
            std::istringstream words(row);
            for (std::string word; words >> word;) {
                seen.insert(word);
            }
        }
    };
    lister.type("key1\t\t");
    EXPECT_EQ(lister.shown().back(), "--More--");
    look();
    lister.columns = 20;
    lister.screen.resize(4, 20);
    for (int page = 0; page < 20 && lister.editor.showsListing(); ++page) {
        lister.type(" ");
        look();
    }
    for (const std::string& key : numbered(30, "key")) {
        EXPECT_EQ(seen.count(key), 1u) << key;
    }
}

TEST(PagerTest, EndsWithTheLastRow) {
    Lister lister(numbered(7, "key"), 6, 12);
    lister.type("key10\t\t ");
    EXPECT_EQ(lister.shown(), (std::vector<std::string>{"key102", "key103", "key104", "key105",
                                                        "key106", "key? key10"}));
}

// A paste while the listing waits ends it, and goes into the line.
TEST(PagerTest, APasteEndsItAndIsTheLines) {
    Lister lister(numbered(25, "key"), 6, 20);
    lister.type("key1\t\t\x1b[200~9 1\x1b[201~");
    EXPECT_EQ(lister.shown().back(), "key? key19 1");
    EXPECT_FALSE(lister.editor.showsListing());
}

// A paste while the question waits ends it too, with no rows listed.
TEST(QuestionTest, APasteEndsItAndIsTheLines) {
    Lister lister(numbered(100, "k"), 6, 40);
    lister.type("k1\t\t\x1b[200~9 1\x1b[201~");
    EXPECT_EQ(lister.shown(),
              (std::vector<std::string>{"key? k1", "Display all 100 possibilities? (y or n)",
                                        "key? k19 1"}));
    EXPECT_FALSE(lister.editor.showsListing());
}

// Where the terminal does not tell its rows, the listing never pauses.
TEST(PagerTest, NoneWhereTheRowsAreNotKnown) {
    Lister lister(numbered(25, "key"), 30, 20);
    lister.toldRows = 0;
    lister.type("key1\t\t");
    EXPECT_FALSE(lister.editor.showsListing());
    const std::vector<std::string> shown = lister.shown();
    ASSERT_EQ(shown.size(), 15U);
    EXPECT_EQ(shown[1], "key100  key113");
    EXPECT_EQ(shown.back(), "key? key1");
}

// Keys beyond ASCII are laid out by their cells, not their bytes: the
// columns as wide as the widest key and two more, and a key wrapped where
// its cells reach the row's end.
TEST(ListingTest, KeysAreLaidOutByCells) {
    Lister wide({"\xc3\xa9\xc3\xa9"
                 "a",
                 "\xc3\xa9\xc3\xa9"
                 "b",
                 "\xc3\xa9\xc3\xa9\xc3\xa9"
                 "c"},
                6, 40);
    wide.type("\xc3\xa9\t\t\t");
    EXPECT_EQ(wide.shown()[1],
              "\xc3\xa9\xc3\xa9"
              "a   "
              "\xc3\xa9\xc3\xa9"
              "b   "
              "\xc3\xa9\xc3\xa9\xc3\xa9"
              "c");
    // At 4 columns, 3 a row: the \xff that no row holds is left out, and the
    // row goes on after it as far as its cells go.
    Lister narrow({"x\xc3\xa9\xff\xc3\xa9\xc3\xa9\xc3\xa9"
                   "1",
                   "x\xc3\xa9\xff\xc3\xa9\xc3\xa9\xc3\xa9"
                   "2"},
                  12, 4);
    narrow.type("x\t\t\t");
    const std::vector<std::string> shown = narrow.shown();
    ASSERT_GE(shown.size(), 6U);
    EXPECT_EQ(std::vector<std::string>(shown.begin() + 2, shown.begin() + 6),
              (std::vector<std::string>{"x\xc3\xa9\xc3\xa9",
                                        "\xc3\xa9\xc3\xa9"
                                        "1",
                                        "x\xc3\xa9\xc3\xa9",
                                        "\xc3\xa9\xc3\xa9"
                                        "2"}));
}

// A character as wide as the row goes on a row of its own; a key as wide as
// the row on the last row a screenful holds is shown whole.
TEST(ListingTest, WhatFitsTheRowExactlyIsShown) {
    Lister control({"a\x01"
                    "b1",
                    "a\x01"
                    "b2"},
                   12, 3);
    control.type("a\t\t\t");
    const std::vector<std::string> shown = control.shown();
    ASSERT_GE(shown.size(), 8U);
    EXPECT_EQ(std::vector<std::string>(shown.begin() + 2, shown.begin() + 8),
              (std::vector<std::string>{"a", "^A", "b1", "a", "^A", "b2"}));
    Lister low({"abcdefgh1", "abcdefgh2"}, 2, 10);
    low.type("a\t\t\t");
    EXPECT_EQ(low.shown(), (std::vector<std::string>{"abcdefgh1", "--More--"}));
}

// A character wider than any row is left out of a key listed, as the line
// leaves it out; the rest of the key is shown.
TEST(ListingTest, ACharacterWiderThanTheRowIsLeftOut) {
    Lister lister({"ab\xff"
                   "c",
                   "ab\xff"
                   "d"},
                  12, 4);
    lister.type("a\t\t\t");
    const std::vector<std::string> shown = lister.shown();
    ASSERT_GE(shown.size(), 4U);
    EXPECT_EQ(shown[2], "abc");
    EXPECT_EQ(shown[3], "abd");
}

// A stop and a continue may leave the cursor on another row: the question
// is written again there.
TEST(PagerTest, TheQuestionIsAskedAgainWhereTheRowWasLost) {
    Lister lister(numbered(25, "key"), 6, 20);
    lister.type("key1\t\t");
    lister.screen.feed("\r\n$ fg\r\n");
    lister.editor.forgetRow();
    lister.draw();
    EXPECT_EQ(lister.shown().back(), "--More--");
    lister.type("q");
    EXPECT_EQ(lister.shown().back(), "key? key1");
}

}  // namespace
