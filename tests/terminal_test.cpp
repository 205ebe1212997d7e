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

// Long enough for a loaded machine, short enough that a key the program
// never reacts to fails the test quickly instead of hanging the suite.
constexpr std::chrono::seconds kPatience(5);

// A terminal turns each newline the program writes into a carriage return
// and a newline.
std::string onTerminal(std::string text) {
    for (std::size_t at = 0; (at = text.find('\n', at)) != std::string::npos; at += 2) {
        text.replace(at, 1, "\r\n");
    }
    return text;
}

constexpr char kLeft[] = "\x1b[D";
constexpr char kUp[] = "\x1b[A";
constexpr char kDown[] = "\x1b[B";
constexpr char kBackspace[] = "\x7f";

#define EXPECT_SHOWS(session, text)                                    \
    EXPECT_TRUE((session).waitFor((text), kPatience))                  \
        << "waited for: " << testing::PrintToString(std::string(text)) \
        << "\nthe terminal shows: " << testing::PrintToString((session).screen())

class LineEditingTest : public testing::Test {
protected:
    void SetUp() override {
#if !SYMTAB_LINE_EDITING
        GTEST_SKIP() << "built without line editing (libedit was not found or "
                        "SYMTAB_LINE_EDITING is OFF)";
#endif
    }
};

TEST_F(LineEditingTest, KeysEditTheLineBeforeItIsEntered) {
    TerminalSession session;
    EXPECT_SHOWS(session, onTerminal(kBanner) + "key? ");
    session.type(std::string("abX") + kBackspace + "c" + kLeft + kLeft + "Z\r");
    EXPECT_SHOWS(session, "value ? ");
    session.type("7\r");
    EXPECT_SHOWS(session, onTerminal("Inserting key:val aZbc:7\naZbc:7, \n"));
}

TEST_F(LineEditingTest, UpAndDownRecallTheLinesEntered) {
    TerminalSession session;
    session.type("x 1\r");
    EXPECT_SHOWS(session, "Inserting key:val x:1");
    session.type("y 2\r");
    EXPECT_SHOWS(session, "Inserting key:val y:2");
    // Back to "x 1", forward to "y 2", whose value is then changed.
    session.type(std::string(kUp) + kUp + kDown + kBackspace + "9\r");
    EXPECT_SHOWS(session, onTerminal("value ? Overwrote key y with value new value = 9\n"
                                     "y:9, x:1, \n"));
}

TEST_F(LineEditingTest, EnterOnALineWithoutAWordPromptsAgain) {
    TerminalSession session;
    EXPECT_SHOWS(session, "key? ");
    session.type("\r");
    EXPECT_SHOWS(session, "key? ");
    session.type(" \t \r");
    EXPECT_SHOWS(session, "key? ");
    session.type("k\r");
    EXPECT_SHOWS(session, "value ? ");
    session.type("\r");
    EXPECT_SHOWS(session, "value ? ");
    session.type("3\r");
    EXPECT_SHOWS(session, "Inserting key:val k:3");
}

TEST(TerminalTest, CtrlDEndsTheRunOnAFreshLine) {
    TerminalSession session;
    EXPECT_SHOWS(session, onTerminal(kBanner) + "key? ");
    session.type("\x04");
    const TerminalSession::Ending ending = session.finish(kPatience);
#if SYMTAB_LINE_EDITING
    // The line editor shows the key it read.
    EXPECT_EQ(session.sinceLastWait(), "^D\r\n");
#else
    EXPECT_EQ(session.sinceLastWait(), "\r\n");
#endif
    EXPECT_EQ(ending.exitCode, 0);
}

TEST(TerminalTest, CtrlCEndsTheRunAndLeavesTheModesAsTheyWere) {
    // Modes that differ from those the line editor would choose for itself.
    termios modes{};
    cfmakeraw(&modes);
    {
        TerminalSession probe;
        modes = probe.modesAtStart();
    }
    modes.c_lflag &= ~static_cast<tcflag_t>(ECHOCTL | IEXTEN);
    TerminalSession session(&modes);
    EXPECT_SHOWS(session, "key? ");
    session.type("ab");
    EXPECT_SHOWS(session, "ab");
    session.type("\x03");
    const TerminalSession::Ending ending = session.finish(kPatience);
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
    EXPECT_SHOWS(session, "key? ");
    session.type("ab");
    EXPECT_SHOWS(session, "ab");
    session.hangUp();
    const TerminalSession::Ending ending = session.finish(kPatience);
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
    const TerminalSession::Ending ending = session.finish(kPatience);
    EXPECT_EQ(session.screen(),
              onTerminal(kBanner + "key? \nsymtab: read error: Is a directory\n"));
    EXPECT_EQ(ending.exitCode, 1);
}

}  // namespace
