#include "line_buffer.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>

namespace {

// Standard output captured, counting how often it is flushed.
class CountingBuffer : public std::stringbuf {
public:
    int flushes = 0;

protected:
    int sync() override {
        ++flushes;
        return std::stringbuf::sync();
    }
};

class LineBufferTest : public testing::Test {
protected:
    void SetUp() override { savedBuffer = std::cout.rdbuf(&captured); }
    void TearDown() override { std::cout.rdbuf(savedBuffer); }

    CountingBuffer captured;
    std::streambuf* savedBuffer = nullptr;
    LineBuffer line;
};

// Pieces of every length around the fixed-size copies, and far more of them
// than the buffer holds, must come out exactly as they went in, flushed once.
TEST_F(LineBufferTest, KeepsEveryPieceInOrderAndFlushesOnceAtTheEnd) {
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
        line.appendDecimal(round - 150);
        expected += std::to_string(round - 150);
    }
    EXPECT_EQ(captured.flushes, 0);
    line.endLine();
    EXPECT_EQ(captured.str(), expected + "\n");
    EXPECT_EQ(captured.flushes, 1);
}

TEST_F(LineBufferTest, PiecesLongerThanTheBufferComeOutWhole) {
    const std::string longPiece(200000, 'k');
    line.append("a:1, ");
    line.append(longPiece);
    line.append(":2, ");
    line.appendDecimal(INT32_MIN);
    line.endLine();
    line.append("next");
    line.endLine();
    EXPECT_EQ(captured.str(), "a:1, " + longPiece + ":2, -2147483648\nnext\n");
    EXPECT_EQ(captured.flushes, 2);
}

// A piece that would not fit sends out what the buffer holds first; at
// every fill level near the end, what comes out must be exactly what went in.
TEST_F(LineBufferTest, APieceAtTheEndOfAFullBufferComesOutExactly) {
    const std::string pieces[] = {"", "twelve bytes", "seventeen bytes.."};
    const std::string lowest = std::to_string(INT32_MIN);
    for (std::size_t fill = LineBuffer::capacity - 12; fill <= LineBuffer::capacity; ++fill) {
        const std::string filler(fill, 'f');
        for (const std::string& piece : pieces) {
            // The number before the piece, then after it.
            for (const bool numberFirst : {true, false}) {
                captured.str("");
                line.append(filler);
                std::string expected = filler;
                for (const bool number : {numberFirst, !numberFirst}) {
                    if (number) {
                        line.appendDecimal(INT32_MIN);
                    } else {
                        line.append(piece);
                    }
                    expected += number ? lowest : piece;
                }
                line.endLine();
                expected += '\n';
                ASSERT_EQ(captured.str(), expected)
                    << "filled to " << fill << ", then " << piece.size() << " bytes";
            }
        }
    }
}

}  // namespace
