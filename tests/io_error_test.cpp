#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "child_process.h"

namespace {

constexpr std::chrono::seconds kPatience(20);

TEST(IoErrorTest, WriteErrorEndsTheRunWithStatusOne) {
    for (const char* input : {"", "x 1\ny 2\n"}) {
        const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
        ASSERT_GE(full, 0);
        ChildProcess child(-1, full);
        ::close(full);
        child.send(input);
        const Outcome outcome = child.finish(kPatience);
        EXPECT_EQ(outcome.err, "symtab: write error: No space left on device\n")
            << "input: " << input;
        EXPECT_EQ(outcome.exitCode, 1) << "input: " << input;
    }
}

TEST(IoErrorTest, ReadErrorEndsTheRunWithStatusOne) {
    const int directory = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(directory, 0);
    ChildProcess child(directory);
    ::close(directory);
    const Outcome outcome = child.finish(kPatience);
    EXPECT_EQ(outcome.out,
              "Symbol Table\n"
              "Instructions:\n"
              "To insert: Enter a key string and then an integer value.\n"
              "key? ");
    EXPECT_EQ(outcome.err, "symtab: read error: Is a directory\n");
    EXPECT_EQ(outcome.exitCode, 1);
}

}  // namespace
