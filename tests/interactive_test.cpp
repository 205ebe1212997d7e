#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "child_process.h"
#include "expected_output.h"

namespace {

// Long enough for a program starting under valgrind on a loaded machine,
// short enough that a prompt that was never flushed fails the test in tens of
// seconds instead of hanging the suite.
const std::chrono::milliseconds kPatience = patience(std::chrono::seconds(30));

TEST(InteractiveTest, EveryPromptArrivesBeforeTheProgramWaits) {
    ChildProcess child;
    const std::string greeting = kBanner + "key? ";
    ASSERT_EQ(child.receive(greeting, kPatience), greeting);

    child.send("x\n");
    ASSERT_EQ(child.receive("value ? ", kPatience), "value ? ");

    child.send("1\n");
    const std::string firstPair =
        "Inserting key:val x:1\n"
        "x:1, \n"
        "testLinks() printing forward, then backward: x:1, \n"
        "testLinks(): Next and Prev links look great!\n"
        "key? ";
    ASSERT_EQ(child.receive(firstPair, kPatience), firstPair);

    child.send("x 2\n");
    const std::string secondPair =
        "value ? Overwrote key x with value new value = 2\n"
        "x:2, \n"
        "testLinks() printing forward, then backward: x:2, \n"
        "testLinks(): Next and Prev links look great!\n"
        "key? ";
    ASSERT_EQ(child.receive(secondPair, kPatience), secondPair);

    const Outcome outcome = child.finish(kPatience);
    EXPECT_EQ(outcome.out, greeting + "value ? " + firstPair + secondPair);
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.exitCode, 0);
}

}  // namespace
