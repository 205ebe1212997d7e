#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "expected_output.h"
#include "terminal_expect.h"
#include "terminal_session.h"

using namespace std::string_literals;

namespace {

// The modes a person may have chosen, which differ from any an editor would.
termios unusualModes() {
    termios modes{};
    {
        const TerminalSession probe;
        modes = probe.modesAtStart();
    }
    modes.c_lflag &= ~static_cast<tcflag_t>(ECHOCTL | IEXTEN);
    return modes;
}

TEST(TerminalTest, KeysEditTheLineBeforeItIsEntered) {
    TerminalSession session;
    EXPECT_TRUE(shows(session, onTerminal(kBanner) + "key? "));
    ASSERT_TRUE(typed(session, "abX"s + kBackspace + "c" + kLeft + kLeft + "Z"));
    EXPECT_TRUE(rowShows(session, "key? aZbc", 7));
    session.type("\r");
    EXPECT_TRUE(shows(session, "\r\nvalue ? "));
    session.type("7\r");
    EXPECT_TRUE(shows(session, onTerminal("Inserting key:val aZbc:7\naZbc:7, \n")));
}

TEST(TerminalTest, UpAndDownRecallTheLinesEntered) {
    TerminalSession session;
    ASSERT_TRUE(typed(session, "x 1\r"));
    EXPECT_TRUE(shows(session, "Inserting key:val x:1"));
    session.type("y 2\r");
    EXPECT_TRUE(shows(session, "Inserting key:val y:2"));
    // Back to "x 1", forward to "y 2", whose value is then changed.
    session.type(std::string(kUp) + kUp + kDown + kBackspace + "9\r");
    EXPECT_TRUE(shows(session, onTerminal("value ? Overwrote key y with value new value = 9\n"
                                          "y:9, x:1, \n")));
}

// The key came from the end of the line before, so the value prompt follows
// the key prompt on the same row, and every redraw must keep both.
TEST(TerminalTest, APromptOnABegunRowKeepsTheRowOnEveryRedraw) {
    TerminalSession session;
    ASSERT_TRUE(typed(session, "a 1 b\r"));
    EXPECT_TRUE(shows(session, "links look great!\r\nkey? value ? "));
    session.type("23"s + kLeft + kBackspace + "\x05" + "7");
    EXPECT_TRUE(rowShows(session, "key? value ? 37", 15));
    // Ctrl-L clears the screen and draws the row again: its text alone, as
    // the cleared row needs nothing else.
    session.type("\x0c");
    EXPECT_TRUE(shows(session, "\x1b[H\x1b[2Jkey? value ? 37"));
    EXPECT_TRUE(rowShows(session, "key? value ? 37", 15));
    session.type("\r");
    EXPECT_TRUE(shows(session, onTerminal("\nInserting key:val b:37\nb:37, a:1, \n")));
}

struct LocaleCase {
    // cppcheck-suppress unusedStructMember ; read by nameOf
    std::string name;
    const char* variable;  // null: no locale at all
    const char* value;
};

std::ostream& operator<<(std::ostream& os, const LocaleCase& testCase) {
    return os << testCase.name;
}

class LocaleTest : public testing::TestWithParam<LocaleCase> {};

// Every byte typed is a byte of the key, whatever the locale; a byte that does
// not decode is drawn visibly, and written visibly in the program's lines.
TEST_P(LocaleTest, EveryByteTypedIsKept) {
    const LocaleCase& locale = GetParam();
    TerminalOptions options;
    options.beforeExec = [&locale] {
        if (locale.variable != nullptr) {
            ::setenv(locale.variable, locale.value, 1);
        }
    };
    TerminalSession session(options);
    ASSERT_TRUE(typed(session,
                      "cl\xc3\xa9 1\r\xe6\x97\xa5\xe6\x9c\xac 2\ra\xff"
                      "b 3\r"));
    EXPECT_TRUE(shows(session, "Inserting key:val a\\xffb:3"));
    session.type("x\xc3y");
    EXPECT_TRUE(rowShows(session, "key? x\\xc3y", 11));
    session.type(" 4\r");
    EXPECT_TRUE(shows(session, onTerminal("x\\xc3y:4, a\\xffb:3, \xe6\x97\xa5\xe6\x9c\xac:2, "
                                          "cl\xc3\xa9:1, \n")));
}

INSTANTIATE_TEST_SUITE_P(Locales, LocaleTest,
                         testing::Values(LocaleCase{"NoLocale", nullptr, nullptr},
                                         LocaleCase{"C", "LC_ALL", "C"},
                                         LocaleCase{"CUtf8", "LANG", "C.UTF-8"}),
                         [](const testing::TestParamInfo<LocaleCase>& info) {
                             return info.param.name;
                         });

TEST(TerminalTest, WideCharactersTakeTwoColumns) {
    TerminalSession session;
    ASSERT_TRUE(typed(session, "\xe6\x97\xa5\xe6\x9c\xac"s + kLeft));
    EXPECT_TRUE(rowShows(session, "key? \xe6\x97\xa5\xe6\x9c\xac", 7));
}

TEST(TerminalTest, ATabInsertedSeparatesAKeyFromItsValue) {
    TerminalSession session;
    ASSERT_TRUE(typed(session, "alpha\x16\t10\r"));
    EXPECT_TRUE(shows(session, onTerminal("Inserting key:val alpha:10\n")));
}

struct SequenceCase {
    std::string keys;
    std::string key;  // entered, before the case's number
};

// Home and End in each form a terminal sends, and the sequences of other keys,
// which are taken whole and insert nothing.
TEST(TerminalTest, EscapeSequencesMoveOrAreTakenWhole) {
    const std::vector<SequenceCase> cases = {
        {"b\x1b[1~"
         "a\x1b[4~"
         "c",
         "abc"},
        {"b\x1b[7~"
         "a\x1b[8~"
         "c",
         "abc"},
        {"b\x1bOH"
         "a\x1bOF"
         "c",
         "abc"},
        {"b\x1b[H"
         "a\x1b[F"
         "c",
         "abc"},
        {"b\x01"
         "a\x05"
         "c",
         "abc"},
        {"xy\x1b[1;5D"
         "w\x05",
         "wxy"},
        {"x\x1bOPy", "xy"},
        {"x\x1b[15~y", "xy"},
        {"x\x1b[24~y", "xy"},
        {"x\x1b[2~y", "xy"},
        {"x\x1b[5~y", "xy"},
        {"x\x1b[6~y", "xy"},
        {"x\x1b[Zy", "xy"},
        {"x\x1b[1;5Py", "xy"},
    };
    TerminalSession session;
    ASSERT_TRUE(typed(session, ""));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // The number makes each key new.
        const std::string number = std::to_string(i);
        session.type(cases[i].keys + number + " 1\r");
        EXPECT_TRUE(
            shows(session, onTerminal("Inserting key:val " + cases[i].key + number + ":1\n")))
            << "case " << i;
    }
}

TEST(TerminalTest, ControlBytesInKeysAreShownInCaretNotation) {
    TerminalSession session;
    ASSERT_TRUE(typed(session,
                      "a\x16\x01"
                      "b\x16\x1b"
                      "c\x16\x7f 1\r"));
    EXPECT_TRUE(shows(session, onTerminal("Inserting key:val a^Ab^[c^?:1\na^Ab^[c^?:1, \n"
                                          "testLinks() printing forward, then backward: "
                                          "a^Ab^[c^?:1, \n")));
}

std::string patterned(std::size_t size) {
    std::string text(size, 'a');
    for (std::size_t i = 0; i < size; ++i) {
        text[i] = static_cast<char>('a' + i * 7 % 26);
    }
    return text;
}

TEST(TerminalTest, AHundredThousandBytesTypedAheadArriveWhole) {
    TerminalSession session;
    const std::string key = patterned(100000);
    // Typed before the program has written its first prompt.
    ASSERT_TRUE(typed(session, key + " 1\r"));
    EXPECT_TRUE(shows(session, onTerminal("Inserting key:val " + key + ":1\n" + key + ":1, \n")));
}

TEST(TerminalTest, APairPastedWhileTheTableIsWrittenArrivesWhole) {
    TerminalSession session;
    const std::string key = patterned(9998);
    ASSERT_TRUE(typed(session, "k 1\r" + key + " 2\r"));
    EXPECT_TRUE(shows(session, onTerminal("Inserting key:val k:1\n")));
    EXPECT_TRUE(
        shows(session, onTerminal("Inserting key:val " + key + ":2\n" + key + ":2, k:1, \n")));
}

TEST(TerminalTest, ASignalEndsOnlyTheProgramAndTheShellGoesOn) {
    TerminalOptions options;
    options.command = {"/bin/sh", "-c", SYMTAB_BINARY "; echo status $?"};
    TerminalSession session(options);
    EXPECT_TRUE(shows(session, "key? "));
    ASSERT_TRUE(typed(session, "ab"));
    EXPECT_TRUE(rowShows(session, "key? ab", 7));
    const std::vector<pid_t> children = childrenOf(session.program());
    ASSERT_EQ(children.size(), 1u);
    ::kill(children[0], SIGTERM);
    EXPECT_TRUE(shows(session, "status 143"));
    const ExitStatus ending = session.finish(kPatienceToEnd);
    EXPECT_EQ(ending.exitCode, 0);
    EXPECT_TRUE(sameModes(session.modesNow(), session.modesAtStart()));
}

// An interrupt that the caller ignores stays ignored; Ctrl-C, read by the
// editor itself, still drops the line.
TEST(TerminalTest, AnIgnoredSigintChangesNothing) {
    TerminalOptions options;
    options.beforeExec = [] { std::signal(SIGINT, SIG_IGN); };
    TerminalSession session(options);
    ASSERT_TRUE(typed(session, "ab"));
    EXPECT_TRUE(rowShows(session, "key? ab", 7));
    ::kill(session.program(), SIGINT);
    session.type("c");
    EXPECT_TRUE(rowShows(session, "key? abc", 8));
    session.type("\x03");
    EXPECT_TRUE(rowShows(session, "key? ", 5));
    session.type("d 2\r");
    EXPECT_TRUE(shows(session, onTerminal("Inserting key:val d:2\n")));
    const Screen& screen = session.screen();
    EXPECT_EQ(screen.row(3), "key? abc^C") << screen.dump();
    EXPECT_EQ(screen.row(4), "key? d 2") << screen.dump();
}

// Whether pid stops within kPatience.
bool stops(pid_t pid) {
    const auto deadline = Clock::now() + kPatience;
    while (!isStopped(pid) && Clock::now() < deadline) {
        ::usleep(1000);
    }
    return isStopped(pid);
}

// What a shell writes when a job stops, which moves the cursor to a row of
// its own.
void reportStopped(TerminalSession& session) { session.writeAsShell("\r\n[1]+  Stopped\r\n"); }

// Continued with "ab" typed after the shell's report: the editor reads key by
// key again, draws the line again on the row the cursor is on, and takes the
// rest of the pair.
// Whether the last reset of the paste mode came after a cancel and all
// attributes off, as a signal's stop or ending writes it.
bool endsCancelled(const std::string& written) {
    const std::size_t reset = written.rfind("\x1b[?2004l");
    return reset != std::string::npos && reset >= 4 &&
           written.compare(reset - 4, 4, "\x18\x1b[m") == 0;
}

testing::AssertionResult editsTheLineAgain(TerminalSession& session) {
    if (!session.waitForLineEditing(kPatience)) {
        return testing::AssertionFailure() << "the terminal is not key by key again";
    }
    const std::string suggested = session.written().find("abc:1") != std::string::npos ? "c 1" : "";
    testing::AssertionResult redrawn = rowShows(session, "key? ab" + suggested, 7);
    if (!redrawn) {
        return redrawn << testing::PrintToString(session.written());
    }
    session.type("c 1\r");
    return shows(session, onTerminal("\nabc:1, \n"));
}

struct StopCase {
    // cppcheck-suppress unusedStructMember ; read by the name printer
    std::string name;
    std::string keys;  // typed to stop the program, when no signal is sent
    int signal;        // sent to the program
};

std::ostream& operator<<(std::ostream& os, const StopCase& testCase) { return os << testCase.name; }

class StopTest : public testing::TestWithParam<StopCase> {};

TEST_P(StopTest, StopsWithThePersonsModesAndContinuingRedraws) {
    const StopCase& testCase = GetParam();
    // valgrind takes a stop signal for its client without stopping it.
    if (underValgrind()) {
        GTEST_SKIP() << "under valgrind, which does not stop a program on SIGTSTP";
    }
    const termios modes = unusualModes();
    TerminalOptions options;
    options.modes = &modes;
    options.asJob = true;
    TerminalSession session(options);
    ASSERT_TRUE(typed(session, "ab"));
    EXPECT_TRUE(rowShows(session, "key? ab", 7));
    const pid_t program = session.program();
    // The second time as the first.
    for (int stop = 0; stop < 2; ++stop) {
        if (stop > 0) {
            // Not in one burst with Ctrl-Z, which flushes the terminal's input.
            // The line entered before is suggested after it.
            session.type("ab");
            EXPECT_TRUE(rowShows(session, "key? abc 1", 7));
        }
        if (testCase.signal != 0) {
            ::kill(program, testCase.signal);
        }
        session.type(testCase.keys);
        ASSERT_TRUE(stops(program)) << "stop " << stop;
        // What was suggested is gone from the row that Ctrl-Z leaves.
        if (testCase.signal == 0) {
            EXPECT_TRUE(rowShows(session, "key? ab", 7)) << "stop " << stop;
        }
        EXPECT_TRUE(sameModes(session.modesNow(), session.modesAtStart())) << "stop " << stop;
        EXPECT_TRUE(pastesBracketed(session, false)) << "stop " << stop;
        reportStopped(session);
        ::kill(-program, SIGCONT);
        EXPECT_TRUE(editsTheLineAgain(session)) << "stop " << stop;
        EXPECT_TRUE(pastesBracketed(session, true)) << "stop " << stop;
    }
    // After the stops, the end of input ends as its own: nothing cut.
    session.type("\x04");
    EXPECT_EQ(session.finish(kPatienceToEnd).exitCode, 0);
    EXPECT_FALSE(endsCancelled(session.written())) << testing::PrintToString(session.written());
}

INSTANTIATE_TEST_SUITE_P(
    Stops, StopTest,
    testing::Values(StopCase{"CtrlZ", "\x1a", 0}, StopCase{"Sigtstp", "", SIGTSTP},
                    StopCase{"Sigttin", "", SIGTTIN}, StopCase{"Sigttou", "", SIGTTOU}),
    [](const testing::TestParamInfo<StopCase>& info) { return info.param.name; });

// A stop the program cannot see coming: meanwhile a shell puts its own modes
// on the terminal, and continuing must take key-by-key mode again.
TEST(TerminalTest, ContinuedAfterSigstopTheEditorTakesTheTerminalAgain) {
    TerminalSession session;
    ASSERT_TRUE(typed(session, "ab"));
    EXPECT_TRUE(rowShows(session, "key? ab", 7));
    const pid_t program = session.program();
    ::kill(program, SIGSTOP);
    ASSERT_TRUE(stops(program));
    session.setModes(session.modesAtStart());
    reportStopped(session);
    ::kill(program, SIGCONT);
    EXPECT_TRUE(editsTheLineAgain(session));
}

TEST(TerminalTest, AStormOfResizesLeavesTheKeyExact) {
    TerminalSession session;
    ASSERT_TRUE(typed(session, ""));
    std::string key;
    const unsigned short widths[] = {1, 2, 3, 200, 0};
    for (int i = 0; i < 200; ++i) {
        session.resize(widths[i % 5]);
        const std::string piece =
            i % 3 == 0 ? "\xe6\x97\xa5" : std::string(1, static_cast<char>('a' + i % 26));
        session.type(piece);
        key += piece;
    }
    session.resize(80);
    session.type(" 5\r");
    EXPECT_TRUE(shows(session, onTerminal("Inserting key:val " + key + ":5\n")));
    session.type("\x04");
    EXPECT_EQ(session.finish(kPatienceToEnd).exitCode, 0);
}

// While a line is edited the terminal has no keys of its own: not its
// editing keys (IEXTEN: Ctrl-V, and on the BSDs Ctrl-O and Ctrl-Y), nor its
// signal and flow-control keys, which the editor reads itself.
TEST(TerminalTest, TheEditorsModesLeaveTheTerminalNoKeysOfItsOwn) {
    TerminalSession session;
    ASSERT_TRUE(typed(session, "a"));
    EXPECT_TRUE(rowShows(session, "key? a", 6));
    const termios editing = session.modesNow();
    EXPECT_EQ(editing.c_lflag & (IEXTEN | ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(editing.c_iflag & IXON, 0u);
    session.type(" 1\r\x04");
    EXPECT_EQ(session.finish(kPatienceToEnd).exitCode, 0);
}

TEST(TerminalTest, CtrlDOnAnEmptyLineWritesJustTheNewline) {
    // The terminal answers the line's question at once; a program slowed
    // past its own deadline for the answer (valgrind) takes it as late, and
    // may end before it comes, to find it echoed on the row.
    if (underValgrind()) {
        GTEST_SKIP() << "under valgrind, which keeps the program from its deadline";
    }
    TerminalSession session;
    EXPECT_TRUE(shows(session, onTerminal(kBanner) + "key? "));
    EXPECT_TRUE(rowShows(session, "key? ", 5));
    ASSERT_TRUE(typed(session, "\x04"));
    const ExitStatus ending = session.finish(kPatienceToEnd);
    const Screen& screen = session.screen();
    ASSERT_GT(screen.cursorRow(), 0u);
    EXPECT_EQ(screen.row(screen.cursorRow() - 1), "key? ") << screen.dump();
    EXPECT_EQ(screen.row(screen.cursorRow()), "");
    EXPECT_EQ(screen.cursorColumn(), 0u);
    EXPECT_EQ(ending.exitCode, 0);
}

struct EndingCase {
    // cppcheck-suppress unusedStructMember ; read by nameOf
    std::string name;
    std::string keys;  // typed to end the run, when no signal is sent
    int signal;        // sent to the program, and the signal it ends by
    bool dumpsCore = false;
};

std::ostream& operator<<(std::ostream& os, const EndingCase& testCase) {
    return os << testCase.name;
}

class EndingTest : public testing::TestWithParam<EndingCase> {};

TEST_P(EndingTest, LeavesTheModesAsTheyWere) {
    const EndingCase& testCase = GetParam();
    // valgrind keeps these for itself, or takes a crash signal sent by kill
    // for a crash of its own, and never passes them on.
    if (underValgrind() &&
        (testCase.dumpsCore || testCase.signal == SIGSTKFLT || testCase.signal == SIGRTMAX)) {
        GTEST_SKIP() << "valgrind keeps " << testCase.name;
    }
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers' runtime takes these itself, and the program leaves
    // them to it.
    if (testCase.signal == SIGSEGV || testCase.signal == SIGBUS || testCase.signal == SIGFPE) {
        GTEST_SKIP() << "the sanitizers take " << testCase.name;
    }
#endif
    const termios modes = unusualModes();
    TerminalOptions options;
    options.modes = &modes;
    // A crash leaves its core dump, in a folder of the test's own.
    // Where the hard limit allows one; the sanitizers' runtime leaves none.
#if defined(__SANITIZE_ADDRESS__)
    const bool dumps = false;
#else
    const bool dumps = testCase.dumpsCore && !underValgrind() && coreDumpsAllowed();
#endif
    char folder[] = "/tmp/symtab-core.XXXXXX";
    if (dumps) {
        ASSERT_NE(::mkdtemp(folder), nullptr);
        options.beforeExec = [&folder] {
            rlimit core{0, 0};
            ::getrlimit(RLIMIT_CORE, &core);
            core.rlim_cur = core.rlim_max;
            ::setrlimit(RLIMIT_CORE, &core);
            if (::chdir(folder) != 0) {
                ::_exit(126);
            }
        };
    }
    TerminalSession session(options);
    ASSERT_TRUE(typed(session, "ab"));
    EXPECT_TRUE(rowShows(session, "key? ab", 7));
    if (testCase.signal != 0) {
        ::kill(session.program(), testCase.signal);
    }
    session.type(testCase.keys);
    const ExitStatus ending = session.finish(kPatienceToEnd);
    EXPECT_EQ(ending.signal, testCase.signal);
    EXPECT_EQ(ending.exitCode, testCase.signal == 0 ? 0 : -1);
    EXPECT_TRUE(sameModes(session.modesNow(), session.modesAtStart()));
    EXPECT_TRUE(pastesBracketed(session, false));
    // A signal may have cut a drawing short: its ending cancels what it cut
    // and turns every attribute off; an ending of the run's own writes
    // neither.
    EXPECT_EQ(endsCancelled(session.written()), testCase.signal != 0)
        << testing::PrintToString(session.written());
    if (testCase.signal == 0) {
        const std::string& written = session.written();
        EXPECT_EQ(written.find('\x18'), std::string::npos);
        EXPECT_EQ(written.substr(written.size() - std::min<std::size_t>(written.size(), 10)),
                  "\r\n\x1b[?2004l");
    }
    if (dumps) {
        EXPECT_TRUE(ending.coreDumped);
        const std::string core = folder + "/core"s;
        std::remove(core.c_str());
        ::rmdir(folder);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Endings, EndingTest,
    testing::Values(
        EndingCase{"EndOfInput", "\x01\x0b\x04", 0},
        EndingCase{"CtrlBackslash", "\x1c", SIGQUIT, true}, EndingCase{"Sigquit", "", SIGQUIT},
        EndingCase{"Sigterm", "", SIGTERM}, EndingCase{"Sighup", "", SIGHUP},
        EndingCase{"Sigalrm", "", SIGALRM}, EndingCase{"Sigusr1", "", SIGUSR1},
        EndingCase{"Sigusr2", "", SIGUSR2}, EndingCase{"Sigpipe", "", SIGPIPE},
        EndingCase{"Sigxfsz", "", SIGXFSZ}, EndingCase{"Sigxcpu", "", SIGXCPU},
        EndingCase{"Sigvtalrm", "", SIGVTALRM}, EndingCase{"Sigprof", "", SIGPROF},
        EndingCase{"Sigio", "", SIGIO}, EndingCase{"Sigpwr", "", SIGPWR},
        EndingCase{"Sigstkflt", "", SIGSTKFLT}, EndingCase{"Sigrtmin", "", SIGRTMIN},
        EndingCase{"Sigrtmax", "", SIGRTMAX}, EndingCase{"Sigabrt", "", SIGABRT, true},
        EndingCase{"Sigsegv", "", SIGSEGV, true}, EndingCase{"Sigbus", "", SIGBUS, true},
        EndingCase{"Sigfpe", "", SIGFPE, true}, EndingCase{"Sigill", "", SIGILL, true},
        EndingCase{"Sigtrap", "", SIGTRAP, true}, EndingCase{"Sigsys", "", SIGSYS, true}),
    [](const testing::TestParamInfo<EndingCase>& info) { return info.param.name; });

// Waits until the terminal's modes are the editor's for writing the table,
// with the signal keys on, reading nothing meanwhile: the program then
// fills the terminal and waits in a write, in those modes.
bool waitForWriting(const TerminalSession& session) {
    const auto deadline = Clock::now() + kPatience;
    while ((session.modesNow().c_lflag & ISIG) == 0) {
        if (Clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Once output is stopped, the test reads what the terminal holds, and the
// program goes on waiting in its write: where it was not stopped, the
// program would write on to the table's end.
bool outputStops(TerminalSession& session) {
    const auto deadline = Clock::now() + kPatience;
    for (std::size_t before = 0; Clock::now() < deadline;) {
        before = session.written().size();
        session.waitForScreen([](const Screen&) { return false; }, std::chrono::milliseconds(5));
        if (session.written().size() == before && waitsInAWrite(session.program())) {
            return true;
        }
    }
    return false;
}

// A line of `count` pairs, whose table takes long to write: each pair
// writes the whole table three times.
std::string manyPairs(int count) {
    std::string line;
    for (int i = 0; i < count; ++i) {
        line += "k" + std::to_string(i) + " " + std::to_string(i) + " ";
    }
    return line;
}

// Output that Ctrl-S, or a program, stopped starts again at a signal's
// ending, so that the paste mode is turned off: a paste into the shell
// after would otherwise come with its markers. Ctrl-S is the terminal's
// key while the table is written.
TEST(TerminalTest, AnEndingAfterCtrlSTurnsBracketedPastesOff) {
    // The last: output a program stopped while a line is edited.
    for (const int signal : {SIGTERM, SIGHUP, 0}) {
        TerminalSession session;
        ASSERT_TRUE(typed(session, "ab"));
        EXPECT_TRUE(rowShows(session, "key? ab", 7));
        if (signal != 0) {
            session.type(manyPairs(200) + "\r");
            ASSERT_TRUE(waitForWriting(session));
            session.type("\x13");
            ASSERT_TRUE(outputStops(session));
        } else {
            session.stopOutput();
            // The c is read once output is stopped, and its drawing waits,
            // until the signal ends the run.
            session.type("c");
        }
        const Clock::time_point deadline = Clock::now() + kPatience;
        while (!waitsInAWrite(session.program()) && Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(waitsInAWrite(session.program()));
        const int sent = signal != 0 ? signal : SIGTERM;
        ::kill(session.program(), sent);
        const ExitStatus ending = session.finish(kPatienceToEnd);
        EXPECT_EQ(ending.signal, sent);
        EXPECT_TRUE(pastesBracketed(session, false))
            << strsignal(sent) << (signal == 0 ? " after tcflow" : "");
        EXPECT_TRUE(sameModes(session.modesNow(), session.modesAtStart()));
    }
}

// Signals just after the first, as when Ctrl-\\ follows a kill, must not end
// the run before the first has put the person's modes back.
TEST(TerminalTest, SignalsOneAfterAnotherLeaveTheModesAsTheyWere) {
    for (int run = 0; run < 30; ++run) {
        TerminalSession session;
        ASSERT_TRUE(typed(session, "ab"));
        EXPECT_TRUE(rowShows(session, "key? ab", 7));
        const pid_t program = session.program();
        ::kill(program, SIGTERM);
        ::kill(program, SIGHUP);
        session.type("\x1c");
        ::kill(program, SIGTERM);
        const ExitStatus ending = session.finish(kPatienceToEnd);
        ASSERT_NE(ending.signal, 0) << "run " << run;
        ASSERT_TRUE(sameModes(session.modesNow(), session.modesAtStart())) << "run " << run;
    }
}

class StopAtTheEndTest : public testing::TestWithParam<int> {};

// A stop that comes while the run is ending, Ctrl-D having been read, must
// not put the editor's modes back after the person's. The window is short,
// so each delay is tried many times.
TEST_P(StopAtTheEndTest, LeavesThePersonsModes) {
    if (underValgrind()) {
        GTEST_SKIP() << "under valgrind, which does not stop a program on SIGTSTP";
    }
    for (int run = 0; run < 40; ++run) {
        TerminalOptions options;
        options.asJob = true;
        // LeakSanitizer's check at the exit stops the program's threads with
        // ptrace, and a stop signal in the middle of it hangs the check; the
        // other tests look for leaks.
        options.beforeExec = [] {
            const char* given = std::getenv("ASAN_OPTIONS");
            const std::string asan = (given != nullptr ? given + ":"s : ""s) + "detect_leaks=0";
            ::setenv("ASAN_OPTIONS", asan.c_str(), 1);
        };
        TerminalSession session(options);
        ASSERT_TRUE(shows(session, onTerminal(kBanner) + "key? "));
        ASSERT_TRUE(typed(session, "\x04"));
        const pid_t program = session.program();
        // Ctrl-D has been read once the prompt's line is ended; a stop before
        // that would leave Ctrl-D to the person's modes, where it is no key.
        ASSERT_TRUE(session.waitFor("\r\n", kPatience))
            << "run " << run << ": " << testing::PrintToString(session.written());
        ::usleep(static_cast<useconds_t>(GetParam()));
        ::kill(program, SIGTSTP);
        // Stopped, or ended already: a zombie until the session collects it.
        const auto settled = [program] {
            std::ifstream stat("/proc/" + std::to_string(program) + "/stat");
            std::string line;
            std::getline(stat, line);
            const std::size_t close = line.rfind(')');
            return close == std::string::npos || close + 2 >= line.size() ||
                   line[close + 2] == 'T' || line[close + 2] == 'Z';
        };
        const auto deadline = Clock::now() + kPatience;
        while (!settled() && Clock::now() < deadline) {
            session.waitForScreen([](const Screen&) { return false; },
                                  std::chrono::milliseconds(1));
        }
        ::kill(program, SIGCONT);
        const ExitStatus ending = session.finish(kPatienceToEnd);
        ASSERT_EQ(ending.exitCode, 0) << "run " << run;
        ASSERT_TRUE(sameModes(session.modesNow(), session.modesAtStart())) << "run " << run;
    }
}

INSTANTIATE_TEST_SUITE_P(Delays, StopAtTheEndTest,
                         testing::Values(0, 10, 20, 30, 40, 50, 60, 80, 100, 150, 200, 300),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "Microseconds";
                         });

// No colours are written, so NO_COLOR changes no byte: the same keys, each
// taken before the next, write the same with it and without it.
TEST(TerminalTest, NoColorChangesNothing) {
    const auto run = [](bool noColor) {
        TerminalOptions options;
        if (noColor) {
            options.beforeExec = [] { ::setenv("NO_COLOR", "1", 1); };
        }
        TerminalSession session(options);
        EXPECT_TRUE(typed(session, "alpha 1\r"));
        EXPECT_TRUE(shows(session, "alpha:1,"));
        EXPECT_TRUE(rowShows(session, "key? ", 5));
        // The line editor's own drawing of the empty line comes after the
        // prompt; keys typed before it would be drawn with it.
        EXPECT_TRUE(session.waitForScreen(
            [&session](const Screen&) {
                std::string written = session.written();
                for (std::size_t at; (at = written.find("\x1b[6n")) != std::string::npos;) {
                    written.erase(at, 4);
                }
                return written.find("look great!\r\nkey? \rkey? \x1b[K") != std::string::npos;
            },
            kPatience));
        // One key at a time, each drawn before the next: keys read together
        // are drawn once.
        const struct {
            const char* key;
            std::string row;
            std::size_t cursor;
        } steps[] = {{"a", "key? alpha 1", 6},
                     {"l", "key? alpha 1", 7},
                     {"p", "key? alpha 1", 8},
                     {"h", "key? alpha 1", 9},
                     {"a", withHint("key? alpha 1", "holds 1"), 10},
                     {"\x01", withHint("key? alpha", "holds 1"), 5},
                     {"X", "key? Xalpha", 6},
                     {"\x05", "key? Xalpha", 11},
                     {"\x1b[200~ph\x1b[201~", "key? Xalphaph", 13},
                     {"\x12", "key? (reverse-i-search)`': Xalphaph", 35},
                     {"a", "key? (reverse-i-search)`a': alpha 1", 32},
                     {"\x07", "key? Xalphaph", 13},
                     {"\x15", "key? ", 5}};
        for (const auto& step : steps) {
            session.type(step.key);
            EXPECT_TRUE(rowShows(session, step.row, step.cursor)) << step.key;
        }
        session.type("\x04");
        EXPECT_EQ(session.finish(kPatienceToEnd).exitCode, 0);
        // From the second line on, and without the questions where the
        // cursor is: the first line's keys may meet the answers in either
        // order, and where a question falls among the drawing's bytes is
        // the terminal's timing.
        std::string written = session.written();
        written.erase(0, std::min(written.find("look great!"), written.size()));
        for (std::size_t at; (at = written.find("\x1b[6n")) != std::string::npos;) {
            written.erase(at, 4);
        }
        return written;
    };
    const std::string plain = run(false);
    EXPECT_EQ(run(true), plain);
    // The attributes are written with it as without: the suggestion's and
    // the hint's dim, and the paste's standout.
    EXPECT_NE(plain.find("a\x1b[2mlpha 1\x1b[m"), std::string::npos)
        << testing::PrintToString(plain);
    EXPECT_NE(plain.find("a\x1b[2m 1\x1b[60Cholds 1\x1b[m"), std::string::npos)
        << testing::PrintToString(plain);
    EXPECT_NE(plain.find("\x1b[7mph\x1b[m"), std::string::npos) << testing::PrintToString(plain);
}

TEST(TerminalTest, AnyTermButDumbGetsTheEditorWithoutAMessage) {
    TerminalOptions options;
    options.beforeExec = [] { ::setenv("TERM", "no-such-terminal", 1); };
    TerminalSession session(options);
    ASSERT_TRUE(typed(session, "x 1\r"));
    EXPECT_TRUE(shows(session, onTerminal("Inserting key:val x:1\n")));
    // After only the mode that brackets pastes.
    EXPECT_EQ(session.written().find(onTerminal(kBanner)), std::string("\x1b[?2004h").size());
}

// Under nohup, or when the shell's hang-up signal comes late, the program
// sees the terminal go away as a failed read.
TEST(TerminalTest, ATerminalThatGoesAwayIsAReadError) {
    std::FILE* errors = std::tmpfile();
    ASSERT_NE(errors, nullptr);
    const int errorFd = ::fileno(errors);
    TerminalOptions options;
    options.beforeExec = [errorFd] {
        std::signal(SIGHUP, SIG_IGN);
        ::dup2(errorFd, STDERR_FILENO);
    };
    TerminalSession session(options);
    // On a second line: the first line's questions to the terminal, and the
    // drawing their answers may bring, are over, so that nothing is left to
    // write when the terminal goes away and the read is what fails.
    ASSERT_TRUE(typed(session, "x 1\r"));
    EXPECT_TRUE(shows(session, "Inserting key:val x:1"));
    ASSERT_TRUE(typed(session, "ab"));
    EXPECT_TRUE(rowShows(session, "key? ab", 7));
    session.hangUp();
    const ExitStatus ending = session.finish(kPatienceToEnd);
    char message[200] = {};
    EXPECT_GE(::pread(errorFd, message, sizeof message - 1, 0), 0);
    std::fclose(errors);
    EXPECT_STREQ(message, "symtab: read error: Input/output error\n");
    EXPECT_EQ(ending.exitCode, 1);
}

TEST(TerminalTest, AnErrorAfterAPromptStartsOnAFreshLine) {
    const int directory = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(directory, 0);
    TerminalOptions options;
    options.beforeExec = [directory] { ::dup2(directory, STDIN_FILENO); };
    TerminalSession session(options);
    ::close(directory);
    const ExitStatus ending = session.finish(kPatienceToEnd);
    EXPECT_EQ(session.written(),
              onTerminal(kBanner + "key? \nsymtab: read error: Is a directory\n"));
    EXPECT_EQ(ending.exitCode, 1);
}

// Input from elsewhere that ends ends the prompt's line too, when the
// output is a terminal, so that the shell's prompt starts on a line of its
// own.
TEST(TerminalTest, TheEndOfInputFromAFileEndsThePromptsLine) {
    TerminalOptions options;
    options.beforeExec = [] {
        const int empty = ::open("/dev/null", O_RDONLY);
        ::dup2(empty, STDIN_FILENO);
    };
    TerminalSession session(options);
    const ExitStatus ending = session.finish(kPatienceToEnd);
    EXPECT_EQ(session.written(), onTerminal(kBanner + "key? \n"));
    EXPECT_EQ(ending.exitCode, 0);
}

// The row the cursor stands on, with the cursor in it, and the one above it.
testing::AssertionResult rowsShow(TerminalSession& session, const std::string& above,
                                  const std::string& text, std::size_t cursor) {
    const auto shown = [&](const Screen& screen) {
        const std::size_t row = screen.cursorRow();
        return row > 0 && screen.row(row - 1) == above && screen.row(row) == text &&
               screen.cursorColumn() == cursor;
    };
    if (session.waitForScreen(shown, kPatience)) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "waited for " << testing::PrintToString(above) << " above "
           << testing::PrintToString(text) << " with the cursor at " << cursor
           << "; the cursor is at " << session.screen().cursorColumn() << " and the screen shows\n"
           << session.screen().dump();
}

TEST(TerminalTest, APastedLineIsShownWholeBeforeItsNewline) {
    TerminalSession session;
    ASSERT_TRUE(typed(session, "pasted-key-0123456789 5\r"));
    EXPECT_TRUE(shows(session, "Inserting key:val pasted-key-0123456789:5"));
    const Screen& screen = session.screen();
    bool found = false;
    for (std::size_t row = 0; row + 1 < screen.rows(); ++row) {
        if (screen.row(row) == "key? pasted-key-0123456789 5") {
            found = screen.row(row + 1) == "value ? Inserting key:val pasted-key-0123456789:5";
        }
    }
    EXPECT_TRUE(found) << screen.dump();
}

struct BlankCase {
    // cppcheck-suppress unusedStructMember ; read by the name printer
    std::string name;
    std::string line;   // entered at each prompt
    std::string shown;  // what its row then shows after "key? "
};

std::ostream& operator<<(std::ostream& os, const BlankCase& testCase) {
    return os << testCase.name;
}

class BlankLineTest : public testing::TestWithParam<BlankCase> {};

// A line without a word answers no prompt: the same prompt comes again on
// the next row, for the key and for the value.
TEST_P(BlankLineTest, PromptsAgainOnTheNextRow) {
    const BlankCase& testCase = GetParam();
    TerminalSession session;
    EXPECT_TRUE(rowShows(session, "key? ", 5));
    ASSERT_TRUE(typed(session, testCase.line));
    EXPECT_TRUE(rowsShow(session, "key? " + testCase.shown, "key? ", 5));
    session.type("k \x16\t\r");
    EXPECT_TRUE(rowsShow(session, "key? k ^I", "value ? ", 8));
    session.type(testCase.line);
    EXPECT_TRUE(rowsShow(session, "value ? " + testCase.shown, "value ? ", 8));
    session.type("4\r");
    EXPECT_TRUE(shows(session, "Inserting key:val k:4"));
}

INSTANTIATE_TEST_SUITE_P(Lines, BlankLineTest,
                         testing::Values(BlankCase{"Empty", "\r", ""},
                                         BlankCase{"SpacesAndTabs", " \x16\t \r", " ^I "}),
                         [](const testing::TestParamInfo<BlankCase>& info) {
                             return info.param.name;
                         });

struct ResizeCase {
    // cppcheck-suppress unusedStructMember ; read by the name printer
    std::string name;
    // cppcheck-suppress unusedStructMember ; read through GetParam
    bool blockedAtStart;  // SIGWINCH blocked when the program starts
};

std::ostream& operator<<(std::ostream& os, const ResizeCase& testCase) {
    return os << testCase.name;
}

class ResizeTest : public testing::TestWithParam<ResizeCase> {};

// The terminal here cuts rows when it narrows: the row is drawn again for the
// new width, and the whole line again when it widens.
TEST_P(ResizeTest, TheRowIsDrawnAgainForTheNewWidth) {
    TerminalOptions options;
    if (GetParam().blockedAtStart) {
        options.beforeExec = [] {
            sigset_t resize;
            sigemptyset(&resize);
            sigaddset(&resize, SIGWINCH);
            sigprocmask(SIG_BLOCK, &resize, nullptr);
        };
    }
    TerminalSession session(options);
    const std::string line = "abcdefghijklmnopqrstuvwxyz0123";
    ASSERT_TRUE(typed(session, line));
    EXPECT_TRUE(rowShows(session, "key? " + line, 35));
    session.resize(20);
    EXPECT_TRUE(rowShows(session, "<" + line.substr(22), 9));
    session.resize(80);
    EXPECT_TRUE(rowShows(session, "key? " + line, 35));
    session.type("\x01");
    session.resize(20);
    EXPECT_TRUE(rowShows(session, "key? " + line.substr(0, 13) + ">", 5));
    session.resize(80);
    session.type("\x05 1\r");
    EXPECT_TRUE(shows(session, "Inserting key:val " + line + ":1"));
}

// On the window's last row, at a terminal that cuts rows: narrowing and
// widening again redraw that row alone, and every row above stays.
TEST(TerminalTest, AResizeOnTheLastRowLeavesTheRowsAboveAlone) {
    TerminalSession session;
    for (int pair = 0; pair < 5; ++pair) {
        ASSERT_TRUE(typed(session, "p" + std::to_string(pair) + " 1\r"));
        EXPECT_TRUE(shows(session, "Inserting key:val p" + std::to_string(pair) + ":1"));
    }
    const std::string key = "qwertyuiop" + std::string(60, 'q');
    session.type(key);
    EXPECT_TRUE(rowShows(session, "key? " + key, 75));
    ASSERT_EQ(session.screen().cursorRow(), 23u) << session.screen().dump();
    std::vector<std::string> above;
    for (std::size_t row = 0; row < 23; ++row) {
        above.push_back(session.screen().row(row));
    }
    session.resize(30);
    EXPECT_TRUE(rowShows(session, "<" + key.substr(57), 14));
    session.type("\x01");
    EXPECT_TRUE(rowShows(session, "key? " + key.substr(0, 23) + ">", 5));
    session.resize(80);
    EXPECT_TRUE(rowShows(session, "key? " + key, 5));
    for (std::size_t row = 0; row < 23; ++row) {
        EXPECT_EQ(session.screen().row(row), above[row].substr(0, 30)) << "row " << row;
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, ResizeTest,
                         testing::Values(ResizeCase{"Delivered", false},
                                         ResizeCase{"BlockedAtStart", true}),
                         [](const testing::TestParamInfo<ResizeCase>& info) {
                             return info.param.name;
                         });

struct NoEditorCase {
    // cppcheck-suppress unusedStructMember ; read by the name printer
    std::string name;
    const char* term;  // null: unset
    bool outputToFile;
};

std::ostream& operator<<(std::ostream& os, const NoEditorCase& testCase) {
    return os << testCase.name;
}

class NoEditorTest : public testing::TestWithParam<NoEditorCase> {};

// Without a terminal that can show the editor's drawing, the terminal keeps
// the person's modes and its own line editing, which echoes what is typed.
TEST_P(NoEditorTest, TheTerminalKeepsItsModesAndItsEcho) {
    const NoEditorCase& testCase = GetParam();
    std::FILE* output = std::tmpfile();
    ASSERT_NE(output, nullptr);
    const int outputFd = ::fileno(output);
    TerminalOptions options;
    options.beforeExec = [&testCase, outputFd] {
        if (testCase.term == nullptr) {
            ::unsetenv("TERM");
        } else {
            ::setenv("TERM", testCase.term, 1);
        }
        if (testCase.outputToFile) {
            ::dup2(outputFd, STDOUT_FILENO);
        }
    };
    TerminalSession session(options);
    if (!testCase.outputToFile) {
        // Typed before the prompt, the terminal's echo would come first.
        EXPECT_TRUE(shows(session, "key? "));
    }
    session.type("x 1\r");
    const std::string transcript = kBanner + cycle(inserted("x", "1"), "x:1, ", "x:1, ") + "key? ";
    if (testCase.outputToFile) {
        // The program has read the pair once its answer is in the file.
        const auto deadline = Clock::now() + kPatience;
        std::string written;
        while (written.size() < transcript.size() && Clock::now() < deadline) {
            char buffer[4096];
            const ssize_t n = ::pread(outputFd, buffer, sizeof buffer, 0);
            written.assign(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
            ::usleep(1000);
        }
        EXPECT_EQ(written, transcript);
        EXPECT_TRUE(rowsShow(session, "x 1", "", 0));
    } else {
        // The terminal's echo comes between the program's prompt and its answer.
        EXPECT_TRUE(shows(session, "great!\r\nkey? "));
        const Screen& screen = session.screen();
        EXPECT_EQ(screen.row(3), "key? x 1") << screen.dump();
        EXPECT_EQ(screen.row(4), "value ? Inserting key:val x:1");
        EXPECT_TRUE(rowShows(session, "key? ", 5));
    }
    EXPECT_TRUE(sameModes(session.modesNow(), session.modesAtStart()));
    session.type("\x04");
    EXPECT_EQ(session.finish(kPatienceToEnd).exitCode, 0);
    EXPECT_TRUE(sameModes(session.modesNow(), session.modesAtStart()));
    std::fclose(output);
}

INSTANTIATE_TEST_SUITE_P(Terminals, NoEditorTest,
                         testing::Values(NoEditorCase{"TermDumb", "dumb", false},
                                         NoEditorCase{"TermEmpty", "", false},
                                         NoEditorCase{"TermUnset", nullptr, false},
                                         NoEditorCase{"OutputToAFile", "xterm", true}),
                         [](const testing::TestParamInfo<NoEditorCase>& info) {
                             return info.param.name;
                         });

}  // namespace

namespace {

struct AttributesCase {
    // cppcheck-suppress unusedStructMember ; read by the name printer
    std::string name;
    std::string term;
    // The cells of "key? alpha" with " 1" suggested and "holds 1" beside it,
    // of a paste of "ph" after it, and of a search's match of "a".
    std::string hinted;
    std::string pasted;
    std::string matched;
};

std::ostream& operator<<(std::ostream& os, const AttributesCase& testCase) {
    return os << testCase.name;
}

class AttributesTest : public testing::TestWithParam<AttributesCase> {};

std::string attributesOfTheRow(const TerminalSession& session) {
    std::string shown = session.screen().attributes(session.screen().cursorRow());
    shown.erase(shown.find_last_not_of(' ') + 1);
    return shown;
}

// What a person sees at each TERM: the suggestion and the hint in dim, a
// paste in standout until the next key, a search's match in standout, each
// where the terminal has the attribute, and nothing of them once the line is
// left.
TEST_P(AttributesTest, ShowWhereTheTerminalHasThem) {
    const AttributesCase& testCase = GetParam();
    TerminalOptions options;
    options.beforeExec = [&testCase] { ::setenv("TERM", testCase.term.c_str(), 1); };
    TerminalSession session(options);
    ASSERT_TRUE(typed(session, "alpha 1\r"));
    EXPECT_TRUE(shows(session, "alpha:1,"));
    session.type("alpha");
    const bool dim = !testCase.hinted.empty();
    EXPECT_TRUE(rowShows(session, dim ? withHint("key? alpha 1", "holds 1") : "key? alpha", 10));
    EXPECT_EQ(attributesOfTheRow(session), testCase.hinted);
    session.type("\x1b[200~ph\x1b[201~");
    EXPECT_TRUE(rowShows(session, "key? alphaph", 12));
    EXPECT_EQ(attributesOfTheRow(session), testCase.pasted);
    session.type("\x02");
    EXPECT_TRUE(rowShows(session, "key? alphaph", 11));
    EXPECT_EQ(attributesOfTheRow(session), "");
    session.type("\x05\x7f\x7f");
    EXPECT_TRUE(rowShows(session, dim ? withHint("key? alpha 1", "holds 1") : "key? alpha", 10));
    session.type("\x03");
    EXPECT_TRUE(rowShows(session, "key? ", 5));
    EXPECT_EQ(session.screen().row(session.screen().cursorRow() - 1), "key? alpha^C");
    session.type(
        "\x12"
        "a");
    EXPECT_TRUE(rowShows(session, "key? (reverse-i-search)`a': alpha 1", 32));
    EXPECT_EQ(attributesOfTheRow(session), testCase.matched);
    session.type("\r");
    EXPECT_TRUE(shows(session, "Overwrote key alpha with value new value = 1"));
    // Entered while a hint shows, the row keeps what was typed alone.
    session.type("beta x");
    EXPECT_TRUE(
        rowShows(session, dim ? withHint("key? beta x", "stored as 0") : "key? beta x", 11));
    session.type("\r");
    EXPECT_TRUE(shows(session, "Inserting key:val beta:0"));
    const Screen& screen = session.screen();
    bool entered = false;
    for (std::size_t row = 0; row < screen.rows(); ++row) {
        entered = entered || screen.row(row) == "key? beta x";
    }
    EXPECT_TRUE(entered) << screen.dump();
    for (std::size_t row = 0; row < screen.rows(); ++row) {
        EXPECT_EQ(screen.attributes(row).find_first_not_of(' '), std::string::npos)
            << "row " << row << " of\n"
            << screen.dump();
    }
    session.type("\x04");
    EXPECT_EQ(session.finish(kPatienceToEnd).exitCode, 0);
}

const std::string kHintedCells = std::string(10, ' ') + "dd" + std::string(60, ' ') + "ddddddd";

INSTANTIATE_TEST_SUITE_P(
    Terms, AttributesTest,
    testing::Values(AttributesCase{"Xterm", "xterm", kHintedCells, std::string(10, ' ') + "ss",
                                   std::string(32, ' ') + "s"},
                    AttributesCase{"Vt100", "vt100", "", std::string(10, ' ') + "ss",
                                   std::string(32, ' ') + "s"},
                    AttributesCase{"Vt102", "vt102", "", std::string(10, ' ') + "ss",
                                   std::string(32, ' ') + "s"},
                    AttributesCase{"Vt52", "vt52", "", "", ""}),
    [](const testing::TestParamInfo<AttributesCase>& info) { return info.param.name; });

}  // namespace

namespace {

// Ctrl-\\ quits the run with the row as typed, as Ctrl-C and Enter leave it.
TEST(TerminalTest, CtrlBackslashLeavesTheRowAsTyped) {
    TerminalOptions options;
    options.beforeExec = [] {
        const rlimit none{0, 0};
        ::setrlimit(RLIMIT_CORE, &none);
    };
    TerminalSession session(options);
    ASSERT_TRUE(typed(session, "alpha 1\r"));
    EXPECT_TRUE(shows(session, "alpha:1,"));
    session.type("alpha");
    EXPECT_TRUE(rowShows(session, withHint("key? alpha 1", "holds 1"), 10));
    session.type("\x1c");
    EXPECT_EQ(session.finish(kPatienceToEnd).signal, SIGQUIT);
    EXPECT_EQ(session.screen().row(3 + 5), "key? alpha") << session.screen().dump();
}

}  // namespace
