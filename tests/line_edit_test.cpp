#include "line_edit.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

// Keys one after another, as the editor gives them.
struct Keys {
    LineEdit edit{true};

    template <typename Action>
    Keys& press(Action action) {
        edit.beginKey();
        action(edit);
        return *this;
    }
    Keys& type(const std::string& text) {
        return press([&text](LineEdit& e) { e.insert(text); });
    }
};

TEST(LineEditTest, AYankThatWouldPassTheLimitIsRefusedAndTheLineStays) {
    Keys keys;
    keys.type(std::string(LineEdit::yankLimit / 2 + 1, 'a'));
    keys.press([](LineEdit& e) { e.killToStart(); });
    bool yanked = false;
    keys.press([&yanked](LineEdit& e) { yanked = e.yank(); });
    EXPECT_TRUE(yanked);
    keys.press([&yanked](LineEdit& e) { yanked = e.yank(); });
    EXPECT_FALSE(yanked);
    EXPECT_EQ(keys.edit.line().size(), LineEdit::yankLimit / 2 + 1);
}

// A few keys repeated cannot make the line, the kill buffer or the undo
// steps grow past their bounds.
TEST(LineEditTest, RepeatedKillsAndYanksStayBounded) {
    Keys keys;
    keys.type("a");
    for (int round = 0; round < 40; ++round) {
        keys.press([](LineEdit& e) { e.killSpacedWordBefore(); });
        keys.press([](LineEdit& e) { e.yank(); });
        keys.press([](LineEdit& e) { e.yank(); });
    }
    EXPECT_LE(keys.edit.line().size(), LineEdit::yankLimit);
    EXPECT_LE(keys.edit.killBufferSize(), LineEdit::yankLimit);
}

// A step holds what its edit changed, not the line: typing at the start of
// a long line keeps every step, and each undoes.
TEST(LineEditTest, UndoStepsHoldWhatTheirEditsChanged) {
    Keys keys;
    const std::string pasted(1 << 20, 'p');
    keys.type(pasted);
    for (int step = 0; step < 50; ++step) {
        keys.press([](LineEdit& e) { e.home(); });
        keys.type("x");
    }
    EXPECT_EQ(keys.edit.undoSteps(), 51u);
    EXPECT_LT(keys.edit.undoBytes(), std::size_t{64} << 10);
    for (int step = 49; step >= 0; --step) {
        ASSERT_TRUE(keys.edit.undo());
        ASSERT_EQ(keys.edit.line(), std::string(static_cast<std::size_t>(step), 'x') + pasted);
    }
}

// Edits that each take away much of the line keep only as many steps as
// fit within twice the line and a little more, besides the newest.
TEST(LineEditTest, UndoKeepsItsStepsWithinAMultipleOfTheLine) {
    Keys keys;
    const std::string pasted(1 << 20, 'p');
    keys.type(pasted);
    for (int round = 0; round < 20; ++round) {
        keys.press([](LineEdit& e) { e.home(); });
        keys.press([](LineEdit& e) { e.killToEnd(); });
        keys.press([](LineEdit& e) { e.yank(); });
    }
    const std::size_t size = keys.edit.line().size();
    EXPECT_LE(keys.edit.undoBytes(), 2 * size + LineEdit::undoSlack + size);
    EXPECT_GE(keys.edit.undoSteps(), 2u);
    EXPECT_LT(keys.edit.undoSteps(), 10u);
    // What is kept still undoes, newest first.
    ASSERT_TRUE(keys.edit.undo());
    EXPECT_EQ(keys.edit.line(), "");
    ASSERT_TRUE(keys.edit.undo());
    EXPECT_EQ(keys.edit.line(), pasted);
}

// Typing before a mark puts the cursor after the mark, and the next key's
// text goes there: the run's one step spans the mark, and undoing it leaves
// the mark as it was.
TEST(LineEditTest, UndoTakesBackARunOfTypingOverTheMarkItSteppedPast) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
    Keys keys;
    const std::string mark = "\xcc\x81";
    keys.type(mark);
    keys.press([](LineEdit& e) { e.home(); });
    keys.type("a");
    keys.type("b");
    EXPECT_EQ(keys.edit.line(), "a" + mark + "b");
    EXPECT_EQ(keys.edit.undoSteps(), 2u);
    ASSERT_TRUE(keys.edit.undo());
    EXPECT_EQ(keys.edit.line(), mark);
    EXPECT_EQ(keys.edit.cursor(), 0u);
    ASSERT_TRUE(keys.edit.undo());
    EXPECT_EQ(keys.edit.line(), "");
}

TEST(LineEditTest, APasteOfAnySizeIsKeptWholeAsOneStep) {
    Keys keys;
    const std::string pasted(LineEdit::yankLimit + 1, 'p');
    keys.type(pasted.substr(0, 4096));
    keys.type(pasted.substr(4096));
    EXPECT_EQ(keys.edit.line(), pasted);
    EXPECT_EQ(keys.edit.undoSteps(), 1u);
    ASSERT_TRUE(keys.edit.undo());
    EXPECT_EQ(keys.edit.line(), "");
}

TEST(LineEditTest, TheKillBufferOutlivesTheLine) {
    Keys keys;
    keys.type("ab");
    keys.press([](LineEdit& e) { e.killToStart(); });
    keys.edit.reset();
    keys.press([](LineEdit& e) { e.yank(); });
    EXPECT_EQ(keys.edit.line(), "ab");
    EXPECT_EQ(keys.edit.undoSteps(), 1u);
}

}  // namespace
