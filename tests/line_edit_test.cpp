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
    keys.type(std::string(LineEdit::lineLimit / 2 + 1, 'a'));
    keys.press([](LineEdit& e) { e.killToStart(); });
    bool yanked = false;
    keys.press([&yanked](LineEdit& e) { yanked = e.yank(); });
    EXPECT_TRUE(yanked);
    keys.press([&yanked](LineEdit& e) { yanked = e.yank(); });
    EXPECT_FALSE(yanked);
    EXPECT_EQ(keys.edit.line().size(), LineEdit::lineLimit / 2 + 1);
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
    EXPECT_LE(keys.edit.line().size(), LineEdit::lineLimit);
    // The kill buffer, yanked into an empty line, fits within the limit.
    keys.edit.reset();
    bool yanked = false;
    keys.press([&yanked](LineEdit& e) { yanked = e.yank(); });
    EXPECT_TRUE(yanked);
}

// A change holds what its edit changed, not the line: typing at the start of
// a long line keeps every change within the budget, and each undoes.
TEST(LineEditTest, UndoKeepsWhatEachEditChanged) {
    Keys keys;
    const std::string pasted(1 << 20, 'p');
    keys.type(pasted);
    for (int step = 0; step < 50; ++step) {
        keys.press([](LineEdit& e) { e.home(); });
        keys.type("x");
    }
    for (int left = 49; left >= 0; --left) {
        ASSERT_TRUE(keys.edit.undo());
        ASSERT_EQ(keys.edit.line(), std::string(static_cast<std::size_t>(left), 'x') + pasted);
    }
    ASSERT_TRUE(keys.edit.undo());
    EXPECT_EQ(keys.edit.line(), "");
    EXPECT_FALSE(keys.edit.undo());
}

// Edits that each take away much of the line keep only as many changes as
// fit within twice the line and a little more, besides the newest.
TEST(LineEditTest, UndoKeepsItsChangesWithinAMultipleOfTheLine) {
    Keys keys;
    const std::string pasted(1 << 20, 'p');
    keys.type(pasted);
    for (int round = 0; round < 20; ++round) {
        keys.press([](LineEdit& e) { e.home(); });
        keys.press([](LineEdit& e) { e.killToEnd(); });
        keys.press([](LineEdit& e) { e.yank(); });
    }
    // What is kept still undoes, newest first: the yank and the kill that
    // each hold the line, and a few more at most.
    ASSERT_TRUE(keys.edit.undo());
    EXPECT_EQ(keys.edit.line(), "");
    ASSERT_TRUE(keys.edit.undo());
    EXPECT_EQ(keys.edit.line(), pasted);
    int more = 0;
    while (keys.edit.undo()) {
        ++more;
    }
    EXPECT_LT(more, 8);
}

// Typing before a mark puts the cursor after the mark, and the next key's
// text goes there: the run's one change spans the mark, and undoing it
// leaves the mark as it was.
TEST(LineEditTest, UndoTakesBackARunOfTypingOverTheMarkItSteppedPast) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
    Keys keys;
    const std::string mark = "\xcc\x81";
    keys.type(mark);
    keys.press([](LineEdit& e) { e.home(); });
    keys.type("a");
    keys.type("b");
    EXPECT_EQ(keys.edit.line(), "a" + mark + "b");
    ASSERT_TRUE(keys.edit.undo());
    EXPECT_EQ(keys.edit.line(), mark);
    EXPECT_EQ(keys.edit.cursor(), 0u);
    ASSERT_TRUE(keys.edit.undo());
    EXPECT_EQ(keys.edit.line(), "");
    EXPECT_FALSE(keys.edit.undo());
}

TEST(LineEditTest, APasteOfAnySizeIsKeptWholeAsOneChange) {
    Keys keys;
    const std::string pasted(LineEdit::lineLimit + 1, 'p');
    keys.type(pasted.substr(0, 4096));
    keys.type(pasted.substr(4096));
    EXPECT_EQ(keys.edit.line(), pasted);
    ASSERT_TRUE(keys.edit.undo());
    EXPECT_EQ(keys.edit.line(), "");
    EXPECT_FALSE(keys.edit.undo());
}

TEST(LineEditTest, TheKillBufferOutlivesTheLine) {
    Keys keys;
    keys.type("ab");
    keys.press([](LineEdit& e) { e.killToStart(); });
    keys.edit.reset();
    keys.press([](LineEdit& e) { e.yank(); });
    EXPECT_EQ(keys.edit.line(), "ab");
    ASSERT_TRUE(keys.edit.undo());
    EXPECT_EQ(keys.edit.line(), "");
    EXPECT_FALSE(keys.edit.undo());
}

}  // namespace

namespace {

// A paste's span is where it put its text, over all its pieces, while it is
// the last key taken, and empty after any other.
TEST(LineEditTest, APastesSpanLastsUntilTheNextKey) {
    LineEdit edit(true);
    edit.beginKey();
    edit.insert("ab");
    EXPECT_EQ(edit.pasted().to, edit.pasted().from);
    edit.beginKey();
    edit.moveTo(1);
    edit.beginKey();
    edit.paste("xy", true);
    edit.beginKey();
    edit.paste("z", false);
    EXPECT_EQ(edit.line(), "axyzb");
    EXPECT_EQ(edit.pasted().from, 1u);
    EXPECT_EQ(edit.pasted().to, 4u);
    edit.beginKey();
    edit.right();
    EXPECT_EQ(edit.pasted().to, edit.pasted().from);
}

TEST(LineEditTest, FirstWordEndIsWhereAltFWouldStop) {
    const struct {
        const char* text;
        std::size_t end;
    } cases[] = {{"", 0},      {"abc", 3}, {" abc def", 4},           {"-- x", 4},
                 {"pie 1", 3}, {"  ", 2},  {"\xc3\xa9t\xc3\xa9 x", 5}};
    for (const auto& c : cases) {
        EXPECT_EQ(LineEdit::firstWordEnd(c.text), c.end) << c.text;
    }
}

}  // namespace
