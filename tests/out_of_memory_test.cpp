#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>

#include "child_process.h"
#include "expected_output.h"
#include "terminal_session.h"

namespace {

// Whether the compiler built the program, as these tests, with
// AddressSanitizer: g++ says so with a macro, clang with a feature.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

constexpr rlim_t kKiB = 1024;
constexpr rlim_t kMiB = 1024 * kKiB;

// Runs the program with its address space limited to `limit` bytes, as
// `ulimit -v` does.
Outcome runWithin(rlim_t limit, const std::string& input, int stdinFd = -1) {
    ChildProcess child(stdinFd, -1, [limit] {
        const rlimit bound{limit, limit};
        ::setrlimit(RLIMIT_AS, &bound);
    });
    child.send(input);
    return child.finish(patience(std::chrono::seconds(60)));
}

// The smallest limit, to 64 KiB, under which the program runs to the end of an
// empty input. Below it the dynamic loader fails before the program starts.
rlim_t findStartingLimit() {
    rlim_t fails = 0;
    rlim_t runs = 1024 * kMiB;
    while (runs - fails > 64 * kKiB) {
        const rlim_t middle = fails + (runs - fails) / 2;
        const Outcome outcome = runWithin(middle, "");
        (outcome.exitCode == 0 && outcome.out == kBanner + "key? " ? runs : fails) = middle;
    }
    return runs;
}

// Found once before the suite, in the folder the tests run in; found again
// by a test run on its own.
constexpr char kStartingLimitFile[] = "starting-limit";

rlim_t startingLimit() {
    std::ifstream saved(kStartingLimitFile);
    rlim_t limit = 0;
    if (saved >> limit && limit > 0) {
        return limit;
    }
    return findStartingLimit();
}

TEST(StartingLimitTest, IsFoundForTheSuite) {
    if (kSanitized) {
        GTEST_SKIP() << "the sanitizers' shadow memory cannot live under an address-space limit";
    }
    const rlim_t limit = findStartingLimit();
    ASSERT_GT(limit, 64 * kKiB);
    const std::string partial = kStartingLimitFile + std::string(".new");
    {
        std::ofstream out(partial);
        out << limit << "\n";
        ASSERT_TRUE(out.good());
    }
    ASSERT_EQ(std::rename(partial.c_str(), kStartingLimitFile), 0);
}

class OutOfMemoryTest : public testing::Test {
protected:
    void SetUp() override {
        if (kSanitized) {
            GTEST_SKIP()
                << "the sanitizers' shadow memory cannot live under an address-space limit";
        }
    }

    // Runs `input` under `runs` limits, from the starting one up to `span`
    // above it. Each run must end either as a run with enough memory does, or
    // with status 1, exactly the out-of-memory line, and an exact prefix of
    // that output. Both kinds must be seen, the largest limit being enough.
    static void expectCleanEndUnderEveryLimit(const std::string& input, rlim_t span, int runs) {
        const Outcome whole = runSymtab(input);
        ASSERT_EQ(whole.exitCode, 0);
        const rlim_t start = startingLimit();
        int outOfMemory = 0;
        Outcome outcome;
        for (int run = 0; run < runs; ++run) {
            const rlim_t limit = start + span * static_cast<rlim_t>(run) / (runs - 1);
            outcome = runWithin(limit, input);
            const std::string at = "under a limit of " + std::to_string(limit / kKiB) + " KiB";
            ASSERT_EQ(outcome.signal, 0) << at;
            ASSERT_FALSE(outcome.timedOut) << at;
            if (outcome.exitCode == 0) {
                ASSERT_EQ(outcome.err, "") << at;
                ASSERT_TRUE(outcome.out == whole.out) << at << ": the output differs";
                continue;
            }
            ++outOfMemory;
            ASSERT_EQ(outcome.exitCode, 1) << at;
            ASSERT_EQ(outcome.err, "symtab: out of memory\n") << at;
            ASSERT_TRUE(outcome.out == whole.out.substr(0, outcome.out.size()))
                << at << ": the output is not a prefix of the whole";
        }
        EXPECT_GT(outOfMemory, 0) << "no limit was too small";
        EXPECT_EQ(outcome.exitCode, 0) << "the largest limit was too small";
    }
};

TEST_F(OutOfMemoryTest, AHugeKeyInsertedAndOverwrittenEndsCleanlyUnderAnyLimit) {
    const std::string key(1 * kMiB, 'K');
    expectCleanEndUnderEveryLimit(key + " 1\n" + key + " 2\n", 12 * kMiB, 64);
}

TEST_F(OutOfMemoryTest, ThousandsOfPairsEndCleanlyUnderAnyLimit) {
    std::string input;
    for (int i = 0; i < 2000; ++i) {
        input += "k" + std::to_string(i) + " " + std::to_string(i) + "\n";
    }
    expectCleanEndUnderEveryLimit(input, 512 * kKiB, 33);
}

// At a terminal, as on pipes: the key pasted is stored whole, or the run ends
// with the message and status 1 and the person's modes back; never a signal,
// never a shorter key.
TEST_F(OutOfMemoryTest, AKeyPastedAtATerminalIsStoredWholeOrTheRunEndsCleanly) {
    const std::string key(64 * kKiB, 'K');
    // Runs a session under `limit` that types `keys` once the editor reads
    // them, then ends the input.
    const auto session = [](rlim_t limit, const std::string& keys, std::string& screen,
                            bool& modesKept) {
        TerminalOptions options;
        options.beforeExec = [limit] {
            const rlimit bound{limit, limit};
            ::setrlimit(RLIMIT_AS, &bound);
        };
        TerminalSession terminal(options);
        if (terminal.waitForLineEditing(patience(std::chrono::seconds(30)))) {
            terminal.type(keys + "\x04");
        }
        const ExitStatus ending = terminal.finish(patience(std::chrono::seconds(60)));
        screen = terminal.written();
        modesKept = sameModes(terminal.modesNow(), terminal.modesAtStart());
        return ending;
    };
    std::string screen;
    bool modesKept = false;
    rlim_t fails = 0;
    rlim_t runs = 1024 * kMiB;
    while (runs - fails > 64 * kKiB) {
        const rlim_t middle = fails + (runs - fails) / 2;
        (session(middle, "", screen, modesKept).exitCode == 0 ? runs : fails) = middle;
    }
    const std::string stored = "Inserting key:val " + key + ":1\r\n";
    int outOfMemory = 0;
    constexpr int kRuns = 40;
    ExitStatus ending;
    for (int run = 0; run < kRuns; ++run) {
        const rlim_t limit = runs + 2 * kMiB * static_cast<rlim_t>(run) / (kRuns - 1);
        const std::string at = "under a limit of " + std::to_string(limit / kKiB) + " KiB";
        ending = session(limit, key + " 1\r", screen, modesKept);
        ASSERT_EQ(ending.signal, 0) << at;
        ASSERT_FALSE(ending.timedOut) << at;
        ASSERT_TRUE(modesKept) << at;
        if (ending.exitCode == 0) {
            ASSERT_NE(screen.find(stored), std::string::npos) << at << ": the key is not whole";
            continue;
        }
        ++outOfMemory;
        ASSERT_EQ(ending.exitCode, 1) << at << " " << testing::PrintToString(screen);
        // Keys still arriving after the run has ended meet the person's own
        // modes, which echo them; the program writes nothing after the message.
        const std::string message = "symtab: out of memory\r\n";
        const std::size_t end = screen.rfind(message);
        ASSERT_NE(end, std::string::npos) << at << ": no message";
        const std::size_t mode = screen.rfind("\x1b[?2004", end);
        ASSERT_TRUE(mode != std::string::npos && screen[mode + 7] == 'l')
            << at << ": pastes still bracketed at the message";
        ASSERT_EQ(screen.find_first_not_of("K 1\r\n^D", end + message.size()), std::string::npos)
            << at << ": the program wrote after the message";
    }
    EXPECT_GT(outOfMemory, 0) << "no limit was too small";
    EXPECT_EQ(ending.exitCode, 0) << "the largest limit was too small";
}

// Out of memory at a terminal with standard error a pipe that nobody reads:
// the message cannot be written, but the person's modes come back first and
// the run still ends with status 1, not by SIGPIPE.
TEST_F(OutOfMemoryTest, AnErrorThatCannotBeWrittenStillGivesTheTerminalBack) {
    const std::string key(1 * kMiB, 'K');
    const rlim_t start = startingLimit();
    int outOfMemory = 0;
    for (rlim_t limit = start; limit < start + 8 * kMiB; limit += kMiB) {
        int unread[2] = {-1, -1};
        ASSERT_EQ(::pipe(unread), 0);
        ::close(unread[0]);
        TerminalOptions options;
        options.beforeExec = [limit, &unread] {
            // As a shell starts it: SIGPIPE by default, which these tests ignore.
            std::signal(SIGPIPE, SIG_DFL);
            ::dup2(unread[1], STDERR_FILENO);
            const rlimit bound{limit, limit};
            ::setrlimit(RLIMIT_AS, &bound);
        };
        TerminalSession terminal(options);
        ::close(unread[1]);
        const std::string at = "under a limit of " + std::to_string(limit / kKiB) + " KiB";
        // The limit the program starts under was found on pipes; at a
        // terminal it may need a little more, and under the smallest limits
        // end before it takes the terminal, whose modes it then never set.
        if (!terminal.waitForLineEditing(patience(std::chrono::seconds(30)))) {
            ASSERT_FALSE(terminal.finish(patience(std::chrono::seconds(60))).timedOut) << at;
            ASSERT_TRUE(sameModes(terminal.modesNow(), terminal.modesAtStart())) << at;
            continue;
        }
        terminal.type(key + " 1\r\x04");
        const ExitStatus ending = terminal.finish(patience(std::chrono::seconds(60)));
        ASSERT_EQ(ending.signal, 0) << at;
        ASSERT_TRUE(sameModes(terminal.modesNow(), terminal.modesAtStart())) << at;
        if (ending.exitCode == 1) {
            ++outOfMemory;
        } else {
            ASSERT_EQ(ending.exitCode, 0) << at;
        }
    }
    EXPECT_GT(outOfMemory, 0) << "no limit was too small";
}

// A word without end must be reported as what it is: the input is readable.
TEST_F(OutOfMemoryTest, EndlessWordIsOutOfMemoryNotAReadError) {
    const int zeros = ::open("/dev/zero", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(zeros, 0);
    const Outcome outcome = runWithin(startingLimit() + 32 * kMiB, "", zeros);
    ::close(zeros);
    EXPECT_EQ(outcome.out, kBanner + "key? ");
    EXPECT_EQ(outcome.err, "symtab: out of memory\n");
    EXPECT_EQ(outcome.exitCode, 1);
}

}  // namespace
