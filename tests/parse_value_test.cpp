#include "parse_value.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

struct ValueCase {
    std::string text;
    std::int32_t expected;
};

class ParseValueTest : public testing::TestWithParam<ValueCase> {};

TEST_P(ParseValueTest, ConvertsLikeAtoiButSaturates) {
    EXPECT_EQ(parseValue(GetParam().text), GetParam().expected) << "text: " << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Values, ParseValueTest,
    testing::Values(ValueCase{"0", 0}, ValueCase{"42", 42}, ValueCase{"-7", -7}, ValueCase{"+4", 4},
                    ValueCase{"007", 7}, ValueCase{"12abc", 12}, ValueCase{"abc", 0}, ValueCase{"", 0},
                    ValueCase{"-", 0}, ValueCase{"+-3", 0}, ValueCase{"--3", 0}, ValueCase{"1-2", 1},
                    ValueCase{"2147483647", 2147483647}, ValueCase{"2147483648", 2147483647},
                    ValueCase{"99999999999", 2147483647},
                    ValueCase{"-2147483648", INT32_MIN}, ValueCase{"-2147483649", INT32_MIN},
                    ValueCase{"-3000000000x", INT32_MIN},
                    ValueCase{"000000000000000000000000000000012", 12},
                    ValueCase{std::string(100000, '9'), 2147483647},
                    ValueCase{std::string("5\0" "6", 3), 5}, ValueCase{"\xd9\xa3", 0}));

}  // namespace
