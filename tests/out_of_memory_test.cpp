#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "child_process.h"
#include "expected_output.h"

namespace {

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
    return child.finish(std::chrono::seconds(20));
}

// The smallest limit, to 64 KiB, under which the program runs to the end of an
// empty input. Below it the dynamic loader fails before the program starts.
rlim_t startingLimit() {
    rlim_t fails = 0;
    rlim_t runs = 1024 * kMiB;
    while (runs - fails > 64 * kKiB) {
        const rlim_t middle = fails + (runs - fails) / 2;
        const Outcome outcome = runWithin(middle, "");
        (outcome.exitCode == 0 && outcome.out == kBanner + "key? " ? runs : fails) = middle;
    }
    return runs;
}

class OutOfMemoryTest : public testing::Test {
protected:
    void SetUp() override {
#ifdef SYMTAB_SANITIZE
        GTEST_SKIP() << "the sanitizers' shadow memory cannot live under an address-space limit";
#endif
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
