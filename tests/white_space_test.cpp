#include "white_space.h"

#include <gtest/gtest.h>

#include <locale>

namespace {

// Lines typed at a terminal split into words at the bytes where the standard
// stream, which splits the lines of pipes, does: its classic locale's table.
TEST(WhiteSpaceTest, IsTheClassicLocalesSpaceForEveryByte) {
    const std::locale classic = std::locale::classic();
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        EXPECT_EQ(isWordSpace(c), std::isspace(c, classic)) << "byte " << byte;
    }
}

}  // namespace
