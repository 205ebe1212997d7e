#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "terminal_expect.h"
#include "terminal_session.h"

using namespace std::string_literals;

namespace {

// Waits until the terminal's modes let the signal keys through, or not.
bool waitForSignalKeys(TerminalSession& session, bool on) {
    const auto deadline = Clock::now() + kPatience;
    while (((session.modesNow().c_lflag & ISIG) != 0) != on) {
        if (Clock::now() >= deadline) {
            return false;
        }
        session.waitForScreen([](const Screen&) { return false; }, std::chrono::milliseconds(1));
    }
    return true;
}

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

// Ctrl-V makes the next key a byte of the line, whatever the terminal would
// otherwise do with it; the key after that does what it always does.
TEST_P(LiteralTest, CtrlVMakesAnyKeyLiteral) {
    const LiteralCase& testCase = GetParam();
    TerminalSession session;
    ASSERT_TRUE(typed(session, "a\x16"));
    ASSERT_TRUE(waitForSignalKeys(session, false)) << "the signal keys are still on";
    session.type(std::string(1, testCase.key));
    EXPECT_TRUE(rowShows(session, "key? a" + testCase.shown, 6 + testCase.shown.size()));
    ASSERT_TRUE(waitForSignalKeys(session, true)) << "the signal keys are not back";
    EXPECT_NE(session.modesNow().c_iflag & IXON, 0u);
    session.type("b 1\r");
    EXPECT_TRUE(shows(session, "Inserting key:val a" + testCase.shown + "b:1"));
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
    EXPECT_TRUE(rowShows(session, "rstuvwxyz", 9));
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

// e and a combining accent are one character: Left moves the cursor by a
// column, and Backspace takes both.
TEST(TerminalKeysTest, ACharacterAndItsMarkAreOneStep) {
    TerminalSession session;
    ASSERT_TRUE(typed(session, "xe\xcc\x81"));
    EXPECT_TRUE(rowShows(session, "key? xe\xcc\x81", 7));
    session.type(kLeft);
    EXPECT_TRUE(rowShows(session, "key? xe\xcc\x81", 6));
    session.type("\x05\x7f 1\r");
    EXPECT_TRUE(shows(session, "Inserting key:val x:1"));
}

// Two kills in a row come back whole, and undo takes back one edit at a
// time: the yank, then both kills, then the typing.
TEST(TerminalKeysTest, KillsJoinAndUndoTakesBackOneEditAtATime) {
    TerminalSession session;
    ASSERT_TRUE(typed(session, "foo-bar baz.qux\x17\x17"));
    EXPECT_TRUE(rowShows(session, "key? ", 5));
    session.type("\x19");
    EXPECT_TRUE(rowShows(session, "key? foo-bar baz.qux", 20));
    session.type("\x1f");
    EXPECT_TRUE(rowShows(session, "key? ", 5));
    session.type("\x1f");
    EXPECT_TRUE(rowShows(session, "key? foo-bar ", 13));
    session.type("\x18\x15");
    EXPECT_TRUE(rowShows(session, "key? foo-bar baz.qux", 20));
    session.type("\x15k 1\r");
    EXPECT_TRUE(shows(session, "Inserting key:val k:1"));
}

// Ctrl-R again goes to the earlier place in the same line; Backspace to no
// query keeps the line found; leaving by a key keeps the line being written
// for Down.
TEST(TerminalKeysTest, CtrlRFindsEachPlaceAndKeepsTheDraft) {
    TerminalSession session;
    ASSERT_TRUE(typed(session, "ab-ab 1\r"));
    EXPECT_TRUE(shows(session, "Inserting key:val ab-ab:1"));
    session.type(
        "zz\x12"
        "ab");
    EXPECT_TRUE(rowShows(session, "key? (reverse-i-search)`ab': ab-ab 1", 32));
    session.type("\x12");
    EXPECT_TRUE(rowShows(session, "key? (reverse-i-search)`ab': ab-ab 1", 29));
    session.type("\x7f\x7f");
    EXPECT_TRUE(rowShows(session, "key? (reverse-i-search)`': ab-ab 1", 30));
    session.type("\x05");
    EXPECT_TRUE(rowShows(session, "key? ab-ab 1", 12));
    session.type(kDown);
    EXPECT_TRUE(rowShows(session, "key? zz", 7));
}

// rxvt's Ctrl-Left and Alt-Right.
TEST(TerminalKeysTest, OtherTerminalsWordMoves) {
    TerminalSession session;
    ASSERT_TRUE(typed(session, "ab cd ef\x1bOd"));
    EXPECT_TRUE(rowShows(session, "key? ab cd ef", 11));
    session.type("\x01\x1b\x1b[C");
    EXPECT_TRUE(rowShows(session, "key? ab cd ef", 7));
}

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
