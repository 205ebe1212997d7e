#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>

#include "checked_output.h"

namespace {

class StandardOutputTest : public testing::Test {
protected:
    void SetUp() override { savedBuffer = std::cout.rdbuf(captured.rdbuf()); }
    void TearDown() override { std::cout.rdbuf(savedBuffer); }

    std::ostringstream captured;
    std::streambuf* savedBuffer = nullptr;
    StandardOutput output;
};

TEST_F(StandardOutputTest, ElsewhereEveryByteIsWrittenAsItIs) {
    const std::string bytes("a\x01\x1b[7m\x7f\0\t\n\xff", 11);
    output.writeAndFlush(bytes);
    EXPECT_EQ(captured.str(), bytes);
}

TEST_F(StandardOutputTest, AtATerminalControlBytesAreShownInCaretNotation) {
    output.setTerminals(true, true);
    output.writeAndFlush(std::string("a\x01\x1b[7m\x7f\0\t\xff\n", 11));
    EXPECT_EQ(captured.str(), std::string("a^A^[[7m^?^@^I\xff\n"));
}

// The row a redraw starts from: what the screen shows since the last newline,
// as shown, and only its tail when it is long.
TEST_F(StandardOutputTest, KnowsWhatTheCurrentRowShows) {
    output.setTerminals(true, false);
    output.writeAndFlush("a:1, \nkey? ");
    EXPECT_EQ(output.currentRow(), "key? ");
    output.writeAndFlush("value ? \x01");
    EXPECT_EQ(output.currentRow(), "key? value ? ^A");
    output.writeAsIs("\r\x1b[K");
    EXPECT_EQ(output.currentRow(), "key? value ? ^A");
    output.writeAndFlush(std::string(1000, 'k') + "end");
    EXPECT_EQ(output.currentRow(), std::string(253, 'k') + "end");
    output.writeAndFlush("\n");
    EXPECT_EQ(output.currentRow(), "");
}

struct FreshLineCase {
    bool outputIsTerminal;
    bool errorIsTerminal;
    const char* written;
    bool freshLine;
};

TEST(FreshLineTest, AnErrorOnTheSameTerminalStartsOnALineOfItsOwn) {
    const FreshLineCase cases[] = {
        {true, true, "key? ", true},    {true, true, "x:1, \n", false},
        {true, false, "key? ", false},  {false, true, "key? ", false},
        {false, false, "key? ", false}, {true, true, "", false},
    };
    std::ostringstream captured;
    std::streambuf* const savedBuffer = std::cout.rdbuf(captured.rdbuf());
    for (const FreshLineCase& testCase : cases) {
        StandardOutput output;
        output.setTerminals(testCase.outputIsTerminal, testCase.errorIsTerminal);
        output.writeAndFlush(testCase.written);
        EXPECT_EQ(output.needsFreshLine(), testCase.freshLine)
            << "output " << testCase.outputIsTerminal << ", errors " << testCase.errorIsTerminal
            << ", after " << testing::PrintToString(testCase.written);
    }
    std::cout.rdbuf(savedBuffer);
}

}  // namespace
