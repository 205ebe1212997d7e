#include "gap_buffer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// Whatever the edits and wherever the gap stands, the buffer holds what a
// plain string given the same edits holds, read a byte at a time or as views
// of any part.
TEST(GapBufferTest, HoldsWhatAPlainStringHolds) {
    std::mt19937 random(20261221);
    for (int round = 0; round < 200; ++round) {
        GapBuffer buffer;
        std::string plain;
        for (int edit = 0; edit < 200; ++edit) {
            const std::size_t from = random() % (plain.size() + 1);
            const std::size_t to = from + random() % (plain.size() - from + 1) % 4;
            std::string with(random() % 3 == 0 ? random() % 300 : random() % 4,
                             static_cast<char>('a' + edit % 26));
            buffer.replace({from, to}, with);
            plain.replace(from, to - from, with);
            ASSERT_EQ(buffer.size(), plain.size());
            const std::size_t at = random() % (plain.size() + 1);
            const std::size_t end = at + random() % (plain.size() - at + 1);
            ASSERT_EQ(buffer.view({at, end}), std::string_view(plain).substr(at, end - at));
            if (at < plain.size()) {
                ASSERT_EQ(buffer.at(at), plain[at]);
            }
        }
        ASSERT_EQ(buffer.view({0, buffer.size()}), plain);
        ASSERT_EQ(buffer.release(), plain);
        ASSERT_TRUE(buffer.empty());
    }
}

// Typing in the middle of a long line moves nothing but the gap's own
// bytes: a view of the whole line, which moves the gap to one end, shows it.
TEST(GapBufferTest, TypingInTheMiddleKeepsTheLine) {
    GapBuffer buffer;
    buffer.assign(std::string(1 << 20, 'p'));
    const std::size_t middle = 1 << 19;
    for (std::size_t typed = 0; typed < 5000; ++typed) {
        buffer.replace({middle + typed, middle + typed}, "x");
    }
    std::string expected(1 << 20, 'p');
    expected.insert(middle, std::string(5000, 'x'));
    EXPECT_EQ(buffer.view({0, buffer.size()}), expected);
}

}  // namespace
