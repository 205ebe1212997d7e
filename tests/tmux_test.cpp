#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "tmux_session.h"

namespace {

constexpr std::chrono::seconds kPatience(10);

using Rows = std::vector<std::string>;

testing::AssertionResult showsRows(const TmuxSession& session, const Rows& expected) {
    const auto starts = [&](const Rows& rows) {
        return rows.size() >= expected.size() &&
               std::equal(expected.begin(), expected.end(), rows.begin());
    };
    if (session.waitFor(starts, kPatience)) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "the window shows " << testing::PrintToString(session.rows());
}

// A pair typed and entered, then the end of input, at a terminal that tmux
// draws.
TEST(TmuxTest, APairEnteredAndTheEndOfInput) {
    TmuxSession session(80, 24);
    const Rows banner = {"Symbol Table", "Instructions:",
                         "To insert: Enter a key string and then an integer value."};
    Rows expected = banner;
    expected.push_back("key?");
    EXPECT_TRUE(showsRows(session, expected));
    session.type("x 1");
    session.press({"Enter"});
    expected.back() = "key? x 1";
    expected.insert(expected.end(), {"value ? Inserting key:val x:1", "x:1,",
                                     "testLinks() printing forward, then backward: x:1,",
                                     "testLinks(): Next and Prev links look great!", "key?"});
    EXPECT_TRUE(showsRows(session, expected));
    session.press({"C-d"});
    EXPECT_TRUE(session.waitFor([&](const Rows&) { return session.exitStatus() >= 0; }, kPatience));
    EXPECT_EQ(session.exitStatus(), 0);
}

}  // namespace
