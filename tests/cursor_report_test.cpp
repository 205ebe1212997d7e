#include "cursor_report.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

struct ReportCase {
    // cppcheck-suppress unusedStructMember ; read by the name printer
    std::string name;
    std::string bytes;
    // Where answers end in the bytes, and the last one's row and column.
    std::vector<std::size_t> ends;
    unsigned row;
    unsigned column;
};

std::ostream& operator<<(std::ostream& os, const ReportCase& testCase) {
    return os << testCase.name;
}

class CursorReportTest : public testing::TestWithParam<ReportCase> {};

// What the terminal sends, read a byte at a time as an ending reads it off:
// each whole answer ends where it ends, and nothing else ends one.
TEST_P(CursorReportTest, FindsWhereEachAnswerEnds) {
    const ReportCase& testCase = GetParam();
    CursorReport report;
    std::vector<std::size_t> ends;
    for (std::size_t i = 0; i < testCase.bytes.size(); ++i) {
        if (report.ends(static_cast<unsigned char>(testCase.bytes[i]))) {
            ends.push_back(i);
        }
    }
    EXPECT_EQ(ends, testCase.ends);
    if (!ends.empty()) {
        EXPECT_EQ(report.row(), testCase.row);
        EXPECT_EQ(report.column(), testCase.column);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, CursorReportTest,
    testing::Values(ReportCase{"AnAnswerThenTyping", "\x1b[12;40Recho", {7}, 12, 40},
                    ReportCase{"TypingThenAnAnswer", "ls\x1b[4;6R", {7}, 4, 6},
                    ReportCase{"TwoAnswers", "\x1b[4;6R\x1b[5;1R", {5, 11}, 5, 1},
                    ReportCase{"AnRThatEndsNoAnswer", "R\x1bxR", {}, 0, 0},
                    ReportCase{"AKeysSequence", "\x1b[AR", {}, 0, 0},
                    ReportCase{"UnfinishedAnswer", "\x1b[4;6", {}, 0, 0},
                    ReportCase{"NoNumbers", "\x1b[R\x1b[;R\x1b[4;R\x1b[;6R", {}, 0, 0},
                    ReportCase{"ThreeNumbers", "\x1b[1;2;3R", {}, 0, 0},
                    ReportCase{"AnEscapeBeginsAnswerAfresh", "\x1b[1\x1b[2;3R", {8}, 2, 3},
                    ReportCase{"FiveDigitsEach", "\x1b[65535;99999R", {13}, 65535, 99999},
                    ReportCase{"SixDigitsAreNoAnswer", "\x1b[123456;1R\x1b[1;123456R", {}, 0, 0},
                    ReportCase{"PrivateParameters", "\x1b[?1;2R", {}, 0, 0}),
    [](const testing::TestParamInfo<ReportCase>& info) { return info.param.name; });

// Fed strictly, a byte that cannot continue a report says so at once, so
// that what was held for it can be read again as keys.
TEST(CursorReportTest, SaysAtOnceWhereBytesStopBeingAReport) {
    CursorReport report;
    EXPECT_EQ(report.feed(0x1B), CursorReport::Progress::partial);
    EXPECT_EQ(report.feed('['), CursorReport::Progress::partial);
    EXPECT_EQ(report.feed('1'), CursorReport::Progress::partial);
    EXPECT_EQ(report.feed('D'), CursorReport::Progress::none);
    EXPECT_EQ(report.feed('x'), CursorReport::Progress::none);
    for (const char byte : std::string("\x1b[3;4")) {
        EXPECT_EQ(report.feed(static_cast<unsigned char>(byte)), CursorReport::Progress::partial);
    }
    EXPECT_EQ(report.feed('R'), CursorReport::Progress::whole);
    EXPECT_EQ(report.row(), 3u);
    EXPECT_EQ(report.column(), 4u);
}

}  // namespace
