/*
 * Swaps a string stream's buffer into std::cout, writes through StandardOutput, and compares the
 * bytes captured with those expected. setTerminals says whether output and errors are terminals
 * and whether text is UTF-8, and the tests that use it call it before their first write. Besides
 * the bytes, the tests look at the row remembered since the last newline and at whether an error
 * needs a fresh line.
 */
#include "standard_output.h"

#include <gtest/gtest.h>

#include <clocale>
#include <iostream>
#include <ostream>
#include <sstream>
#include <string>

namespace {

class StandardOutputTest : public testing::Test {
protected:
    // TearDown has to put the old buffer back before captured is destroyed, as std::cout outlives
    // the fixture.
    void SetUp() override { savedBuffer = std::cout.rdbuf(captured.rdbuf()); }
    void TearDown() override { std::cout.rdbuf(savedBuffer); }

    std::ostringstream captured;
    std::streambuf* savedBuffer = nullptr;
    StandardOutput output;
};

TEST_F(StandardOutputTest, ElsewhereEveryByteIsWrittenAsItIs) {
    // The length is given because the text holds a NUL: from a plain literal the string would end
    // after 7 bytes.
    const std::string bytes("a\x01\x1b[7m\x7f\0\t\n\xff", 11);
    output.writeAndFlush(bytes);
    EXPECT_EQ(captured.str(), bytes);
}

struct ShownCase {
    // cppcheck-suppress unusedStructMember ; read by nameOf
    std::string name;
    bool utf8;
    std::string text;
    std::string shown;
};

std::ostream& operator<<(std::ostream& os, const ShownCase& testCase) {
    return os << testCase.name;
}

// Takes WithParamInterface, not TestWithParam, which would bring in testing::Test a second time.
class ShownTest : public StandardOutputTest, public testing::WithParamInterface<ShownCase> {};

// At a terminal, what a key could hold that commands the terminal is shown
// visibly, as the line editor shows it; printable text is written as it is.
TEST_P(ShownTest, AtATerminalTextFromKeysIsShownVisibly) {
    const ShownCase& testCase = GetParam();
    std::setlocale(LC_CTYPE, "C.UTF-8");
    output.setTerminals(true, true, testCase.utf8);
    output.writeAndFlush(testCase.text);
    EXPECT_EQ(captured.str(), testCase.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Rule, ShownTest,
    testing::Values(ShownCase{"ControlBytesInCaretNotation", true,
                              std::string("a\x01\x1b[7m\x7f\0\t\n", 10), "a^A^[[7m^?^@^I\n"},
                    ShownCase{"Csi", true,
                              "A\xc2\x9b"
                              "2J",
                              "A\\u009b2J"},
                    ShownCase{"OscAndSt", true,
                              "\xc2\x9d"
                              "0;pwned\xc2\x9c",
                              "\\u009d0;pwned\\u009c"},
                    ShownCase{"RawC1Bytes", true,
                              "\x9b"
                              "2J\x9d",
                              "\\x9b2J\\x9d"},
                    ShownCase{"InvalidAndTruncated", true,
                              "a\xff"
                              "b\xc3",
                              "a\\xffb\\xc3"},
                    ShownCase{"PrintableUtf8AsItIs", true,
                              "cl\xc3\xa9 \xe6\x97\xa5 \xf0\x9f\x98\x80",
                              "cl\xc3\xa9 \xe6\x97\xa5 \xf0\x9f\x98\x80"},
                    ShownCase{"UnassignedVisibly", true, "\xf0\x9f\xbf\xbe", "\\U0001fffe"},
                    ShownCase{"DirectionControlsVisibly", true,
                              "ab\xe2\x80\xae"
                              "dc\xe2\x81\xa9\xe2\x80\x8f",
                              "ab\\u202edc\\u2069\xe2\x80\x8f"},
                    ShownCase{"ByteByByteC1IsAControl", false,
                              "\x9b"
                              "2J",
                              "\\x9b2J"},
                    ShownCase{"ByteByByteUtf8IsNotDecoded", false, "\xc2\x9b", "\\xc2\\x9b"}),
    [](const testing::TestParamInfo<ShownCase>& info) { return info.param.name; });

// The row a redraw starts from: what the screen shows since the last newline,
// as shown, and only its tail when it is long.
TEST_F(StandardOutputTest, KnowsWhatTheCurrentRowShows) {
    output.setTerminals(true, false, true);
    output.writeAndFlush("a:1, \nkey? ");
    EXPECT_EQ(output.currentRow(), "key? ");
    output.writeAndFlush("value ? \x01");
    EXPECT_EQ(output.currentRow(), "key? value ? ^A");
    // writeAsIs leaves the remembered row alone, even when its bytes erase the row on the screen.
    output.writeAsIs("\r\x1b[K");
    EXPECT_EQ(output.currentRow(), "key? value ? ^A");
    // The tail kept is 256 bytes: 253 of the k's and the 3 of "end".
    output.writeAndFlush(std::string(1000, 'k') + "end");
    EXPECT_EQ(output.currentRow(), std::string(253, 'k') + "end");
    output.writeAndFlush("\n");
    EXPECT_EQ(output.currentRow(), "");
    // Written in parts that together pass the tail's room: the newest part.
    output.writeAndFlush(std::string(200, 'a'));
    // 200 and 100 together pass 256, so the a's go whole; the row does not keep its last 256
    // bytes.
    output.writeAndFlush(std::string(100, 'b'));
    EXPECT_EQ(output.currentRow(), std::string(100, 'b'));
}

struct FreshLineCase {
    bool outputIsTerminal;
    bool errorIsTerminal;
    const char* written;
    bool freshLine;
};

TEST(FreshLineTest, AnErrorOnTheSameTerminalStartsOnALineOfItsOwn) {
    // A fresh line is due when both streams are terminals and the row has text not yet ended by a
    // newline.
    const FreshLineCase cases[] = {
        {true, true, "key? ", true},    {true, true, "x:1, \n", false},
        {true, false, "key? ", false},  {false, true, "key? ", false},
        {false, false, "key? ", false}, {true, true, "", false},
    };
    std::ostringstream captured;
    std::streambuf* const savedBuffer = std::cout.rdbuf(captured.rdbuf());
    for (const FreshLineCase& testCase : cases) {
        // A new object for each case, so that no row is carried over from the one before.
        StandardOutput output;
        output.setTerminals(testCase.outputIsTerminal, testCase.errorIsTerminal, true);
        output.writeAndFlush(testCase.written);
        // EXPECT, not ASSERT: a return from here would leave std::cout pointing at a destroyed
        // buffer.
        EXPECT_EQ(output.needsFreshLine(), testCase.freshLine)
            << "output " << testCase.outputIsTerminal << ", errors " << testCase.errorIsTerminal
            << ", after " << testing::PrintToString(testCase.written);
    }
    std::cout.rdbuf(savedBuffer);
}

}  // namespace
