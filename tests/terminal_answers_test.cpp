// The terminal's answers to where the cursor is, end to end: whatever comes
// while one is due, and however the run ends, no answer reaches the shell,
// and no question is asked where its answer would not come back.
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

using namespace std::string_literals;

#include "terminal_expect.h"
#include "terminal_session.h"

namespace {

constexpr char kQuestion[] = "\x1b[6n";
constexpr char kAnswer[] = "\x1b[9;6R";

// The program on a terminal that answers only when the test does, under a
// shell that goes on after it, whatever ends it, and then reads, byte by
// byte, what is left on the terminal for it: as much as there is within half
// a second, or `wanted` bytes.
TerminalOptions slowTerminal(int wanted = 0) {
    TerminalOptions options;
    options.answers = false;
    const std::string reading = wanted == 0 ? "min 0 time 5" : "min 1 time 0";
    options.command = {
        "/bin/sh", "-c",
        "trap : INT QUIT TERM HUP TSTP; " SYMTAB_BINARY "; stty raw -echo " + reading +
            "; echo left:$(dd bs=1 count=" + std::to_string(wanted == 0 ? 64 : wanted) +
            " 2>/dev/null | od -An -c)."};
    return options;
}

// Answers the first question at once, enters a key, and waits for the
// value's prompt to ask again: the answer to that one is due. `asked`: no
// later than when it was asked.
testing::AssertionResult secondQuestionDue(TerminalSession& session, Clock::time_point& asked) {
    if (!session.waitFor("key? "s + kQuestion, kPatience)) {
        return testing::AssertionFailure() << "no first question";
    }
    asked = Clock::now();
    session.type("\x1b[1;6Rk\r");
    if (!session.waitFor("value ? "s + kQuestion, kPatience)) {
        return testing::AssertionFailure() << "no second question";
    }
    return testing::AssertionSuccess();
}

// The program waits 200 ms for an answer. A run in which the machine kept the
// test from answering well within that says nothing, and is tried again.
// Under valgrind the program itself is too slow for its own 200 ms.
constexpr auto kWellInTime = std::chrono::milliseconds(120);
constexpr int kTries = 20;
constexpr char kTooSlow[] = "under valgrind, the program cannot keep to its 200 ms";

pid_t theProgram(const TerminalSession& session) {
    const std::vector<pid_t> children = childrenOf(session.program());
    return children.size() == 1 ? children[0] : -1;
}

struct EndingCase {
    // cppcheck-suppress unusedStructMember ; read by the name printer
    std::string name;
    std::string keys;  // typed to end the run
    int signal;        // or sent to the program
};

std::ostream& operator<<(std::ostream& os, const EndingCase& testCase) {
    return os << testCase.name;
}

class AnswerAtTheEndTest : public testing::TestWithParam<EndingCase> {};

// The answer comes just after the ending began, and the program takes it.
TEST_P(AnswerAtTheEndTest, NeverReachesTheShell) {
    const EndingCase& testCase = GetParam();
    if (underValgrind()) {
        GTEST_SKIP() << kTooSlow;
    }
    for (int run = 0; run < kTries; ++run) {
        TerminalSession session(slowTerminal());
        Clock::time_point asked;
        ASSERT_TRUE(secondQuestionDue(session, asked));
        const pid_t program = theProgram(session);
        ASSERT_GT(program, 0);
        if (testCase.signal != 0) {
            ::kill(program, testCase.signal);
        }
        session.type(testCase.keys + kAnswer);
        if (Clock::now() - asked > kWellInTime) {
            continue;
        }
        EXPECT_TRUE(shows(session, "left:."));
        EXPECT_EQ(session.finish(kPatienceToEnd).exitCode, 0);
        return;
    }
    GTEST_SKIP() << "the machine never let the test answer within " << kWellInTime.count() << " ms";
}

INSTANTIATE_TEST_SUITE_P(
    Endings, AnswerAtTheEndTest,
    testing::Values(EndingCase{"CtrlD", "\x04", 0}, EndingCase{"CtrlBackslash", "\x1c", 0},
                    EndingCase{"Sigterm", "", SIGTERM}, EndingCase{"Sighup", "", SIGHUP},
                    EndingCase{"Sigalrm", "", SIGALRM}),
    [](const testing::TestParamInfo<EndingCase>& info) { return info.param.name; });

// Stopped, the answer read off and only what was typed after it waiting;
// continued, the editor takes that.
void expectReadOffAtTheStop(TerminalSession& session, pid_t program) {
    const auto deadline = Clock::now() + kPatience;
    while (!isStopped(program) && Clock::now() < deadline) {
        session.waitForScreen([](const Screen&) { return false; }, std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(isStopped(program));
    // What was typed just before the stop may still be on its way through
    // the terminal.
    const auto typedDeadline = Clock::now() + kPatience;
    while (session.inputWaiting() < 2 && Clock::now() < typedDeadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(session.inputWaiting(), 2u);
    ::kill(program, SIGCONT);
    // Stopped, the terminal echoed what was typed; keys typed before the
    // editor's modes are back would meet the terminal's own line editing.
    ASSERT_TRUE(session.waitForLineEditing(kPatience));
    // What was typed after the answer is the editor's again.
    EXPECT_TRUE(rowShows(session, withHint("value ? ls", "stored as 0"), 10));
    session.type("\x01\x0b\x04");
    EXPECT_EQ(session.finish(kPatienceToEnd).exitCode, 0);
}

// Waits until the program's stop reads the answer off, or it has stopped.
void waitForTheStop(TerminalSession& session, pid_t program) {
    const auto deadline = Clock::now() + kPatience;
    while (!waitsInAPoll(program) && !isStopped(program) && Clock::now() < deadline) {
        session.waitForScreen([](const Screen&) { return false; }, std::chrono::milliseconds(1));
    }
}

struct StopCase {
    // cppcheck-suppress unusedStructMember ; read by the name printer
    std::string name;
    std::string first;  // typed first, Ctrl-Z among it
    std::string then;   // typed once the stop is under way
};

std::ostream& operator<<(std::ostream& os, const StopCase& testCase) { return os << testCase.name; }

class AnswerAtAStopTest : public testing::TestWithParam<StopCase> {};

// Ctrl-Z: the stop reads the answer off before it stops, or finds it among
// what was read with Ctrl-Z and waits for no other; what is typed after the
// answer stays for the shell. What comes with Ctrl-Z in one read is the
// editor's, for after the stop.
TEST_P(AnswerAtAStopTest, IsReadOffBeforeTheStopAndTypingStays) {
    const StopCase& testCase = GetParam();
    if (underValgrind()) {
        GTEST_SKIP() << "under valgrind, which does not stop a program on SIGTSTP";
    }
    TerminalOptions options = slowTerminal();
    // A job of a shell that stays, so that a stop stops it.
    options.asJob = true;
    options.command = {"/bin/sh", "-c", "trap : TSTP; " SYMTAB_BINARY};
    for (int run = 0; run < kTries; ++run) {
        TerminalSession session(options);
        Clock::time_point asked;
        ASSERT_TRUE(secondQuestionDue(session, asked));
        const pid_t program = theProgram(session);
        ASSERT_GT(program, 0);
        session.type(testCase.first);
        waitForTheStop(session, program);
        session.type(testCase.then);
        if (Clock::now() - asked > kWellInTime) {
            continue;
        }
        expectReadOffAtTheStop(session, program);
        return;
    }
    GTEST_SKIP() << "the machine never let the test answer within " << kWellInTime.count() << " ms";
}

INSTANTIATE_TEST_SUITE_P(
    Reads, AnswerAtAStopTest,
    testing::Values(StopCase{"TheAnswerAfterCtrlZ", "\x1a", kAnswer + "ls"s},
                    StopCase{"TheAnswerReadWithCtrlZ", "\x1a"s + kAnswer, "ls"}),
    [](const testing::TestParamInfo<StopCase>& info) { return info.param.name; });

// Whether process pid is stopped, or has a stop signal pending that it is
// yet to take.
bool stoppedOrStopping(pid_t pid) {
    if (isStopped(pid)) {
        return true;
    }
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    const unsigned long long stop = 1ULL << (SIGTSTP - 1);
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("SigPnd:", 0) == 0 || line.rfind("ShdPnd:", 0) == 0) {
            if ((std::stoull(line.substr(7), nullptr, 16) & stop) != 0) {
                return true;
            }
        }
    }
    return false;
}

// Ctrl-Z stops the rest of the job only once the program's modes are the
// person's: while the stop still reads the answer off, a script that
// started the program runs on, so that no shell can see the job stopped
// and continue it before the program has stopped.
TEST(ScriptAtAStopTest, StopsOnlyWithTheProgram) {
    if (underValgrind()) {
        GTEST_SKIP() << "under valgrind, which does not stop a program on SIGTSTP";
    }
    TerminalOptions options = slowTerminal();
    options.asJob = true;
    options.command = {"/bin/sh", "-c", SYMTAB_BINARY "; :"};
    for (int run = 0; run < kTries; ++run) {
        TerminalSession session(options);
        Clock::time_point asked;
        ASSERT_TRUE(secondQuestionDue(session, asked));
        const pid_t script = session.program();
        const pid_t program = theProgram(session);
        ASSERT_GT(program, 0);
        session.type("\x1a");
        waitForTheStop(session, program);
        const auto deadline = Clock::now() + kPatience;
        const bool reading = waitsInAPoll(program);
        const bool scriptStopped = stoppedOrStopping(script);
        if (!reading || Clock::now() - asked > kWellInTime) {
            continue;
        }
        EXPECT_FALSE(scriptStopped);
        while (!(isStopped(program) && isStopped(script)) && Clock::now() < deadline) {
            session.waitForScreen([](const Screen&) { return false; },
                                  std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(isStopped(program));
        EXPECT_TRUE(isStopped(script));
        // A stop sent to the program alone, after, stops it alone.
        ::kill(-script, SIGCONT);
        ASSERT_TRUE(session.waitForLineEditing(kPatience));
        ::kill(program, SIGTSTP);
        while (!isStopped(program) && Clock::now() < deadline) {
            session.waitForScreen([](const Screen&) { return false; },
                                  std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(isStopped(program));
        EXPECT_FALSE(stoppedOrStopping(script));
        return;
    }
    GTEST_SKIP() << "the machine never let the test see the stop read the answer off";
}

// A terminal that never answers: the first question's deadline passes, no
// other is asked, and what is typed just after Ctrl-D stays for the shell.
struct ResizeAnswerCase {
    // cppcheck-suppress unusedStructMember ; read by the name printer
    std::string name;
    // Where the terminal says the line starts, then its answer to the break
    // check (none from the top row, where there is none), and the resize's.
    std::string rowAnswer;
    std::string breakCheckAnswer;
    std::string typed;
    std::string resizeAnswer;
    // The answer to the wrap check that the resize's answer asks, if it does.
    std::string wrapCheckAnswer;
    // What the program then writes, and the row that shows the line.
    std::string written;
    std::size_t row;
    std::string shown;
};

std::ostream& operator<<(std::ostream& os, const ResizeAnswerCase& testCase) {
    return os << testCase.name;
}

class ResizeAnswerTest : public testing::TestWithParam<ResizeAnswerCase> {};

// A resize that the terminal's answer shows to have left the drawing on its
// row: the rows from it down are cleared and the line drawn there again.
TEST_P(ResizeAnswerTest, ClearsFromTheDrawingsRow) {
    const ResizeAnswerCase& testCase = GetParam();
    if (underValgrind()) {
        GTEST_SKIP() << kTooSlow;
    }
    for (int run = 0; run < kTries; ++run) {
        TerminalOptions options;
        options.answers = false;
        TerminalSession session(options);
        ASSERT_TRUE(session.waitFor("key? "s + kQuestion, kPatience));
        session.type(testCase.rowAnswer);
        if (!testCase.breakCheckAnswer.empty()) {
            ASSERT_TRUE(session.waitFor(kQuestion, kPatience));
            session.type(testCase.breakCheckAnswer);
        }
        ASSERT_TRUE(session.waitForLineEditing(kPatience));
        session.type(testCase.typed);
        ASSERT_TRUE(shows(session, testCase.typed));
        session.resize(40);
        // Each answer typed as soon as its question is seen: whether in time.
        const auto answered = [&session](const std::string& answer) {
            EXPECT_TRUE(session.waitFor(kQuestion, kPatience));
            const Clock::time_point asked = Clock::now();
            session.type(answer);
            return Clock::now() - asked <= kWellInTime;
        };
        if (!answered(testCase.resizeAnswer) ||
            (!testCase.wrapCheckAnswer.empty() && !answered(testCase.wrapCheckAnswer))) {
            continue;
        }
        EXPECT_TRUE(shows(session, testCase.written));
        EXPECT_TRUE(session.waitForScreen(
            [&](const Screen& screen) {
                for (std::size_t row = testCase.row + 1; row < 24; ++row) {
                    if (!screen.row(row).empty()) {
                        return false;
                    }
                }
                return screen.row(testCase.row) == testCase.shown &&
                       screen.cursorRow() == testCase.row;
            },
            kPatience))
            << session.screen().dump();
        session.type("\x15\x04");
        EXPECT_EQ(session.finish(kPatienceToEnd).exitCode, 0);
        return;
    }
    GTEST_SKIP() << "the machine never let the test answer within " << kWellInTime.count() << " ms";
}

// Each answer is where a terminal that cuts, or reflows, leaves the cursor.
INSTANTIATE_TEST_SUITE_P(
    Rows, ResizeAnswerTest,
    testing::Values(
        // From the screen's top row the rows below are cleared from the
        // second, and the line is drawn over the top row, which is not erased
        // from its start (in tmux that would end its link to a row above
        // that went into the scrollback).
        ResizeAnswerCase{"OnTheTopRow", "\x1b[1;6R", "", "ab", "\x1b[1;8R", "",
                         "\x1b[2H\x1b[J\x1b[H\rkey? ab\x1b[K", 0, "key? ab"},
        // Below it, from the drawing's row. Here a backspace climbs over a
        // line end, which tells nothing, so the resize asks; and the cut the
        // answer shows is taken as one.
        ResizeAnswerCase{"BelowTheTopRow", "\x1b[5;6R", "\x1b[4;80R", "ab", "\x1b[5;8R", "",
                         "\x1b[5H\x1b[J\rkey? ab\x1b[K", 4, "key? ab"},
        // A reflow that the answer shows to have continued the drawing's
        // first row into the next: the wrap check climbs back over it and
        // the cursor goes back to the row it asked from, where it is until
        // the check's answer, here the top row's end, says where to clear.
        ResizeAnswerCase{"AReflowAsksTheWrapCheck", "\x1b[1;6R", "", std::string(45, 'x'),
                         "\x1b[2;11R", "\x1b[1;40R",
                         "\x1b[2H\x1b[2H\x1b[J\x1b[H\r<" + std::string(18, 'x') + "\x1b[K", 0,
                         "<" + std::string(18, 'x')}),
    [](const testing::TestParamInfo<ResizeAnswerCase>& info) { return info.param.name; });

// While the ending's handler waits for the answer due, a second ending
// signal waits for it: the run ends by the first, its work done once.
TEST(EndingWhileAnswerDueTest, ASecondSignalWaitsForTheFirstsEnding) {
    if (underValgrind()) {
        GTEST_SKIP() << kTooSlow;
    }
    TerminalOptions options;
    options.answers = false;
    TerminalSession session(options);
    ASSERT_TRUE(session.waitFor("key? "s + kQuestion, kPatience));
    // Sent together, the lower is taken first.
    ::kill(session.program(), SIGHUP);
    ::kill(session.program(), SIGTERM);
    const ExitStatus status = session.finish(kPatienceToEnd);
    EXPECT_EQ(status.signal, SIGHUP);
}

TEST(SilentTerminalTest, IsAskedOnceAndLosesNothingTypedAfterTheEnd) {
    TerminalSession session(slowTerminal(5));
    ASSERT_TRUE(session.waitFor("key? "s + kQuestion, kPatience));
    const std::string key(70, 'k');
    ASSERT_TRUE(typed(session, key));
    ASSERT_TRUE(shows(session, key));
    // A change of width waits for the question out, until its deadline, and
    // only then draws the row again for the new width: once it is drawn,
    // the question has been given up.
    session.resize(60);
    ASSERT_TRUE(session.waitForScreen(
        [](const Screen& screen) { return screen.row(screen.cursorRow()).rfind("key? ", 0) != 0; },
        kPatience));
    session.type(" 1\r");
    EXPECT_TRUE(shows(session, "look great!\r\nkey? "));
    // Typed once Ctrl-D has been read, as a person types the next command.
    session.type("\x04");
    EXPECT_TRUE(shows(session, "\r\n"));
    session.type("typed");
    EXPECT_TRUE(shows(session, "left: t y p e d."))
        << testing::PrintToString(session.written().substr(session.written().size() - 200));
    EXPECT_EQ(session.written().find(kQuestion), session.written().rfind(kQuestion));
    EXPECT_EQ(session.finish(kPatienceToEnd).exitCode, 0);
}

// A terminal that answers every question twice, while Ctrl-V waits for its
// key and a resize asks again: the second answers are the terminal's too,
// and the key after Ctrl-V is the one typed.
TEST(TwiceAnsweringTerminalTest, CtrlVTakesTheKeyTypedAfterItNotAnAnswer) {
    TerminalOptions options;
    options.answersTwice = true;
    TerminalSession session(options);
    ASSERT_TRUE(typed(session, "a\x16"));
    EXPECT_TRUE(rowShows(session, "key? a", 6));
    session.resize(60);
    EXPECT_TRUE(rowShows(session, "key? a", 6));
    session.type("x 1\r");
    EXPECT_TRUE(shows(session, "Inserting key:val ax:1"));
    session.type("\x04");
    EXPECT_EQ(session.finish(kPatienceToEnd).exitCode, 0);
}

// A terminal that never answers: once the question is given up, Ctrl-V and
// Esc are a key at once, not bytes held for an answer that may yet come.
TEST(SilentTerminalTest, CtrlVEscShowsAtOnceOnceTheQuestionIsGivenUp) {
    TerminalSession session(slowTerminal());
    ASSERT_TRUE(session.waitFor("key? "s + kQuestion, kPatience));
    const std::string key(70, 'k');
    ASSERT_TRUE(typed(session, key));
    ASSERT_TRUE(rowShows(session, "key? " + key, 75));
    // Drawn for the new width, scrolled, only once the question is given up.
    session.resize(60);
    ASSERT_TRUE(session.waitForScreen(
        [](const Screen& screen) { return screen.row(screen.cursorRow()).rfind("key? ", 0) != 0; },
        kPatience));
    session.type("\x16\x1b");
    EXPECT_TRUE(session.waitForScreen(
        [](const Screen& screen) {
            const std::string row = screen.row(screen.cursorRow());
            return row.size() > 2 && row.compare(row.size() - 2, 2, "^[") == 0 &&
                   screen.cursorColumn() == row.size();
        },
        kPatience))
        << session.screen().dump();
}

// Where the answer would not come back to the program, it never asks, and
// still edits; and where the terminal is not its own, it ends.
struct ElsewhereCase {
    // cppcheck-suppress unusedStructMember ; read by the name printer
    std::string name;
    std::string command;  // run by sh -c
    std::string shown;    // what the terminal shows at the end
    std::string then;     // and after it
};

std::ostream& operator<<(std::ostream& os, const ElsewhereCase& testCase) {
    return os << testCase.name;
}

class ATerminalNotItsOwnTest : public testing::TestWithParam<ElsewhereCase> {};

TEST_P(ATerminalNotItsOwnTest, EndsWithoutAsking) {
    const ElsewhereCase& testCase = GetParam();
    TerminalOptions options;
    options.command = {"/bin/bash", "-c", testCase.command};
    TerminalSession session(options);
    EXPECT_TRUE(shows(session, testCase.shown));
    EXPECT_TRUE(shows(session, testCase.then));
    EXPECT_EQ(session.written().find(kQuestion), std::string::npos);
    EXPECT_EQ(session.finish(kPatienceToEnd).exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ATerminalNotItsOwnTest,
    testing::Values(
        // No controlling terminal: a read would take what others type.
        ElsewhereCase{"InASessionOfItsOwn", "setsid -w " SYMTAB_BINARY "; echo status=$?",
                      "symtab: read error: Inappropriate ioctl for device\r\n", "status=1"},
        // In the background with SIGTTIN ignored, no read can stop it.
        ElsewhereCase{"InTheBackgroundWithSigttinIgnored",
                      "set -m; trap '' TTIN; " SYMTAB_BINARY " & wait $!; echo status=$?",
                      "symtab: read error: Input/output error\r\n", "status=1"},
        // Its shell gone, its process group orphaned, no one would continue it.
        // SIGHUP ignored, as under nohup, lest the orphaning end it first.
        ElsewhereCase{"InAnOrphanedBackgroundGroup",
                      "set -m; program=$(bash -c 'set -m; trap \"\" HUP; " SYMTAB_BINARY
                      " </dev/tty >/dev/tty 2>&1 & echo $!'); "
                      "while kill -0 $program 2>/dev/null; do sleep 0.01; done; echo gone",
                      "symtab: read error: Input/output error\r\n", "gone"}),
    [](const testing::TestParamInfo<ElsewhereCase>& info) { return info.param.name; });

// Standard output another terminal: the questions would be answered into
// that terminal's input, so none is asked there, and the editor still works.
TEST(ATerminalNotItsOwnTest, OutputToAnotherTerminalAsksNothing) {
    int other = -1;
    int otherSide = -1;
    check(::openpty(&other, &otherSide, nullptr, nullptr, nullptr) == 0, "openpty");
    const std::string name = ::ttyname(otherSide);
    ::close(otherSide);
    TerminalOptions options;
    options.command = {"/bin/sh", "-c", "exec " SYMTAB_BINARY " >" + name};
    TerminalSession session(options);
    ASSERT_TRUE(typed(session, "k 1\r\x04"));
    EXPECT_EQ(session.finish(kPatienceToEnd).exitCode, 0);
    std::string written;
    char buffer[4096];
    for (ssize_t n; (n = ::read(other, buffer, sizeof buffer)) > 0;) {
        written.append(buffer, static_cast<std::size_t>(n));
        if (written.find("look great!") != std::string::npos) {
            break;
        }
    }
    ::close(other);
    EXPECT_NE(written.find("Inserting key:val k:1"), std::string::npos) << written;
    EXPECT_EQ(written.find(kQuestion), std::string::npos);
}

}  // namespace
