#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "process.h"
#include "tmux_session.h"

namespace {

const std::chrono::milliseconds kPatience = patience(std::chrono::seconds(30));

using Rows = std::vector<std::string>;

testing::AssertionResult showsRows(const TmuxSession& session, const Rows& expected) {
    const auto starts = [&](const Rows& rows) {
        return rows.size() >= expected.size() &&
               std::equal(expected.begin(), expected.end(), rows.begin());
    };
    if (session.waitFor(starts, kPatience)) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "the window shows " << testing::PrintToString(session.rows());
}

// Waits until the cursor's row is `text`; fails with the window's rows.
testing::AssertionResult cursorRowIs(const TmuxSession& session, const std::string& text) {
    const auto atCursor = [&](const Rows& rows) {
        const unsigned row = session.cursor().row;
        return row < rows.size() && rows[row] == text;
    };
    if (session.waitFor(atCursor, kPatience)) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "the cursor's row is not " << testing::PrintToString(text)
                                       << "; the cursor is at row " << session.cursor().row
                                       << " of " << testing::PrintToString(session.rows());
}

// All rows as one text: what tmux wrapped at the window's edge joins again.
std::string joined(const Rows& rows) {
    std::string text;
    for (const std::string& row : rows) {
        text += row;
    }
    return text;
}

// How many rows hold `text`.
std::size_t rowsHolding(const Rows& rows, const std::string& text) {
    return static_cast<std::size_t>(
        std::count_if(rows.begin(), rows.end(),
                      [&](const std::string& row) { return row.find(text) != std::string::npos; }));
}

// The banner's rows, joined.
const std::string kBanner =
    "Symbol TableInstructions:To insert: Enter a key string and then an integer value.";

// A pair typed and entered, then the end of input, at a terminal that tmux
// draws.
TEST(TmuxTest, APairEnteredAndTheEndOfInput) {
    TmuxSession session(80, 24);
    const Rows banner = {"Symbol Table", "Instructions:",
                         "To insert: Enter a key string and then an integer value."};
    Rows expected = banner;
    expected.push_back("key?");
    EXPECT_TRUE(showsRows(session, expected));
    session.type("x 1");
    session.press({"Enter"});
    expected.back() = "key? x 1";
    expected.insert(expected.end(), {"value ? Inserting key:val x:1", "x:1,",
                                     "testLinks() printing forward, then backward: x:1,",
                                     "testLinks(): Next and Prev links look great!", "key?"});
    EXPECT_TRUE(showsRows(session, expected));
    session.press({"C-d"});
    EXPECT_TRUE(session.waitFor([&](const Rows&) { return session.exitStatus() >= 0; }, kPatience));
    EXPECT_EQ(session.exitStatus(), 0);
}

// A paste is text: its newlines and Tabs show on the row, nothing is
// entered until Enter, and then every pair it holds is in the table.
TEST(TmuxTest, AMultiLinePasteWaitsForEnter) {
    TmuxSession session(80, 24);
    EXPECT_TRUE(
        showsRows(session, {"Symbol Table", "Instructions:",
                            "To insert: Enter a key string and then an integer value.", "key?"}));
    session.paste("x 1\ny 2\tz 3\n");
    EXPECT_TRUE(session.waitFor(
        [](const Rows& rows) {
            return rows.size() > 4 && rows[3] == "key? x 1^My 2^Iz 3^M" && rows[4].empty();
        },
        kPatience))
        << testing::PrintToString(session.rows());
    session.press({"Enter"});
    EXPECT_TRUE(session.waitFor(
        [](const Rows& rows) {
            const auto table = std::find(rows.begin(), rows.end(), "z:3, y:2, x:1,");
            return table != rows.end() && std::find(table, rows.end(), "key?") != rows.end();
        },
        kPatience))
        << testing::PrintToString(session.rows());
}

struct NarrowingCase {
    // cppcheck-suppress unusedStructMember ; read by the name printer
    std::string name;
    bool atTheBottom;  // the prompt on the window's last row, or just below the banner
    bool cursorAtTheStart;
    unsigned width;
};

std::ostream& operator<<(std::ostream& os, const NarrowingCase& testCase) {
    return os << testCase.name;
}

class NarrowingTest : public testing::TestWithParam<NarrowingCase> {};

// tmux reflows the drawn row over several rows when the window narrows; no
// piece of it may stay, and the line is drawn once for the new width. What
// was on screen before the line stays as it was.
TEST_P(NarrowingTest, LeavesNoRowOfTheOldDrawing) {
    const NarrowingCase& testCase = GetParam();
    TmuxSession session(80, 24);
    EXPECT_TRUE(cursorRowIs(session, "key?"));
    if (testCase.atTheBottom) {
        for (int pair = 0; pair < 5; ++pair) {
            session.type("p" + std::to_string(pair) + " " + std::to_string(pair));
            session.press({"Enter"});
        }
        EXPECT_TRUE(
            session.waitFor([&](const Rows&) { return session.cursor().row == 23; }, kPatience));
    }
    const std::string key = "qwertyuiop" + std::string(60, 'q');
    session.type(key);
    EXPECT_TRUE(cursorRowIs(session, "key? " + key));
    if (testCase.cursorAtTheStart) {
        session.press({"C-a"});
        EXPECT_TRUE(
            session.waitFor([&](const Rows&) { return session.cursor().column == 5; }, kPatience));
    }
    const Rows before = session.rows();
    const unsigned promptRow = session.cursor().row;
    session.resize(testCase.width, 24);
    // The line's start, and `>` for the rest, where the row has room for it.
    const std::string shownAtStart = testCase.width >= 5
                                         ? ("key? " + key).substr(0, testCase.width - 2) + ">"
                                         : ("key? " + key).substr(0, testCase.width - 1);
    if (testCase.cursorAtTheStart) {
        EXPECT_TRUE(cursorRowIs(session, shownAtStart));
    } else {
        EXPECT_TRUE(session.waitFor(
            [&](const Rows&) { return session.cursor().column < testCase.width - 1; }, kPatience));
    }
    const Rows after = session.rows();
    EXPECT_EQ(rowsHolding(after, "qq"), 1u) << testing::PrintToString(after);
    // The row before the prompt's, as tmux reflowed it, is still there,
    // unless tmux has moved it above the window.
    const std::string& above = before[promptRow - 1];
    const unsigned rowNow = session.cursor().row;
    if (rowNow > 0) {
        EXPECT_EQ(after[rowNow - 1],
                  above.substr(above.size() - (above.size() - 1) % testCase.width - 1))
            << testing::PrintToString(after);
    }
    // Then the line is still the one typed, and the next rows take it.
    session.press({"C-a", "C-k"});
    session.type("k 1");
    session.press({"Enter"});
    EXPECT_TRUE(session.waitFor(
        [&](const Rows& rows) {
            return joined(rows).find("value ? Inserting key:val k:1k:1,") != std::string::npos;
        },
        kPatience))
        << testing::PrintToString(session.rows());
    EXPECT_EQ(rowsHolding(session.rows(), "qq"), 0u) << testing::PrintToString(session.rows());
}

INSTANTIATE_TEST_SUITE_P(
    Reflow, NarrowingTest,
    testing::Values(NarrowingCase{"BottomRowCursorAtTheStartTo40", true, true, 40},
                    NarrowingCase{"BottomRowCursorAtTheStartTo20", true, true, 20},
                    NarrowingCase{"BottomRowCursorAtTheEndTo40", true, false, 40},
                    NarrowingCase{"BottomRowCursorAtTheEndTo20", true, false, 20},
                    NarrowingCase{"MidScreenCursorAtTheStartTo40", false, true, 40},
                    NarrowingCase{"MidScreenCursorAtTheEndTo20", false, false, 20}),
    [](const testing::TestParamInfo<NarrowingCase>& info) { return info.param.name; });

// The banner's lines as tmux shows them in a window `width` columns wide.
Rows reflowedBanner(unsigned width) {
    Rows rows;
    for (const std::string line : {"Symbol Table", "Instructions:",
                                   "To insert: Enter a key string and then an integer value."}) {
        for (std::size_t at = 0; at < line.size(); at += width) {
            std::string row = line.substr(at, width);
            row.erase(row.find_last_not_of(' ') + 1);
            rows.push_back(row);
        }
    }
    return rows;
}

// A line typed on the row below the banner, at `from` columns; then a first
// narrowing to `to` columns, which tmux reflows, keeping the line's last row
// where the row was and moving earlier rows up. The old drawing's rows are
// cleared and the line drawn once, on the first of them still in the window,
// `rowsAbove` rows above its last; the banner's rows above them stay as tmux
// left them. Widened again, the scrollback and the window hold the banner
// and the line once.
struct FirstNarrowingCase {
    // cppcheck-suppress unusedStructMember ; read by the name printer
    std::string name;
    unsigned from;
    std::string typed;
    std::vector<std::string> pressed;
    std::string shown;  // the line's row, as drawn at `from` columns
    unsigned to;
    unsigned rowsAbove;  // the reflowed drawing's rows above its last
};

std::ostream& operator<<(std::ostream& os, const FirstNarrowingCase& testCase) {
    return os << testCase.name;
}

class FirstNarrowingTest : public testing::TestWithParam<FirstNarrowingCase> {};

TEST_P(FirstNarrowingTest, LeavesNoRowOfTheOldDrawingAndClearsNothingAbove) {
    const FirstNarrowingCase& testCase = GetParam();
    TmuxSession session(testCase.from, 24);
    ASSERT_TRUE(cursorRowIs(session, "key?"));
    session.type(testCase.typed);
    if (!testCase.pressed.empty()) {
        session.press(testCase.pressed);
    }
    ASSERT_TRUE(cursorRowIs(session, testCase.shown));
    const unsigned promptRow = session.cursor().row;
    session.resize(testCase.to, 24);
    const unsigned lineRow = promptRow > testCase.rowsAbove ? promptRow - testCase.rowsAbove : 0;
    const Rows banner = reflowedBanner(testCase.to);
    const Rows above(banner.end() - lineRow, banner.end());
    Rows rows;
    const auto drawnOnce = [&](const Rows& window) {
        rows = window;
        const TmuxSession::Cursor cursor = session.cursor();
        return cursor.row == lineRow && window.size() > lineRow &&
               Rows(window.begin(), window.begin() + lineRow) == above &&
               window[lineRow].size() < std::max(testCase.to, 2u) &&
               std::all_of(window.begin() + lineRow + 1, window.end(),
                           [](const std::string& row) { return row.empty(); });
    };
    EXPECT_TRUE(session.waitFor(drawnOnce, kPatience)) << testing::PrintToString(rows);
    session.resize(testCase.from, 24);
    Rows all;
    const auto once = [&](const Rows& /*window*/) {
        all = session.rowsWithHistory();
        return joined(all) == kBanner + testCase.shown;
    };
    EXPECT_TRUE(session.waitFor(once, kPatience)) << testing::PrintToString(all);
}

const std::string kTypingHere = "typing 1 here" + std::string(21, 'x');

std::vector<FirstNarrowingCase> firstNarrowings() {
    std::vector<FirstNarrowingCase> cases;
    // 39 cells, the cursor at their end: ceil(39 / width) rows, the cursor
    // on the last.
    for (unsigned width = 1; width <= 40; ++width) {
        cases.push_back({"To" + std::to_string(width),
                         80,
                         kTypingHere,
                         {},
                         "key? " + kTypingHere,
                         width,
                         (39 + width - 1) / width - 1});
    }
    std::string wide;
    for (int i = 0; i < 20; ++i) {
        wide += "\xe4\xb8\xad";
    }
    // Rows of 9, 10, 10, 10 and 6 columns: wide characters go whole to the
    // next row.
    cases.push_back({"TwentyWideTo10", 80, wide, {}, "key? " + wide, 10, 4});
    // A hint ends the row a column before the last: 79 cells, two rows at
    // 40, and the hint drawn again at each width.
    const std::string hinted = "key? alpha x";
    cases.push_back(
        {"AHintTo40", 80, "alpha x", {}, hinted + std::string(56, ' ') + "stored as 0", 40, 1});
    // At 20 the hint gives way to the line, and comes back at 80.
    cases.push_back(
        {"AHintTo20", 80, "alpha x", {}, hinted + std::string(56, ' ') + "stored as 0", 20, 3});
    // "ke", "y?", " ", the wide w and the wide one, the cursor on the w.
    cases.push_back({"WideAtHomeTo2",
                     40,
                     "\xef\xbd\x97\xe4\xb8\xad",
                     {"Home"},
                     "key? \xef\xbd\x97\xe4\xb8\xad",
                     2,
                     4});
    // 39 cells: rows of 20 and 19, the cursor in the last column on both
    // kinds of terminal.
    cases.push_back({"AFailedSearchsLeadTo20",
                     200,
                     "",
                     {"C-r", "z", "z", "z", "z", "z"},
                     "key? (failed reverse-i-search)`zzzzz':",
                     20,
                     1});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Tmux, FirstNarrowingTest, testing::ValuesIn(firstNarrowings()),
                         [](const testing::TestParamInfo<FirstNarrowingCase>& info) {
                             return info.param.name;
                         });

// tmux draws the character after a zero-width joiner in the cell before,
// which would leave the cursor two columns off: the joiner is shown visibly,
// and the cursor stands on the character that the keys work on.
TEST(TmuxTest, AJoinerIsShownAndTheCursorStandsOnItsCharacter) {
    TmuxSession session(80, 24);
    ASSERT_TRUE(cursorRowIs(session, "key?"));
    session.type(
        "a\xe2\x80\x8d\xe6\x97\xa5"
        "b");
    EXPECT_TRUE(cursorRowIs(session,
                            "key? a\\u200d\xe6\x97\xa5"
                            "b"));
    session.press({"Left", "Left"});
    EXPECT_TRUE(
        session.waitFor([&](const Rows&) { return session.cursor().column == 12; }, kPatience))
        << session.cursor().column;
    session.type("X");
    EXPECT_TRUE(cursorRowIs(session,
                            "key? a\\u200dX\xe6\x97\xa5"
                            "b"));
    EXPECT_EQ(session.cursor().column, 13u);
}

// A window of one column shows the character under the cursor; what is
// typed there goes where it shows.
TEST(TmuxTest, OneColumnShowsTheCursorsCharacter) {
    TmuxSession session(80, 24);
    ASSERT_TRUE(cursorRowIs(session, "key?"));
    session.type("abcdef");
    session.press({"Left", "Left"});
    ASSERT_TRUE(
        session.waitFor([&](const Rows&) { return session.cursor().column == 9; }, kPatience));
    session.resize(1, 24);
    EXPECT_TRUE(cursorRowIs(session, "e"));
    session.type("Z");
    EXPECT_TRUE(cursorRowIs(session, "e"));
    session.resize(80, 24);
    EXPECT_TRUE(cursorRowIs(session, "key? abcdZef"));
}

// Wider again after narrower: one row, the whole line.
TEST(TmuxTest, WideningAfterNarrowingDrawsTheWholeLine) {
    TmuxSession session(80, 24);
    EXPECT_TRUE(cursorRowIs(session, "key?"));
    const std::string key(60, 'w');
    session.type(key);
    EXPECT_TRUE(cursorRowIs(session, "key? " + key));
    session.resize(30, 24);
    EXPECT_TRUE(
        session.waitFor([&](const Rows& rows) { return rowsHolding(rows, "ww") == 1; }, kPatience));
    session.resize(80, 24);
    EXPECT_TRUE(cursorRowIs(session, "key? " + key));
    EXPECT_EQ(rowsHolding(session.rows(), "ww"), 1u) << testing::PrintToString(session.rows());
}

// A key wider than the window is listed over rows that symtab ends itself,
// short of the last column, so that they stay rows of their own when the
// window widens, where rows the terminal wrapped would join again.
TEST(TmuxTest, AListingsWrappedRowsStayRowsWhenTheWindowWidens) {
    TmuxSession session(20, 8);
    session.type("abcdefghijklmnopqrstuvwxyz1 1 abcdefghijklmnopqrstuvwxyz2 2");
    session.press({"Enter"});
    EXPECT_TRUE(session.waitFor(
        [](const Rows& rows) { return joined(rows).find("look great!") != std::string::npos; },
        kPatience));
    session.press({"C-l"});
    EXPECT_TRUE(cursorRowIs(session, "key?"));
    session.type("a");
    session.press({"Tab"});
    session.press({"Tab"});
    session.press({"Tab"});
    const Rows listed = {"abcdefghijklmnopqrs", "tuvwxyz1", "abcdefghijklmnopqrs", "tuvwxyz2"};
    const auto shown = [&listed](const Rows& rows) {
        return rows.size() >= 6 && std::equal(listed.begin(), listed.end(), rows.begin() + 1);
    };
    EXPECT_TRUE(session.waitFor(shown, kPatience)) << testing::PrintToString(session.rows());
    session.resize(40, 8);
    // With the line of pairs suggested after it.
    EXPECT_TRUE(cursorRowIs(session, "key? abcdefghijklmnopqrstuvwxyz1 1 abcd"));
    EXPECT_TRUE(shown(session.rows())) << testing::PrintToString(session.rows());
}

// A line on the top row, narrowed in steps and widened again, leaves one
// row of it on the screen and none in the scrollback, which holds only the
// screen that Ctrl-L cleared. tmux's reflow moves the first rows of a line
// it splits into the scrollback; they come back when it widens, as long as
// the row drawn over them still continues them.
class TopRowTest : public testing::TestWithParam<std::vector<unsigned>> {};

TEST_P(TopRowTest, ResizesLeaveNoCopyInTheScrollback) {
    TmuxSession session(80, 24);
    EXPECT_TRUE(cursorRowIs(session, "key?"));
    session.press({"C-l"});
    session.type("hello12345");
    session.press({"Left", "Left"});
    EXPECT_TRUE(session.waitFor(
        [](const Rows& rows) { return !rows.empty() && rows[0] == "key? hello12345"; }, kPatience));
    for (const unsigned columns : GetParam()) {
        session.resize(columns, 24);
    }
    const Rows clean = {"Symbol Table",
                        "Instructions:", "To insert: Enter a key string and then an integer value.",
                        "key?", "key? hello12345"};
    Rows shown;
    const auto isClean = [&](const Rows& /*window*/) {
        const Rows all = session.rowsWithHistory();
        shown.clear();
        std::copy_if(all.begin(), all.end(), std::back_inserter(shown),
                     [](const std::string& row) { return !row.empty(); });
        return shown == clean;
    };
    EXPECT_TRUE(session.waitFor(isClean, kPatience)) << testing::PrintToString(shown);
    EXPECT_TRUE(cursorRowIs(session, "key? hello12345"));
}

// In steps, and straight to one column and back, where the row's one
// column is the last, which the clearing below it must not erase.
INSTANTIATE_TEST_SUITE_P(Tmux, TopRowTest,
                         testing::Values(std::vector<unsigned>{10, 14, 5, 1, 3, 80},
                                         std::vector<unsigned>{1, 80},
                                         std::vector<unsigned>{2, 1, 80}),
                         [](const testing::TestParamInfo<std::vector<unsigned>>& info) {
                             std::string name = "To";
                             for (const unsigned columns : info.param) {
                                 name += "_" + std::to_string(columns);
                             }
                             return name;
                         });

// Keys typed between resizes that come at once leave one drawing: the
// scrollback and the window, read in order, hold what the screen held
// before and the line once, and no part of an old drawing. tmux reflows its
// screen at once and tells the program the new size later, so a key drawn
// in between may wrap; widening joins the rows again, and tmux keeps the
// cursor's row where it was by bringing a row back from the scrollback.
struct QuickResizeCase {
    // cppcheck-suppress unusedStructMember ; read by the name printer
    std::string name;
    unsigned width;
    bool clear;                     // Ctrl-L first: the line on the top row
    std::string typed;              // before the resizes
    std::vector<std::string> keys;  // typed before each resize, if any
    std::vector<unsigned> widths;
    std::string before;  // what the scrollback and the window hold above the line
};

std::ostream& operator<<(std::ostream& os, const QuickResizeCase& testCase) {
    return os << testCase.name;
}

class QuickResizeTest : public testing::TestWithParam<QuickResizeCase> {};

TEST_P(QuickResizeTest, KeysBetweenThemLeaveOneDrawing) {
    const QuickResizeCase& testCase = GetParam();
    std::string line = "key? " + testCase.typed;
    for (const std::string& key : testCase.keys) {
        line += key;
    }
    for (int run = 0; run < 20; ++run) {
        TmuxSession session(testCase.width, 24);
        ASSERT_TRUE(cursorRowIs(session, "key?"));
        if (testCase.clear) {
            session.press({"C-l"});
        }
        session.type(testCase.typed);
        ASSERT_TRUE(cursorRowIs(session, "key? " + testCase.typed));
        for (std::size_t step = 0; step < testCase.widths.size(); ++step) {
            if (!testCase.keys[step].empty()) {
                session.type(testCase.keys[step]);
            }
            session.resize(testCase.widths[step], 24);
        }
        ASSERT_TRUE(cursorRowIs(session, line)) << "run " << run;
        Rows all;
        const auto once = [&](const Rows& /*window*/) {
            all = session.rowsWithHistory();
            return joined(all) == testCase.before + line;
        };
        ASSERT_TRUE(session.waitFor(once, kPatience))
            << "run " << run << ": " << testing::PrintToString(all);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tmux, QuickResizeTest,
    testing::Values(QuickResizeCase{"OnTheTopRow",
                                    62,
                                    true,
                                    "abcdefghijklmnopqrstuvwxy",
                                    {"z", "A", "B", "C"},
                                    {69, 76, 33, 40},
                                    kBanner + "key?"},
                    // Longer than the narrower windows, away from the top: a key drawn
                    // for the old width lands where tmux's reflow put the cursor.
                    QuickResizeCase{"AtTheEndOfALongLine",
                                    80,
                                    false,
                                    std::string(60, 'w'),
                                    {"", "x", "y", "z"},
                                    {40, 30, 50, 80},
                                    kBanner}),
    [](const testing::TestParamInfo<QuickResizeCase>& info) { return info.param.name; });

// A shell of its own in the window, for job control.
class ShellTest : public testing::Test {
protected:
    TmuxSession session{100, 24, {"/bin/bash", "--norc", "--noprofile", "-i"}};

    void SetUp() override {
        session.type("PS1='$ '; saved=$(stty -g); clear");
        session.press({"Enter"});
        ASSERT_TRUE(cursorRowIs(session, "$"));
    }

    // Runs a shell command line and waits for a row to show `shown`: not the
    // command's own row, which begins with the prompt and may hold it too.
    testing::AssertionResult run(const std::string& line, const std::string& shown) {
        session.type(line);
        session.press({"Enter"});
        const auto output = [&](const Rows& rows) {
            return std::any_of(rows.begin(), rows.end(), [&](const std::string& row) {
                return row.find(shown) != std::string::npos && row.rfind("$ ", 0) != 0;
            });
        };
        if (session.waitFor(output, kPatience)) {
            return testing::AssertionSuccess();
        }
        return testing::AssertionFailure() << "after " << line << " no row holds " << shown << ": "
                                           << testing::PrintToString(session.rows());
    }

    testing::AssertionResult startSymtab() {
        session.type(SYMTAB_BINARY);
        session.press({"Enter"});
        return cursorRowIs(session, "key?");
    }

    // Whether the terminal's modes are the shell's own again.
    testing::AssertionResult modesAreTheShells() {
        return run("[ \"$(stty -g)\" = \"$saved\" ] && echo modes-same || echo modes-differ",
                   "modes-same");
    }
};

// A stopped job that a signal ends ends at once, and leaves the shell's
// modes: the shell lists it as ended once it is gone.
struct KillCase {
    // cppcheck-suppress unusedStructMember ; read by the name printer
    std::string name;
    std::string signal;  // as kill takes it
    std::string listed;  // as jobs lists the job's end
};

std::ostream& operator<<(std::ostream& os, const KillCase& testCase) { return os << testCase.name; }

class StoppedJobTest : public ShellTest, public testing::WithParamInterface<KillCase> {};

TEST_P(StoppedJobTest, EndsAtOnceWhenSignalled) {
    const KillCase& testCase = GetParam();
    ASSERT_TRUE(startSymtab());
    session.type("abc");
    // Read before the stop: Ctrl-Z makes the terminal discard what no
    // program has read yet.
    ASSERT_TRUE(cursorRowIs(session, "key? abc"));
    session.press({"C-z"});
    EXPECT_TRUE(run("", "Stopped"));
    EXPECT_TRUE(run("job=$(jobs -p); kill " + testCase.signal +
                        " %1; while kill -0 $job 2>/dev/null; do sleep 0.01; done; jobs",
                    testCase.listed));
    EXPECT_TRUE(modesAreTheShells());
}

INSTANTIATE_TEST_SUITE_P(Signals, StoppedJobTest,
                         testing::Values(KillCase{"Killed", "-TERM", "Terminated"},
                                         KillCase{"HungUp", "-HUP", "Hangup"}),
                         [](const testing::TestParamInfo<KillCase>& info) {
                             return info.param.name;
                         });

// In the background the program stops at its next read, leaving the modes to
// the shell, and takes the terminal again when brought back.
TEST_F(ShellTest, BackgroundThenForeground) {
    ASSERT_TRUE(startSymtab());
    session.type("abc");
    // Read before the stop: Ctrl-Z makes the terminal discard what no
    // program has read yet.
    ASSERT_TRUE(cursorRowIs(session, "key? abc"));
    session.press({"C-z"});
    EXPECT_TRUE(run("", "Stopped"));
    // Stopped again at its read, which the shell then lists.
    EXPECT_TRUE(
        run("bg; until [ \"$(cut -d' ' -f3 /proc/$(jobs -p)/stat)\" = T ]; do sleep 0.01; "
            "done; echo stopped-again",
            "stopped-again"));
    EXPECT_TRUE(modesAreTheShells());
    session.type("fg");
    session.press({"Enter"});
    EXPECT_TRUE(cursorRowIs(session, "key? abc"));
    session.type(" 1");
    session.press({"Enter"});
    EXPECT_TRUE(run("", "Inserting key:val abc:1"));
    // A second stop works as the first did.
    EXPECT_TRUE(cursorRowIs(session, "key?"));
    session.press({"C-z"});
    EXPECT_TRUE(run("echo back-in-the-shell", "back-in-the-shell"));
    EXPECT_TRUE(modesAreTheShells());
}

// Ctrl-Z stops the job the program is in, as the terminal's own Ctrl-Z
// does: a script that started it stops with it, and the shell takes the
// terminal back; fg brings both back, the line as it was.
TEST_F(ShellTest, CtrlZStopsTheScriptThatStartedItAndFgBringsItBack) {
    session.type("sh -c '" SYMTAB_BINARY "; echo the-script-went-on'");
    session.press({"Enter"});
    ASSERT_TRUE(cursorRowIs(session, "key?"));
    session.type("abc");
    ASSERT_TRUE(cursorRowIs(session, "key? abc"));
    session.press({"C-z"});
    EXPECT_TRUE(run("", "Stopped"));
    EXPECT_TRUE(modesAreTheShells());
    session.type("fg");
    session.press({"Enter"});
    EXPECT_TRUE(cursorRowIs(session, "key? abc"));
    session.type(" 1");
    session.press({"Enter"});
    EXPECT_TRUE(run("", "Inserting key:val abc:1"));
    EXPECT_TRUE(cursorRowIs(session, "key?"));
    session.press({"C-d"});
    EXPECT_TRUE(run("", "the-script-went-on"));
    EXPECT_TRUE(modesAreTheShells());
}

// Ctrl-\ quits the job, the script that started the program with it.
TEST_F(ShellTest, CtrlBackslashQuitsTheScriptThatStartedIt) {
    session.type("sh -c '" SYMTAB_BINARY "; echo the-script-went-on'");
    session.press({"Enter"});
    ASSERT_TRUE(cursorRowIs(session, "key?"));
    session.press({"C-\\"});
    EXPECT_TRUE(run("echo back-in-the-shell", "back-in-the-shell"));
    const Rows rows = session.rows();
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "the-script-went-on"), 0)
        << testing::PrintToString(rows);
    EXPECT_TRUE(modesAreTheShells());
}

// Ctrl-C drops the line and keeps the table; after the run the shell's
// keys are its own again: Ctrl-C interrupts a command, and a paste comes
// without the markers of a bracketed one.
TEST_F(ShellTest, CtrlCKeepsTheTableAndLeavesTheShellItsKeys) {
    ASSERT_TRUE(startSymtab());
    session.type("a 1");
    session.press({"Enter"});
    EXPECT_TRUE(run("", "Inserting key:val a:1"));
    session.type("half");
    EXPECT_TRUE(cursorRowIs(session, "key? half"));
    session.press({"C-c"});
    EXPECT_TRUE(cursorRowIs(session, "key?"));
    session.type("b 2");
    session.press({"Enter"});
    EXPECT_TRUE(run("", "b:2, a:1,"));
    EXPECT_TRUE(cursorRowIs(session, "key?"));
    session.press({"C-d"});
    EXPECT_TRUE(cursorRowIs(session, "$"));
    EXPECT_TRUE(modesAreTheShells());
    session.type("sleep 1000");
    session.press({"Enter"});
    session.press({"C-c"});
    EXPECT_TRUE(cursorRowIs(session, "$"));
    session.type("cat");
    session.press({"Enter"});
    session.paste("PASTED");
    session.press({"Enter", "C-d"});
    EXPECT_TRUE(cursorRowIs(session, "$"));
    const Rows rows = session.rows();
    EXPECT_EQ(rowsHolding(rows, "PASTED"), 2u) << testing::PrintToString(rows);
    EXPECT_EQ(rowsHolding(rows, "200~"), 0u) << testing::PrintToString(rows);
}

// Resized while stopped: drawn for the new width when brought back, and each
// key then redraws the same row.
TEST_F(ShellTest, AResizeWhileStoppedIsSeenAtTheForeground) {
    ASSERT_TRUE(startSymtab());
    const std::string key(80, 'r');
    session.type(key);
    EXPECT_TRUE(cursorRowIs(session, "key? " + key));
    session.press({"C-z"});
    EXPECT_TRUE(run("", "Stopped"));
    session.resize(50, 24);
    session.type("clear; fg");
    session.press({"Enter"});
    EXPECT_TRUE(session.waitFor(
        [&](const Rows& rows) {
            const unsigned row = session.cursor().row;
            return row < rows.size() && rows[row].find("rr") != std::string::npos;
        },
        kPatience));
    for (int i = 0; i < 3; ++i) {
        session.type("s");
    }
    EXPECT_TRUE(session.waitFor(
        [&](const Rows& rows) {
            const unsigned row = session.cursor().row;
            return row < rows.size() && rows[row].find("rsss") != std::string::npos;
        },
        kPatience));
    const Rows rows = session.rows();
    EXPECT_EQ(rowsHolding(rows, "rr"), 1u) << testing::PrintToString(rows);
    EXPECT_LT(rows[session.cursor().row].size(), 50u);
}

}  // namespace
