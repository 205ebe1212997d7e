#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "terminal_expect.h"
#include "terminal_session.h"

namespace {

struct ListingCase {
    // cppcheck-suppress unusedStructMember ; read by the name printer
    std::string name;
    unsigned short columns;
    std::vector<std::string> rows;  // the listing's
};

std::ostream& operator<<(std::ostream& os, const ListingCase& testCase) {
    return os << testCase.name;
}

class TabListingTest : public testing::TestWithParam<ListingCase> {};

// Tab completes a key the table holds; where the keys that match go on
// alike no further, a second Tab lists them below the line and draws the
// line again below the listing, which the keys then go on editing.
TEST_P(TabListingTest, ListsTheKeysAndDrawsTheLineAgainBelow) {
    const ListingCase& testCase = GetParam();
    TerminalSession session;
    ASSERT_TRUE(typed(session, "apple 1\rapricot 2\ravocado 3\r"));
    ASSERT_TRUE(shows(session, "avocado:3, apricot:2, apple:1,"));
    ASSERT_TRUE(rowShows(session, "key? ", 5));
    session.resize(testCase.columns);
    session.type("a\t\t");
    std::vector<std::string> expected = {"key? a"};
    expected.insert(expected.end(), testCase.rows.begin(), testCase.rows.end());
    // Below the listing the line's suggestion shows again.
    expected.push_back("key? avocado 3");
    const auto listed = [&](const Screen& screen) {
        const std::size_t bottom = screen.cursorRow();
        if (bottom + 1 < expected.size() || screen.cursorColumn() != 6) {
            return false;
        }
        for (std::size_t i = 0; i < expected.size(); ++i) {
            if (screen.rowAsSeen(bottom + 1 - expected.size() + i) != expected[i]) {
                return false;
            }
        }
        return true;
    };
    EXPECT_TRUE(session.waitForScreen(listed, kPatience)) << session.screen().dump();
    session.type("v\t5\r");
    EXPECT_TRUE(shows(session, "Overwrote key avocado with value new value = 5"));
}

INSTANTIATE_TEST_SUITE_P(
    Widths, TabListingTest,
    testing::Values(ListingCase{"Eighty", 80, {"apple    apricot  avocado"}},
                    ListingCase{"Twenty", 20, {"apple    avocado", "apricot"}}),
    [](const testing::TestParamInfo<ListingCase>& info) { return info.param.name; });

// A unique key completes with a space after it at the line's end, and the
// value follows; a pasted Tab is text, and completes nothing.
TEST(TerminalCompletionTest, AUniqueKeyThenItsValue) {
    TerminalSession session;
    ASSERT_TRUE(typed(session, "alpha 1\r"));
    ASSERT_TRUE(shows(session, "alpha:1,"));
    session.type("al\t");
    // The history's line goes on after it.
    EXPECT_TRUE(rowShows(session, "key? alpha 1", 11));
    session.type("2\r");
    EXPECT_TRUE(shows(session, "Overwrote key alpha with value new value = 2"));
    session.type("\x1b[200~al\t\x1b[201~");
    EXPECT_TRUE(rowShows(session, "key? al^I", 9));
}

// The screen's rows from the cursor's up, the cursor's last.
std::vector<std::string> rowsUpTo(const Screen& screen, std::size_t count) {
    std::vector<std::string> rows;
    const std::size_t bottom = screen.cursorRow();
    for (std::size_t row = bottom + 1 - std::min(count, bottom + 1); row <= bottom; ++row) {
        rows.push_back(screen.rowAsSeen(row));
    }
    return rows;
}

// At 20 columns, keys alike for 26 letters are each listed whole over the
// rows they take, and the question whole over its rows, each row ended
// short of the last column.
TEST(TerminalCompletionTest, AtTwentyColumnsLongKeysAndTheQuestionAreWrapped) {
    TerminalSession session;
    ASSERT_TRUE(typed(session, "abcdefghijklmnopqrstuvwxyz1 1 abcdefghijklmnopqrstuvwxyz2 2\r"));
    ASSERT_TRUE(shows(session, "abcdefghijklmnopqrstuvwxyz2:2, abcdefghijklmnopqrstuvwxyz1:1,"));
    ASSERT_TRUE(rowShows(session, "key? ", 5));
    session.resize(20);
    session.type("a\t\t\t");
    const std::vector<std::string> listed = {"abcdefghijklmnopqrs", "tuvwxyz1",
                                             "abcdefghijklmnopqrs", "tuvwxyz2", "<stuvwxyz"};
    EXPECT_TRUE(session.waitForScreen(
        [&](const Screen& screen) { return rowsUpTo(screen, 5) == listed; }, kPatience))
        << session.screen().dump();
    std::string pairs;
    for (int i = 0; i < 125; ++i) {
        pairs += "key" + std::to_string(1000 + i) + " " + std::to_string(i) + " ";
    }
    session.type("\x15" + pairs + "\r");
    ASSERT_TRUE(shows(session, "key1124:124,"));
    session.type("k\t\t\t");
    const std::vector<std::string> asked = {"key? key1", "Display all 125 pos",
                                            "sibilities? (y or n", ")"};
    EXPECT_TRUE(session.waitForScreen(
        [&](const Screen& screen) { return rowsUpTo(screen, 4) == asked; }, kPatience))
        << session.screen().dump();
    session.type("n");
    // The line of pairs goes on after it, as much of it as the row holds.
    EXPECT_TRUE(rowShows(session, "key? key1000 0 key1", 9));
}

// At "value ? " a value stands, and Tab completes no key there: it rings
// the bell and leaves the word.
TEST(TerminalCompletionTest, NoKeyCompletesAtTheValuesPrompt) {
    TerminalSession session;
    ASSERT_TRUE(typed(session, "alpha 1\r"));
    ASSERT_TRUE(shows(session, "alpha:1,"));
    session.type("beta\r");
    ASSERT_TRUE(rowShows(session, "value ? ", 8));
    session.type("al\t");
    EXPECT_TRUE(rowShows(session, withHint("value ? alpha 1", "stored as 0"), 10));
    session.type("\t-\r");
    EXPECT_TRUE(shows(session, "Inserting key:val beta:0"));
}

}  // namespace

namespace {

// A window widened while the listing waits at --More--: the keys still to
// come are laid out for the new width, and the line is drawn for it below
// them, with nothing of the line's old row mended in between.
TEST(TerminalCompletionTest, AResizeAtThePauseLaysOutTheRestAnew) {
    TerminalSession session;
    std::string pairs;
    for (int i = 0; i < 60; ++i) {
        pairs += "key" + std::to_string(100 + i) + " " + std::to_string(i) + " ";
    }
    ASSERT_TRUE(typed(session, pairs + "\r"));
    ASSERT_TRUE(shows(session, "key159:59,"));
    ASSERT_TRUE(rowShows(session, "key? ", 5));
    session.resize(20);
    session.type("k\t\t\t");
    EXPECT_TRUE(session.waitForScreen(
        [&](const Screen& screen) {
            return rowsUpTo(screen, 2) == std::vector<std::string>{"key122  key152", "--More--"};
        },
        kPatience))
        << session.screen().dump();
    session.resize(40);
    session.type(" ");
    EXPECT_TRUE(session.waitForScreen(
        [&](const Screen& screen) {
            return rowsUpTo(screen, 5) ==
                   std::vector<std::string>{"key123  key127  key154  key158",
                                            "key124  key128  key155  key159",
                                            "key125  key129  key156", "key126  key153  key157",
                                            "key? key100 0 key101 1 key102 2 key103"};
        },
        kPatience))
        << session.screen().dump();
    session.type("23 7\r");
    EXPECT_TRUE(shows(session, "Overwrote key key123 with value new value = 7"));
}

}  // namespace
