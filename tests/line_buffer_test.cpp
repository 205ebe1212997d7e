#include "line_buffer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Pieces of every length around the fixed-size copies, and enough of them to
// make the buffer grow several times, must come out exactly as they went in.
TEST(LineBufferTest, KeepsEveryPieceInOrder) {
    LineBuffer line;
    std::string expected;
    for (int round = 0; round < 300; ++round) {
        for (std::size_t length = 0; length <= 40; ++length) {
            std::string piece;
            for (std::size_t i = 0; i < length; ++i) {
                piece += static_cast<char>('a' + (round + length + i) % 26);
            }
            line.append(piece);
            expected += piece;
        }
    }
    EXPECT_EQ(line.text(), expected);
}

TEST(LineBufferTest, ClearStartsANewLine) {
    LineBuffer line;
    line.append(std::string(10000, 'x'));
    line.clear();
    EXPECT_EQ(line.text(), "");
    line.append("key:1, ");
    EXPECT_EQ(line.text(), "key:1, ");
}

}  // namespace
