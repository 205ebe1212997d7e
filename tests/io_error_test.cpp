#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>

#include "child_process.h"
#include "expected_output.h"

namespace {

constexpr std::chrono::seconds kPatience(20);

TEST(IoErrorTest, WriteErrorEndsTheRunWithStatusOne) {
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    ChildProcess child(-1, full);
    ::close(full);
    child.send("x 1\ny 2\n");
    const Outcome outcome = child.finish(kPatience);
    EXPECT_EQ(outcome.err, "symtab: write error: No space left on device\n");
    EXPECT_EQ(outcome.exitCode, 1);
}

// Everything up to the failed write arrives, and nothing after it: the output
// is an exact prefix of the whole, even when a line is cut in the middle.
TEST(IoErrorTest, WriteErrorInTheMiddleOfARunStopsThere) {
    const std::string input = "x 1\ny 2\nz 3\n";
    const Outcome whole = runSymtab(input);
    ASSERT_EQ(whole.exitCode, 0);
    constexpr rlim_t kLimit = 300;
    ASSERT_GT(whole.out.size(), kLimit);

    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    ChildProcess child(-1, ::fileno(file), [] {
        // Beyond the limit a write fails with EFBIG instead of killing the program.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{kLimit, kLimit};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    child.send(input);
    const Outcome outcome = child.finish(kPatience);

    std::string written(whole.out.size(), '\0');
    const ssize_t length = ::pread(::fileno(file), written.data(), written.size(), 0);
    std::fclose(file);
    ASSERT_GE(length, 0);
    written.resize(static_cast<std::size_t>(length));
    EXPECT_EQ(written, whole.out.substr(0, kLimit));
    EXPECT_EQ(outcome.err, "symtab: write error: File too large\n");
    EXPECT_EQ(outcome.exitCode, 1);
}

TEST(IoErrorTest, ReadErrorEndsTheRunWithStatusOne) {
    const int directory = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(directory, 0);
    ChildProcess child(directory);
    ::close(directory);
    const Outcome outcome = child.finish(kPatience);
    EXPECT_EQ(outcome.out, kBanner + "key? ");
    EXPECT_EQ(outcome.err, "symtab: read error: Is a directory\n");
    EXPECT_EQ(outcome.exitCode, 1);
}

}  // namespace
