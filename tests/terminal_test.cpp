#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>

#include "expected_output.h"
#include "terminal_session.h"

namespace {

#if SYMTAB_LINE_EDITING
constexpr bool kLineEditing = true;
#else
constexpr bool kLineEditing = false;
#endif

// Long enough for a loaded machine, short enough that a key the program
// never reacts to fails the test quickly instead of hanging the suite.
constexpr std::chrono::seconds kPatience(5);
// Ending takes longer under valgrind, which checks for leaks first.
constexpr std::chrono::seconds kPatienceToEnd(20);

constexpr char kLeft[] = "\x1b[D";
constexpr char kUp[] = "\x1b[A";
constexpr char kDown[] = "\x1b[B";
constexpr char kBackspace[] = "\x7f";

// A terminal turns each newline the program writes into a carriage return
// and a newline.
std::string onTerminal(std::string text) {
    for (std::size_t at = 0; (at = text.find('\n', at)) != std::string::npos; at += 2) {
        text.replace(at, 1, "\r\n");
    }
    return text;
}

testing::AssertionResult shows(TerminalSession& session, const std::string& text) {
    if (session.waitFor(text, kPatience)) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "waited for " << testing::PrintToString(text) << "\nthe terminal shows "
           << testing::PrintToString(session.screen());
}

// Types keys once the program is ready for them. With line editing that is
// when the editor reads the terminal key by key, so that the keys meet the
// editor and not the terminal's own line editing.
testing::AssertionResult typed(TerminalSession& session, const std::string& keys) {
    if (kLineEditing && !session.waitForKeyByKey(kPatience)) {
        return testing::AssertionFailure() << "the line editor never read the terminal";
    }
    session.type(keys);
    return testing::AssertionSuccess();
}

class LineEditingTest : public testing::Test {
protected:
    void SetUp() override {
        if (!kLineEditing) {
            GTEST_SKIP() << "built without line editing (libedit was not found, or "
                            "SYMTAB_LINE_EDITING is OFF)";
        }
    }

    TerminalSession session;
};

TEST_F(LineEditingTest, KeysEditTheLineBeforeItIsEntered) {
    EXPECT_TRUE(shows(session, onTerminal(kBanner) + "key? "));
    ASSERT_TRUE(typed(session, std::string("abX") + kBackspace + "c" + kLeft + kLeft + "Z\r"));
    EXPECT_TRUE(shows(session, "value ? "));
    ASSERT_TRUE(typed(session, "7\r"));
    EXPECT_TRUE(shows(session, onTerminal("Inserting key:val aZbc:7\naZbc:7, \n")));
}

TEST_F(LineEditingTest, UpAndDownRecallTheLinesEntered) {
    ASSERT_TRUE(typed(session, "x 1\r"));
    EXPECT_TRUE(shows(session, "Inserting key:val x:1"));
    ASSERT_TRUE(typed(session, "y 2\r"));
    EXPECT_TRUE(shows(session, "Inserting key:val y:2"));
    // Back to "x 1", forward to "y 2", whose value is then changed.
    ASSERT_TRUE(typed(session, std::string(kUp) + kUp + kDown + kBackspace + "9\r"));
    EXPECT_TRUE(shows(session, onTerminal("value ? Overwrote key y with value new value = 9\n"
                                          "y:9, x:1, \n")));
}

TEST_F(LineEditingTest, EnterOnALineWithoutAWordPromptsAgain) {
    for (const char* line : {"\r", " \t \r"}) {
        EXPECT_TRUE(shows(session, "key? "));
        ASSERT_TRUE(typed(session, line));
    }
    EXPECT_TRUE(shows(session, "key? "));
    ASSERT_TRUE(typed(session, "k\r"));
    EXPECT_TRUE(shows(session, "value ? "));
    ASSERT_TRUE(typed(session, "\r"));
    EXPECT_TRUE(shows(session, "value ? "));
    ASSERT_TRUE(typed(session, "3\r"));
    EXPECT_TRUE(shows(session, "Inserting key:val k:3"));
}

TEST(TerminalTest, CtrlDEndsTheRunOnAFreshLine) {
    TerminalSession session;
    EXPECT_TRUE(shows(session, onTerminal(kBanner) + "key? "));
    ASSERT_TRUE(typed(session, "\x04"));
    const TerminalSession::Ending ending = session.finish(kPatienceToEnd);
    // The line editor shows the key it read.
    EXPECT_EQ(session.sinceLastWait(), kLineEditing ? "^D\r\n" : "\r\n");
    EXPECT_EQ(ending.exitCode, 0);
}

TEST(TerminalTest, CtrlCEndsTheRunAndLeavesTheModesAsTheyWere) {
    // Modes that differ from those the line editor chooses for itself.
    termios modes{};
    {
        const TerminalSession probe;
        modes = probe.modesAtStart();
    }
    modes.c_lflag &= ~static_cast<tcflag_t>(ECHOCTL | IEXTEN);
    TerminalSession session(&modes);
    EXPECT_TRUE(shows(session, "key? "));
    ASSERT_TRUE(typed(session, "ab"));
    EXPECT_TRUE(shows(session, "ab"));
    session.type("\x03");
    const TerminalSession::Ending ending = session.finish(kPatienceToEnd);
    EXPECT_EQ(ending.signal, SIGINT);
    EXPECT_TRUE(sameModes(session.modesNow(), session.modesAtStart()));
}

// Under nohup, or when the shell's hang-up signal comes late, the program
// sees the terminal go away as a failed read.
TEST(TerminalTest, ATerminalThatGoesAwayIsAReadError) {
    std::FILE* errors = std::tmpfile();
    ASSERT_NE(errors, nullptr);
    const int errorFd = ::fileno(errors);
    TerminalSession session(nullptr, [errorFd] {
        std::signal(SIGHUP, SIG_IGN);
        ::dup2(errorFd, STDERR_FILENO);
    });
    EXPECT_TRUE(shows(session, "key? "));
    session.type("ab");
    EXPECT_TRUE(shows(session, "ab"));
    session.hangUp();
    const TerminalSession::Ending ending = session.finish(kPatienceToEnd);
    char message[200] = {};
    ::pread(errorFd, message, sizeof message - 1, 0);
    std::fclose(errors);
    EXPECT_STREQ(message, "symtab: read error: Input/output error\n");
    EXPECT_EQ(ending.exitCode, 1);
}

TEST(TerminalTest, AnErrorAfterAPromptStartsOnAFreshLine) {
    const int directory = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(directory, 0);
    TerminalSession session(nullptr, [directory] { ::dup2(directory, STDIN_FILENO); });
    ::close(directory);
    const TerminalSession::Ending ending = session.finish(kPatienceToEnd);
    EXPECT_EQ(session.screen(),
              onTerminal(kBanner + "key? \nsymtab: read error: Is a directory\n"));
    EXPECT_EQ(ending.exitCode, 1);
}

}  // namespace
