/*
 * Runs one table of strings through parseValue and compares every result with a 32-bit value. Text
 * after the leading number is ignored, text without a number gives 0, and a number out of range
 * gives the nearest limit.
 */
#include "parse_value.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

TEST(ParseValueTest, ConvertsLikeAtoiButSaturates) {
    struct Case {
        const char* name;
        // Held as a string, so that a NUL inside the text counts as part of it: in "5\0006" the
        // octal escape ends after three digits, leaving the 3 bytes 5, NUL and 6.
        std::string text;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"zero", "0", 0},
        {"digits", "42", 42},
        {"minus", "-7", -7},
        {"plus", "+4", 4},
        {"leading zeros", "007", 7},
        {"trailing letters", "12abc", 12},
        {"no digits", "abc", 0},
        {"empty", "", 0},
        {"a sign alone", "-", 0},
        {"two signs", "+-3", 0},
        {"two minus signs", "--3", 0},
        {"a sign after digits", "1-2", 1},
        {"largest", "2147483647", 2147483647},
        {"one above the largest", "2147483648", 2147483647},
        {"far above", "99999999999", 2147483647},
        {"smallest", "-2147483648", INT32_MIN},
        {"one below the smallest", "-2147483649", INT32_MIN},
        {"far below, then letters", "-3000000000x", INT32_MIN},
        {"many leading zeros", "000000000000000000000000000000012", 12},
        {"100,000 nines", std::string(100000, '9'), 2147483647},
        {"NUL ends the number", std::string("5\0006", 3), 5},
        {"a digit that is not ASCII", "\xd9\xa3", 0},
    };
    for (const Case& testCase : cases) {
        // A mismatch does not stop the loop, so one run reports all failing cases by name.
        EXPECT_EQ(parseValue(testCase.text), testCase.expected) << testCase.name;
    }
}

}  // namespace
