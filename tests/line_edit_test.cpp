#include "line_edit.h"

#include <gtest/gtest.h>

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

TEST(LineEditTest, UndoKeepsItsStepsWithinAMultipleOfTheLine) {
    Keys keys;
    const std::string pasted(1 << 20, 'p');
    keys.type(pasted);
    for (int step = 0; step < 50; ++step) {
        keys.press([](LineEdit& e) { e.home(); });
        keys.type("x");
    }
    // Every step holds the whole line; only as many as fit are kept.
    EXPECT_LE(keys.edit.undoSteps() * pasted.size(),
              2 * keys.edit.line().size() + LineEdit::undoSlack + keys.edit.line().size());
    EXPECT_GE(keys.edit.undoSteps(), 2u);
    // What is kept still undoes, newest first.
    ASSERT_TRUE(keys.edit.undo());
    EXPECT_EQ(keys.edit.line(), std::string(49, 'x') + pasted);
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
