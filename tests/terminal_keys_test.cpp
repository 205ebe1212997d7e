#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "terminal_expect.h"
#include "terminal_session.h"

using namespace std::string_literals;

namespace {

struct LiteralCase {
    // cppcheck-suppress unusedStructMember ; read by the name printer
    std::string name;
    char key;
    std::string shown;
};

std::ostream& operator<<(std::ostream& os, const LiteralCase& testCase) {
    return os << testCase.name;
}

class LiteralTest : public testing::TestWithParam<LiteralCase> {};

// Ctrl-V, and Ctrl-Q as in readline, make the next key a byte of the line,
// whatever the terminal or the editor would otherwise do with it; the key
// after that does what it always does.
TEST_P(LiteralTest, CtrlVAndCtrlQMakeAnyKeyLiteral) {
    const LiteralCase& testCase = GetParam();
    TerminalSession session;
    ASSERT_TRUE(typed(session, "a\x16"));
    session.type(std::string(1, testCase.key));
    EXPECT_TRUE(rowShows(session, "key? a" + testCase.shown, 6 + testCase.shown.size()));
    session.type("\x11");
    session.type(std::string(1, testCase.key));
    const std::string twice = testCase.shown + testCase.shown;
    EXPECT_TRUE(rowShows(session, "key? a" + twice, 6 + twice.size()));
    session.type("b 1\r");
    EXPECT_TRUE(shows(session, "Inserting key:val a" + twice + "b:1"));
    session.type("\x04");
    EXPECT_EQ(session.finish(kPatienceToEnd).exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, LiteralTest,
    testing::Values(LiteralCase{"CtrlC", '\x03', "^C"}, LiteralCase{"CtrlZ", '\x1a', "^Z"},
                    LiteralCase{"CtrlBackslash", '\x1c', "^\\"}, LiteralCase{"CtrlS", '\x13', "^S"},
                    LiteralCase{"CtrlQ", '\x11', "^Q"}, LiteralCase{"CtrlO", '\x0f', "^O"}),
    [](const testing::TestParamInfo<LiteralCase>& info) { return info.param.name; });

// At 20 columns, moving through a line of 26 letters: the cell under the
// cursor always shows the character the cursor is on, and Delete removes
// the one seen there.
TEST(TerminalKeysTest, ALongLineShowsTheCursorsCharacterBothWays) {
    TerminalSession session;
    session.resize(20);
    const std::string letters = "abcdefghijklmnopqrstuvwxyz";
    ASSERT_TRUE(typed(session, letters));
    EXPECT_TRUE(rowShows(session, "<stuvwxyz", 9));
    const auto under = [&session]() {
        const TerminalSession::Row row = session.row();
        return row.cursor < row.text.size() ? row.text[row.cursor] : ' ';
    };
    for (std::size_t point = letters.size(); point-- > 0;) {
        session.type(kLeft);
        ASSERT_TRUE(session.waitForScreen([&](const Screen&) { return under() == letters[point]; },
                                          kPatience))
            << "at " << point << ": " << session.screen().dump();
        EXPECT_LT(session.row().cursor, 19u);
    }
    for (std::size_t point = 1; point < letters.size(); ++point) {
        session.type("\x06");
        ASSERT_TRUE(session.waitForScreen([&](const Screen&) { return under() == letters[point]; },
                                          kPatience))
            << "at " << point << ": " << session.screen().dump();
    }
    session.type("\x1b[3~ 1\r");
    EXPECT_TRUE(shows(session, "Inserting key:val abcdefghijklmnopqrstuvwxy:1"));
}

struct Step {
    std::string keys;
    std::string row;  // the cursor's row then
    std::size_t cursor;
    unsigned short width = 0;  // the window's width before the keys, if it changes
};

struct SequenceCase {
    // cppcheck-suppress unusedStructMember ; read by the name printer
    std::string name;
    std::string before;  // typed first, lines entered
    std::string shown;   // what the program writes once `before` is entered
    std::vector<Step> steps;
};

std::ostream& operator<<(std::ostream& os, const SequenceCase& testCase) {
    return os << testCase.name;
}

class SequenceTest : public testing::TestWithParam<SequenceCase> {};

// Keys one after another, and the row and the cursor on the screen after
// each.
TEST_P(SequenceTest, ShowsEachStep) {
    const SequenceCase& testCase = GetParam();
    TerminalSession session;
    ASSERT_TRUE(typed(session, testCase.before));
    if (!testCase.shown.empty()) {
        EXPECT_TRUE(shows(session, testCase.shown));
    }
    for (const Step& step : testCase.steps) {
        if (step.width != 0) {
            session.resize(step.width);
        }
        session.type(step.keys);
        EXPECT_TRUE(rowShows(session, step.row, step.cursor))
            << "after " << testing::PrintToString(step.keys);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SequenceTest,
    testing::Values(
        // e and a combining accent are one character: Left moves the cursor
        // a column, Backspace takes both.
        SequenceCase{"ACharacterAndItsMarkAreOneStep",
                     "",
                     "",
                     {{"xe\xcc\x81", "key? xe\xcc\x81", 7},
                      {kLeft, "key? xe\xcc\x81", 6},
                      {"\x05\x7f", "key? x", 6}}},
        // Two kills in a row come back whole with one yank; undo takes back
        // the yank, then each kill.
        SequenceCase{"KillsJoinAndUndoTakesBackOneEditAtATime",
                     "",
                     "",
                     {{"foo-bar baz.qux\x17\x17", "key? ", 5},
                      {"\x19", withHint("key? foo-bar baz.qux", "stored as 0"), 20},
                      {"\x1f", "key? ", 5},
                      {"\x1f", "key? foo-bar ", 13},
                      {"\x18\x15", withHint("key? foo-bar baz.qux", "stored as 0"), 20}}},
        // Ctrl-R again goes to the earlier place in the same line; Backspace
        // to no query keeps the line found; leaving by a key keeps the line
        // being written for Down.
        SequenceCase{"CtrlRFindsEachPlaceAndKeepsTheDraft",
                     "ab-ab 1\r",
                     "Inserting key:val ab-ab:1",
                     {{"zz\x12"
                       "ab",
                       "key? (reverse-i-search)`ab': ab-ab 1", 32},
                      {"\x12", "key? (reverse-i-search)`ab': ab-ab 1", 29},
                      {"\x7f\x7f", "key? (reverse-i-search)`': ab-ab 1", 27},
                      {"\x05", "key? ab-ab 1", 12},
                      {kDown, "key? zz", 7}}},
        // rxvt's Ctrl-Left and Alt-Right.
        SequenceCase{
            "OtherTerminalsWordMoves",
            "",
            "",
            {{"ab cd ef\x1bOd", "key? ab cd ef", 11}, {"\x01\x1b\x1b[C", "key? ab cd ef", 7}}},
        // A window of one column shows the character under the cursor,
        // and a blank at the line's end; typing goes on as ever.
        SequenceCase{"OneColumnShowsTheCursorsCharacter",
                     "",
                     "",
                     {{"abcdef"s + kLeft + kLeft, "key? abcdef", 9},
                      {"", "e", 0, 1},
                      {"Z", "e", 0},
                      {"\x06", "f", 0},
                      {"\x06", " ", 0},
                      {"", "key? abcdZef", 12, 80}}},
        // The joiner is shown visibly, and the cursor stands where the
        // characters after it are.
        SequenceCase{"AJoinerIsShownAndTheCursorStaysTrue",
                     "",
                     "",
                     {{"a\xe2\x80\x8d\xe6\x97\xa5"
                       "b",
                       "key? a\\u200d\xe6\x97\xa5"
                       "b",
                       15},
                      {std::string(kLeft) + kLeft,
                       "key? a\\u200d\xe6\x97\xa5"
                       "b",
                       12},
                      {"X",
                       "key? a\\u200dX\xe6\x97\xa5"
                       "b",
                       13}}}),
    [](const testing::TestParamInfo<SequenceCase>& info) { return info.param.name; });

// A key holding the controls that clear the screen and set the window's
// title is shown visibly wherever the program writes it; the screen stays.
TEST(TerminalKeysTest, AKeyHoldingC1ControlsCommandsNothing) {
    TerminalSession session;
    const std::string key =
        "A\xc2\x9b"
        "2J\xc2\x9bHgotcha\xc2\x9d"
        "0;pwned\xc2\x9c";
    ASSERT_TRUE(typed(session, key + " 1\r"));
    const std::string shown = "A\\u009b2J\\u009bHgotcha\\u009d0;pwned\\u009c";
    EXPECT_TRUE(shows(session, "Inserting key:val " + shown + ":1"));
    EXPECT_TRUE(shows(session, "testLinks(): Next and Prev links look great!"));
    EXPECT_EQ(session.screen().row(0), "Symbol Table") << session.screen().dump();
    EXPECT_EQ(session.screen().row(4), "value ? Inserting key:val " + shown + ":1")
        << session.screen().dump();
}

// A key refused, here a yank that would make the line pass 4 MiB, rings the
// terminal's bell once, and changes nothing.
TEST(TerminalKeysTest, ARefusedYankRingsTheBell) {
    TerminalSession session;
    const std::string line((std::size_t{2} << 20) + 8, 'a');
    // Killed, yanked back, and yanked again, which would double it.
    ASSERT_TRUE(typed(session, line + "\x15\x19\x19"));
    EXPECT_TRUE(shows(session, "\a"));
    session.type("\x15k 1\r");
    EXPECT_TRUE(shows(session, "Inserting key:val k:1"));
    EXPECT_EQ(std::count(session.written().begin(), session.written().end(), '\a'), 1);
    session.type("\x04");
    EXPECT_EQ(session.finish(kPatienceToEnd).exitCode, 0);
}

struct ReadlineCase {
    // cppcheck-suppress unusedStructMember ; read by the name printer
    std::string name;
    std::string keys;  // after "alpha 12" was entered
    std::string row;   // the row then, the cursor at the line's end
    std::string stored;
    std::string hint = {};  // shown at the row's end
};

std::ostream& operator<<(std::ostream& os, const ReadlineCase& testCase) {
    return os << testCase.name;
}

class ReadlineKeysTest : public testing::TestWithParam<ReadlineCase> {};

// The keys of readline's emacs mode beyond the everyday ones, as a person
// meets them at the terminal: the row they leave, and the pair the table
// then holds.
TEST_P(ReadlineKeysTest, LeaveThisRowAndEnterThisPair) {
    const ReadlineCase& testCase = GetParam();
    TerminalSession session;
    ASSERT_TRUE(typed(session, "alpha 12\r"));
    EXPECT_TRUE(shows(session, "Inserting key:val alpha:12"));
    ASSERT_TRUE(typed(session, testCase.keys));
    const std::string row =
        testCase.hint.empty() ? testCase.row : withHint(testCase.row, testCase.hint);
    EXPECT_TRUE(rowShows(session, row, testCase.row.size()));
    ASSERT_TRUE(typed(session, "\r"));
    EXPECT_TRUE(shows(session, testCase.stored));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ReadlineKeysTest,
    testing::Values(ReadlineCase{"AltDotBringsBackTheValue", "beta \x1b.", "key? beta 12",
                                 "Inserting key:val beta:12"},
                    ReadlineCase{"AltZeroAltDotBringsBackTheKey",
                                 "\x1b"
                                 "0\x1b. 7",
                                 "key? alpha 7", "Overwrote key alpha with value new value = 7"},
                    ReadlineCase{"AltYAfterTwoKills",
                                 "aaa\x17"
                                 "bbb\x17k\x19\x1by 1",
                                 "key? kaaa 1", "Inserting key:val kaaa:1"},
                    ReadlineCase{"ACount",
                                 "\x1b"
                                 "3x 1",
                                 "key? xxx 1", "Inserting key:val xxx:1"},
                    ReadlineCase{"AltUAndAltT",
                                 "one two\x1b"
                                 "b\x1bu\x1bt",
                                 "key? TWO one", "Inserting key:val TWO:", "stored as 0"}),
    [](const testing::TestParamInfo<ReadlineCase>& info) { return info.param.name; });

// A scrolled line shows where text is hidden: `<` when it is on the left,
// `>` on the right.
TEST(TerminalKeysTest, AScrolledLineMarksWhatIsHidden) {
    TerminalSession session;
    session.resize(20);
    const std::string letters = "abcdefghijklmnopqrstuvwxyz";
    ASSERT_TRUE(typed(session, letters));
    EXPECT_TRUE(rowShows(session, "<stuvwxyz", 9));
    ASSERT_TRUE(typed(session, "\x01"));
    EXPECT_TRUE(rowShows(session, "key? " + letters.substr(0, 13) + ">", 5));
    ASSERT_TRUE(typed(session,
                      "\x1b"
                      "2"
                      "0\x06"));
    EXPECT_TRUE(rowShows(session, "<" + letters.substr(12, 14), 9));
}

struct ShiftCase {
    // cppcheck-suppress unusedStructMember ; read by the name printer
    std::string name;
    const char* term;
    bool shifts;
};

std::ostream& operator<<(std::ostream& os, const ShiftCase& testCase) {
    return os << testCase.name;
}

class ShiftTest : public testing::TestWithParam<ShiftCase> {};

// Typing and Backspace in the middle of a line move the rest of the row
// with the terminal's insert and delete of cells, except where TERM names a
// terminal without them; the screen shows the same either way.
TEST_P(ShiftTest, TypingInTheMiddleMovesTheRestInPlace) {
    const ShiftCase& testCase = GetParam();
    TerminalOptions options;
    const std::string term = testCase.term;
    options.beforeExec = [term] { ::setenv("TERM", term.c_str(), 1); };
    TerminalSession session(options);
    // A line entered first: the first line's row is asked about, and drawn
    // whole again once the terminal has answered.
    ASSERT_TRUE(typed(session, "a 1\r"));
    EXPECT_TRUE(shows(session, "Inserting key:val a:1"));
    ASSERT_TRUE(typed(session, "start word here aaaaaaaaaa\x01"));
    EXPECT_TRUE(rowShows(session, "key? start word here aaaaaaaaaa", 5));
    ASSERT_TRUE(typed(session, "X"));
    EXPECT_TRUE(rowShows(session, "key? Xstart word here aaaaaaaaaa", 6));
    ASSERT_TRUE(typed(session, "Y"));
    EXPECT_TRUE(rowShows(session, "key? XYstart word here aaaaaaaaaa", 7));
    ASSERT_TRUE(typed(session, "\x7f"));
    EXPECT_TRUE(rowShows(session, "key? Xstart word here aaaaaaaaaa", 6));
    const std::string& written = session.written();
    EXPECT_EQ(written.find("\x1b[1@") != std::string::npos, testCase.shifts) << written;
    EXPECT_EQ(written.find("\x1b[1P") != std::string::npos, testCase.shifts) << written;
}

INSTANTIATE_TEST_SUITE_P(
    Terms, ShiftTest,
    testing::Values(ShiftCase{"Xterm", "xterm", true}, ShiftCase{"Vt102", "vt102", true},
                    ShiftCase{"Vt100", "vt100", false}, ShiftCase{"Vt52", "vt52", false}),
    [](const testing::TestParamInfo<ShiftCase>& info) { return info.param.name; });

// The same with the keys from a file and only standard output a terminal:
// no line editor, but the same rule for what the program writes.
TEST(TerminalKeysTest, KeysFromAFileAreShownVisiblyAtATerminalToo) {
    std::FILE* keys = std::tmpfile();
    ASSERT_NE(keys, nullptr);
    const std::string key =
        "A\xc2\x9b"
        "2J\x9b"
        "H\x01";
    ASSERT_GE(std::fputs((key + " 1\n").c_str(), keys), 0);
    std::rewind(keys);
    const int keysFd = ::fileno(keys);
    TerminalOptions options;
    options.beforeExec = [keysFd] { ::dup2(keysFd, STDIN_FILENO); };
    TerminalSession session(options);
    EXPECT_TRUE(shows(session, "Inserting key:val A\\u009b2J\\x9bH^A:1"));
    EXPECT_EQ(session.finish(kPatienceToEnd).exitCode, 0);
    EXPECT_EQ(session.screen().row(0), "Symbol Table") << session.screen().dump();
    std::fclose(keys);
}

}  // namespace
