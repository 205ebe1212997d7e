/*
 * Checks the text a Hint gives for the word at the cursor: "holds" and the value when a key is in
 * the table, "stored as" and the number when a value would be kept differently from how it was
 * typed, and otherwise nothing. Each test gets a LinePurpose from a Table, whose counter shows
 * when the hint really asked. The parameterized cases cover the wording, and the later tests cover
 * reuse between calls and a purpose with parts left out.
 */
#include "hint.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "parse_value.h"

namespace {

// A table that holds alpha (1) and beta (-5), counting its lookups.
struct Table {
    int lookups = 0;
    // Captures this, so a copied Table would still count in the one it was copied from.
    HeldValue held = [this](std::string_view key) -> std::optional<std::int32_t> {
        ++lookups;
        if (key == "alpha") {
            return 1;
        }
        // The optional is spelled out because -5 and std::nullopt have no common type for the
        // conditional.
        return key == "beta" ? std::optional<std::int32_t>(-5) : std::nullopt;
    };
    KeysStartingWith keys = [](std::string_view /*prefix*/, const KeyVisitor& /*each*/) {};
    // The purpose points into this Table, which must outlive it.
    LinePurpose purpose(bool keyFirst = true) { return {keyFirst, &keys, &held, &parseValue}; }
};

struct HintCase {
    std::string line;
    std::size_t cursor;
    bool keyFirst;
    std::string hint;
};

std::ostream& operator<<(std::ostream& os, const HintCase& testCase) {
    return os << testCase.line << " at " << testCase.cursor;
}

class HintTest : public testing::TestWithParam<HintCase> {};

TEST_P(HintTest, TellsWhatTheWordAtTheCursorComesTo) {
    const HintCase& testCase = GetParam();
    Table table;
    Hint hint;
    EXPECT_EQ(hint.of(table.purpose(testCase.keyFirst), testCase.line, testCase.cursor),
              testCase.hint);
}

// Words alternate between key and value: in "x beta" the second word is a value and parses to 0,
// while in "x 1 beta" the third is a key again and is looked up.
INSTANTIATE_TEST_SUITE_P(
    Words, HintTest,
    testing::Values(
        HintCase{"alpha", 5, true, "holds 1"}, HintCase{"alpha", 0, true, "holds 1"},
        HintCase{"alpha", 2, true, "holds 1"}, HintCase{"alph", 4, true, ""},
        HintCase{"alphab", 6, true, ""}, HintCase{"beta", 4, true, "holds -5"},
        HintCase{"x beta", 6, true, "stored as 0"}, HintCase{"x 1 beta", 8, true, "holds -5"},
        HintCase{"alpha", 5, false, "stored as 0"}, HintCase{"12abc", 5, false, "stored as 12"},
        HintCase{"+5", 2, false, "stored as 5"}, HintCase{"007", 3, false, "stored as 7"},
        HintCase{"-0", 2, false, "stored as 0"},
        HintCase{"99999999999", 11, false, "stored as 2147483647"},
        HintCase{"-99999999999", 12, false, "stored as -2147483648"}, HintCase{"12", 2, false, ""},
        HintCase{"-5", 2, false, ""}, HintCase{"0", 1, false, ""}, HintCase{"alpha ", 6, true, ""},
        HintCase{"alpha  x", 6, true, ""}, HintCase{"", 0, true, ""},
        HintCase{" \talpha", 1, true, ""}));

// The table is looked in once for a word, however the cursor moves within it,
// and again once the word or its place changes.
TEST(HintTest, LooksAWordUpOnce) {
    Table table;
    Hint hint;
    const LinePurpose purpose = table.purpose();
    for (std::size_t cursor = 0; cursor <= 5; ++cursor) {
        EXPECT_EQ(hint.of(purpose, "alpha", cursor), "holds 1");
    }
    EXPECT_EQ(table.lookups, 1);
    // The cursor is now on a value, which needs no lookup but displaces the remembered alpha, so
    // the next call looks it up again.
    EXPECT_EQ(hint.of(purpose, "alpha 1", 7), "");
    EXPECT_EQ(hint.of(purpose, "alpha", 5), "holds 1");
    EXPECT_EQ(table.lookups, 2);
    EXPECT_EQ(hint.of(table.purpose(false), "alpha", 5), "stored as 0");
    EXPECT_EQ(table.lookups, 2);
    hint.reset();
    EXPECT_EQ(hint.of(purpose, "alpha", 5), "holds 1");
    EXPECT_EQ(table.lookups, 3);
}

// A line read with nothing to ask has no hint.
TEST(HintTest, NoneWithoutATableOrAParse) {
    Hint hint;
    EXPECT_EQ(hint.of(LinePurpose{}, "alpha", 5), "");
    EXPECT_EQ(hint.of(LinePurpose{false}, "x", 1), "");
    // A key's place has no value to read, even where values are read.
    EXPECT_EQ(hint.of(LinePurpose{true, nullptr, nullptr, &parseValue}, "x", 1), "");
}

}  // namespace
