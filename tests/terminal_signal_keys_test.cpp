#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstddef>
#include <ostream>
#include <string>
#include <thread>

#include "terminal_expect.h"
#include "terminal_session.h"

using namespace std::string_literals;

namespace {

constexpr char kPaste[] = "\x1b[200~";
constexpr char kPasted[] = "\x1b[201~";

// The line of `count` pairs k0 0 k1 1 ..., entered as one paste.
std::string pastedPairs(int count) {
    std::string pairs;
    for (int i = 0; i < count; ++i) {
        pairs += (i > 0 ? " k" : "k") + std::to_string(i) + " " + std::to_string(i);
    }
    return kPaste + pairs + kPasted + "\r";
}

// Waits until the row above the cursor's shows `above` and the cursor's
// shows the prompt alone, the cursor after it.
testing::AssertionResult freshPromptBelow(TerminalSession& session, const std::string& above) {
    const auto shown = [&above](const Screen& screen) {
        const std::size_t row = screen.cursorRow();
        return row > 0 && screen.rowAsSeen(row - 1) == above && screen.rowAsSeen(row) == "key?" &&
               screen.cursorColumn() == 5;
    };
    if (session.waitForScreen(shown, kPatience)) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "no " << testing::PrintToString(above) << " above a fresh prompt; the screen shows\n"
           << session.screen().dump();
}

struct InterruptCase {
    // cppcheck-suppress unusedStructMember ; read by the name printer
    std::string name;
    // The table holds k0 to k99 as well, and the window is so wide.
    bool hundredKeys;
    unsigned short columns;
    std::string keys;       // typed before Ctrl-C
    std::string beforeRow;  // what the row shows then, and the cursor's column
    std::size_t beforeColumn;
    std::string marked;  // the row once Ctrl-C has dropped the line
    // What Up then brings back: the line entered last, and not the line
    // dropped.
    std::string newest = "key? apricot 2";
    std::size_t newestColumn = 14;
};

// The line of a hundred pairs, as Up brings it back at 80 columns.
const std::string kHundredPairsRow = "< 94 k95 95 k96 96 k97 97 k98 98 k99 99";

std::ostream& operator<<(std::ostream& os, const InterruptCase& testCase) {
    return os << testCase.name;
}

class InterruptTest : public testing::TestWithParam<InterruptCase> {};

// Ctrl-C drops the line, as a shell's does: `^C` where the cursor was, a
// fresh prompt on the row below, and the table and the history as they were.
TEST_P(InterruptTest, DropsTheLineAndKeepsTheTable) {
    const InterruptCase& testCase = GetParam();
    TerminalSession session;
    ASSERT_TRUE(typed(session, "apple 1\rapricot 2\r"));
    ASSERT_TRUE(shows(session, "apricot:2, apple:1,"));
    std::string table = "apricot:2, apple:1, ";
    if (testCase.hundredKeys) {
        session.type(pastedPairs(100));
        table = "";
        for (int i = 99; i >= 0; --i) {
            table += "k" + std::to_string(i) + ":" + std::to_string(i) + ", ";
        }
        table += "apricot:2, apple:1, ";
        ASSERT_TRUE(shows(session, onTerminal("\n" + table + "\ntestLinks")));
    }
    ASSERT_TRUE(rowShows(session, "key? ", 5));
    session.resize(testCase.columns);
    session.type(testCase.keys);
    ASSERT_TRUE(rowShows(session, testCase.beforeRow, testCase.beforeColumn));
    session.type("\x03");
    EXPECT_TRUE(freshPromptBelow(session, testCase.marked));
    session.resize(80);
    session.type(kUp);
    EXPECT_TRUE(rowShows(session, testCase.newest, testCase.newestColumn));
    session.type("\x01\x0bz 9\r");
    EXPECT_TRUE(shows(session, onTerminal("value ? Inserting key:val z:9\nz:9, " + table + "\n")));
}

INSTANTIATE_TEST_SUITE_P(
    Places, InterruptTest,
    testing::Values(
        InterruptCase{"AnEmptyLine", false, 80, "", "key? ", 5, "key? ^C"},
        // Over the characters after the cursor, as a shell's.
        InterruptCase{"AHalfTypedLine", false, 80, "hal"s + kLeft + kLeft, "key? hal", 6,
                      "key? h^C"},
        // The key in hand is dropped too.
        InterruptCase{"AKeyWaitingForItsValue", false, 80, "k\r", "value ? ", 8, "value ? ^C",
                      "key? k", 6},
        InterruptCase{"ASearch", false, 80,
                      "\x12"
                      "app",
                      "key? (reverse-i-search)`app': apple 1", 30,
                      "key? (reverse-i-search)`app': ^Cple 1"},
        InterruptCase{"AForwardSearch", false, 80, "\x1b<\x13pri",
                      "key? (i-search)`pri': apricot 2", 23, "key? (i-search)`pri': a^Cicot 2"},
        InterruptCase{"ACount", false, 80,
                      "\x1b"
                      "3",
                      "(arg: 3) ", 9, "(arg: 3) ^C"},
        InterruptCase{"AfterCtrlX", false, 80, "ab\x18", "key? ab", 7, "key? ab^C"},
        InterruptCase{"AfterCtrlRightBracket", false, 80, "ab\x1d", "key? ab", 7, "key? ab^C"},
        InterruptCase{"TheQuestion", true, 80, "k\t\t", "Display all 100 possibilities? (y or n)",
                      39, "Display all 100 possibilities? (y or n)^C", kHundredPairsRow, 39},
        // At 10 columns the listing pauses, and the row's last column stays
        // unwritten.
        InterruptCase{"ThePause", true, 10, "k\t\ty", "--More--", 8, "--More--^", kHundredPairsRow,
                      39},
        InterruptCase{"TheRowsLastColumn", false, 10, "abc", "key? abc", 8, "key? abc^"}),
    [](const testing::TestParamInfo<InterruptCase>& info) { return info.param.name; });

// Keys read with Ctrl-C are drawn before its mark, as they were typed.
TEST(TerminalSignalKeysTest, KeysTypedJustBeforeCtrlCAreShownBeforeItsMark) {
    TerminalSession session;
    ASSERT_TRUE(typed(session, "abc\x03"));
    EXPECT_TRUE(freshPromptBelow(session, "key? abc^C"));
}

// An interrupt sent to the program while a line is edited is Ctrl-C.
TEST(TerminalSignalKeysTest, AnInterruptFromElsewhereDropsTheLine) {
    TerminalSession session;
    ASSERT_TRUE(typed(session, "apple 1\rhalf"));
    ASSERT_TRUE(rowShows(session, "key? half", 9));
    ::kill(session.program(), SIGINT);
    EXPECT_TRUE(freshPromptBelow(session, "key? half^C"));
    session.type("z 9\r");
    EXPECT_TRUE(shows(session, onTerminal("Inserting key:val z:9\nz:9, apple:1, \n")));
}

// From the start the console writes with the person's signal and
// flow-control keys, and the terminal keeps what it was given at an
// interrupt: Ctrl-C before the first prompt is the terminal's interrupt,
// which the first prompt then follows, on a row of its own.
TEST(TerminalSignalKeysTest, TheBannerIsWrittenWithThePersonsKeys) {
    TerminalOptions options;
    // The banner waits until the test starts the output again.
    options.beforeExec = [] { ::tcflow(STDOUT_FILENO, TCOOFF); };
    TerminalSession session(options);
    const auto deadline = Clock::now() + kPatience;
    while ((session.modesNow().c_lflag & ICANON) != 0 && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const termios writing = session.modesNow();
    EXPECT_EQ(writing.c_lflag & (ICANON | ECHO), 0u);
    EXPECT_NE(writing.c_lflag & ISIG, 0u);
    EXPECT_NE(writing.c_lflag & NOFLSH, 0u);
    EXPECT_NE(writing.c_iflag & IXON, 0u);
    // The terminal has sent the interrupt once the key typed after it waits
    // to be read; typed ahead, that key is dropped with the line.
    session.type("\x03x");
    while (session.inputWaiting() == 0 && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    session.startOutput();
    EXPECT_TRUE(freshPromptBelow(session, "^C"));
    EXPECT_EQ(session.screen().rowAsSeen(2),
              "To insert: Enter a key string and then an integer value.");
    session.type("\x04");
    EXPECT_EQ(session.finish(kPatienceToEnd).exitCode, 0);
}

// The number of entries in the last table line written.
std::size_t entriesInTheLastTable(const std::string& written) {
    const std::size_t end = written.rfind(", \r\ntestLinks() printing");
    const std::size_t start = written.rfind("\r\n", end) + 2;
    std::size_t entries = 0;
    for (std::size_t at = start; at <= end; at = written.find(", ", at) + 2) {
        ++entries;
    }
    return entries;
}

// Ctrl-C while the table is written stops what the line entered still
// holds, within a pair's output: the pair in hand is written whole, what
// is left of the line and what was typed ahead are dropped, and the pairs
// taken stay.
TEST(TerminalSignalKeysTest, CtrlCWhileTheTableIsWrittenStopsTheLine) {
    TerminalSession session;
    ASSERT_TRUE(typed(session, ""));
    session.type(pastedPairs(20000));
    ASSERT_TRUE(shows(session, "Inserting key:val k100:100\r\n"));
    // Read no further: the program writes on until the terminal is full.
    session.type("typed ahead\r");
    session.type("\x03");
    EXPECT_TRUE(freshPromptBelow(session, "^C"));
    const Screen& screen = session.screen();
    EXPECT_EQ(screen.rowAsSeen(screen.cursorRow() - 2),
              "testLinks(): Next and Prev links look great!");
    const std::size_t stopped = session.written().rfind("\r\n^C\r\nkey? ");
    ASSERT_NE(stopped, std::string::npos);
    const std::size_t taken = entriesInTheLastTable(session.written().substr(0, stopped + 2));
    // The terminal holds some 20 KiB, a few pairs' output at a hundred keys.
    EXPECT_GE(taken, 101u);
    EXPECT_LT(taken, 150u);
    // What was typed ahead was dropped, not entered: the newest line of the
    // history is the one of pairs.
    session.type(kUp);
    EXPECT_TRUE(session.waitForScreen(
        [](const Screen& shown) {
            const std::string row = shown.rowAsSeen(shown.cursorRow());
            return row.size() > 12 && row.compare(row.size() - 12, 12, "k19999 19999") == 0;
        },
        kPatience))
        << session.screen().dump();
    session.type("\x01\x0bz 9\r");
    ASSERT_TRUE(shows(session, "Inserting key:val z:9\r\n"));
    ASSERT_TRUE(shows(session, "\r\ntestLinks() printing"));
    EXPECT_EQ(entriesInTheLastTable(session.written()), taken + 1);
    session.type("\x04");
    EXPECT_EQ(session.finish(kPatienceToEnd).exitCode, 0);
}

// In a paste every control byte is text, the terminal's signal and
// flow-control keys too, shown as a Ctrl-V'd byte is; white space among
// them still separates words when the line is entered.
TEST(TerminalSignalKeysTest, APastedControlByteIsText) {
    TerminalSession session;
    std::string controls;
    std::string shown;
    for (int byte = 0; byte < 0x20; ++byte) {
        controls += static_cast<char>(byte);
        shown += "^"s + static_cast<char>(byte + '@');
    }
    controls += '\x7f';
    shown += "^?";
    ASSERT_TRUE(typed(session, kPaste + ("x" + controls + "y 7") + kPasted));
    EXPECT_TRUE(rowShows(session, "key? x" + shown + "y 7", 75));
    session.type("\r");
    EXPECT_TRUE(shows(session, "Inserting key:val x^@^A^B^C^D^E^F^G^H:0\r\n"));
    EXPECT_TRUE(rowShows(session, "key? value ? ", 13));
    session.type("9\r");
    EXPECT_TRUE(shows(session, "Inserting key:val 7:9\r\n"));
    session.type("\x04");
    EXPECT_EQ(session.finish(kPatienceToEnd).exitCode, 0);
}

struct SettingCase {
    // cppcheck-suppress unusedStructMember ; read by the name printer
    std::string name;
    int setting;  // VINTR, VQUIT or VSUSP
    cc_t key;
    std::string keys;
    std::string row;  // the row after them
    std::size_t cursor;
};

std::ostream& operator<<(std::ostream& os, const SettingCase& testCase) {
    return os << testCase.name;
}

class SettingTest : public testing::TestWithParam<SettingCase> {};

// The signal keys are the terminal's settings, not fixed bytes: a key set
// elsewhere is that key, before any binding of the editor's, and one set to
// nothing is disabled.
TEST_P(SettingTest, TheTerminalsSignalKeysAreItsSettings) {
    const SettingCase& testCase = GetParam();
    termios modes{};
    {
        const TerminalSession probe;
        modes = probe.modesAtStart();
    }
    modes.c_cc[testCase.setting] = testCase.key;
    TerminalOptions options;
    options.modes = &modes;
    TerminalSession session(options);
    ASSERT_TRUE(typed(session, testCase.keys));
    EXPECT_TRUE(rowShows(session, testCase.row, testCase.cursor));
    session.type(" 1\r");
    EXPECT_TRUE(shows(session, "Inserting key:val "));
    session.type("\x04");
    EXPECT_EQ(session.finish(kPatienceToEnd).exitCode, 0);
    EXPECT_TRUE(sameModes(session.modesNow(), modes));
}

INSTANTIATE_TEST_SUITE_P(
    Settings, SettingTest,
    testing::Values(
        // Ctrl-X interrupts, before its prefix; Ctrl-C is then no key.
        SettingCase{"InterruptCtrlX", VINTR, 0x18, "ab\x18z\x03", "key? z", 6},
        // Even a printable one.
        SettingCase{"InterruptQ", VINTR, 'q', "abqz", "key? z", 6},
        // Disabled, and not Ctrl-@, which sets the mark still: Ctrl-X Ctrl-X
        // goes back to it.
        SettingCase{"InterruptDisabled", VINTR, _POSIX_VDISABLE, "ab\x03\x00\x01\x18\x18"s,
                    "key? ab", 7},
        // No key, as Ctrl-\\ and Ctrl-Z are for the editor.
        SettingCase{"QuitDisabled", VQUIT, _POSIX_VDISABLE, "ab\x1c", "key? ab", 7},
        SettingCase{"SuspendDisabled", VSUSP, _POSIX_VDISABLE, "ab\x1a", "key? ab", 7}),
    [](const testing::TestParamInfo<SettingCase>& info) { return info.param.name; });

// Ctrl-S searches the history forward, as readline's does where flow
// control is off, and fails as it does.
TEST(TerminalSignalKeysTest, CtrlSSearchesForward) {
    TerminalSession session;
    ASSERT_TRUE(typed(session, "alpha 1\rbeta 2\ralphabet 3\r"));
    ASSERT_TRUE(shows(session, "alphabet:3, beta:2, alpha:1,"));
    ASSERT_TRUE(rowShows(session, "key? ", 5));
    session.type(
        "\x1b<\x13"
        "b");
    EXPECT_TRUE(rowShows(session, "key? (i-search)`b': beta 2", 20));
    session.type("\x13");
    EXPECT_TRUE(rowShows(session, "key? (i-search)`b': alphabet 3", 25));
    session.type("\x13");
    EXPECT_TRUE(rowShows(session, "key? (failed i-search)`b': alphabet 3", 32));
    session.type("\x12");
    EXPECT_TRUE(rowShows(session, "key? (reverse-i-search)`b': beta 2", 28));
    session.type("\r");
    EXPECT_TRUE(shows(session, "Overwrote key beta with value new value = 2"));
}

}  // namespace
