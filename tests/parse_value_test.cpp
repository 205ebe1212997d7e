#include "parse_value.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iomanip>
#include <ostream>
#include <string>

namespace {

struct ValueCase {
    std::string text;
    std::int32_t expected;
};

// Names the case in failure messages and test names instead of dumping its
// bytes: printable bytes as they are, others in hex, and a long text cut short.
std::ostream& operator<<(std::ostream& os, const ValueCase& testCase) {
    os << '"';
    for (const char c : testCase.text.substr(0, 20)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte > ' ' && byte < 0x7f) {
            os << c;
        } else {
            os << "\\x" << std::hex << std::setw(2) << std::setfill('0') << static_cast<int>(byte)
               << std::dec;
        }
    }
    return os << '"';
}

class ParseValueTest : public testing::TestWithParam<ValueCase> {};

TEST_P(ParseValueTest, ConvertsLikeAtoiButSaturates) {
    const ValueCase& testCase = GetParam();
    EXPECT_EQ(parseValue(testCase.text), testCase.expected) << "text: " << testCase.text;
}

INSTANTIATE_TEST_SUITE_P(
    Values, ParseValueTest,
    testing::Values(ValueCase{"0", 0}, ValueCase{"42", 42}, ValueCase{"-7", -7}, ValueCase{"+4", 4},
                    ValueCase{"007", 7}, ValueCase{"12abc", 12}, ValueCase{"abc", 0},
                    ValueCase{"", 0}, ValueCase{"-", 0}, ValueCase{"+-3", 0}, ValueCase{"--3", 0},
                    ValueCase{"1-2", 1}, ValueCase{"2147483647", 2147483647},
                    ValueCase{"2147483648", 2147483647}, ValueCase{"99999999999", 2147483647},
                    ValueCase{"-2147483648", INT32_MIN}, ValueCase{"-2147483649", INT32_MIN},
                    ValueCase{"-3000000000x", INT32_MIN},
                    ValueCase{"000000000000000000000000000000012", 12},
                    ValueCase{std::string(100000, '9'), 2147483647},
                    ValueCase{std::string("5\0"
                                          "6",
                                          3),
                              5},
                    ValueCase{"\xd9\xa3", 0}));

}  // namespace
