#include "screen.h"

#include <gtest/gtest.h>
#include <wchar.h>

#include <clocale>
#include <string>

namespace {

struct WidthCase {
    // cppcheck-suppress unusedStructMember ; read by the name printer
    std::string name;
    std::string character;  // written after an "x"
    char32_t codePoint;
};

std::ostream& operator<<(std::ostream& os, const WidthCase& testCase) {
    return os << testCase.name;
}

class WidthTest : public testing::TestWithParam<WidthCase> {};

// The tests of the screen take widths from the terminal emulator and the
// program takes them from the C library: for the characters the tests use,
// both must agree. (They do not for a few, such as U+1F9D1, U+1FAE0 and
// U+16FE4, which no test uses.)
TEST_P(WidthTest, TheEmulatorAndTheCLibraryAgree) {
    const WidthCase& testCase = GetParam();
    std::setlocale(LC_CTYPE, "C.UTF-8");
    Screen screen(1, 20);
    screen.feed("x" + testCase.character);
    const int width = ::wcwidth(static_cast<wchar_t>(testCase.codePoint));
    ASSERT_GE(width, 0);
    EXPECT_EQ(screen.cursorColumn(), 1u + static_cast<unsigned>(width));
    EXPECT_EQ(screen.row(0), "x" + testCase.character);
}

INSTANTIATE_TEST_SUITE_P(Characters, WidthTest,
                         testing::Values(WidthCase{"Ascii", "a", U'a'},
                                         WidthCase{"Latin", "\xc3\xa9", U'\u00e9'},
                                         WidthCase{"CombiningAcute", "\xcc\x81", U'\u0301'},
                                         WidthCase{"Cjk", "\xe6\x97\xa5", U'\u65e5'},
                                         WidthCase{"CjkOther", "\xe6\x9c\xac", U'\u672c'},
                                         WidthCase{"Emoji", "\xf0\x9f\x98\x80", U'\U0001f600'}),
                         [](const testing::TestParamInfo<WidthCase>& info) {
                             return info.param.name;
                         });

TEST(ScreenTest, ACellErasedReadsAsNothingAndASpaceWrittenAsASpace) {
    Screen screen(2, 10);
    screen.feed("abc \x1b[K\r\nxyz\r\x1b[K");
    EXPECT_EQ(screen.row(0), "abc ");
    EXPECT_EQ(screen.row(1), "");
    EXPECT_EQ(screen.cursorRow(), 1u);
    EXPECT_EQ(screen.cursorColumn(), 0u);
}

// As tmux does; libvterm would crash on it. A character cut across writes
// is taken whole, and the screen goes on as ever once it widens.
TEST(ScreenTest, ACharacterWiderThanARowOfOneColumnIsNotShown) {
    Screen screen(3, 1);
    screen.feed("\xe6\x97");
    screen.feed("\xa5\r\na\r\n\xf0\x9f\x98\x80\xc3\xa9");
    EXPECT_EQ(screen.row(0), "");
    EXPECT_EQ(screen.row(1), "a");
    EXPECT_EQ(screen.row(2), "\xc3\xa9");
    screen.resize(3, 4);
    screen.feed("\r\xe6\x97\xa5");
    EXPECT_EQ(screen.row(2), "\xe6\x97\xa5");
}

TEST(ScreenTest, AnswersACursorPositionReportOnce) {
    Screen screen(3, 10);
    screen.feed("\r\nab\x1b[6n");
    EXPECT_EQ(screen.takeAnswers(), "\x1b[2;3R");
    EXPECT_EQ(screen.takeAnswers(), "");
}

}  // namespace
