#include "key_reader.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// The keys as a short text: t:abc, c:01, a:62, s:44/1;5, l:03, r:12;40.
std::string describe(const Key& key) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02x", key.byte);
    switch (key.kind) {
        case Key::Kind::none:
            return "none";
        case Key::Kind::text:
            return "t:" + std::string(key.text);
        case Key::Kind::control:
            return "c:"s + hex;
        case Key::Kind::alt:
            return "a:"s + hex;
        case Key::Kind::sequence:
            return (key.ss3 ? "o:"s : "s:"s) + (key.alt ? "alt " : "") + hex + "/" +
                   std::to_string(key.first) + ";" + std::to_string(key.second);
        case Key::Kind::literal:
            return "l:"s + hex;
        case Key::Kind::cursorReport:
            return "r:" + std::to_string(key.first) + ";" + std::to_string(key.second);
    }
    return "?";
}

// Feeds the bytes in pieces of `piece` bytes, as reads may cut them. While
// `reportDue`, the terminal has been asked where the cursor is, until a
// report comes.
std::vector<std::string> keysOf(KeyReader& reader, const std::string& bytes, std::size_t piece,
                                bool reportDue) {
    std::vector<std::string> keys;
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        std::string_view rest = std::string_view(bytes).substr(at, piece);
        while (!rest.empty() || reader.hasHeldBytes()) {
            Key key;
            rest.remove_prefix(reader.next(rest, key, reportDue));
            if (key.kind == Key::Kind::cursorReport) {
                reportDue = false;
            }
            if (key.kind != Key::Kind::none) {
                keys.push_back(describe(key));
            }
            if (key.kind == Key::Kind::control && key.byte == 0x16) {
                reader.takeNextLiterally();
            }
        }
    }
    return keys;
}

struct ReaderCase {
    // cppcheck-suppress unusedStructMember ; read by the name printer
    std::string name;
    std::string bytes;
    bool reportDue;  // the terminal has been asked where the cursor is
    std::vector<std::string> keys;
};

std::ostream& operator<<(std::ostream& os, const ReaderCase& testCase) {
    return os << testCase.name;
}

class KeyReaderTest : public testing::TestWithParam<ReaderCase> {};

// The same keys whether the bytes come at once or one by one.
TEST_P(KeyReaderTest, CutsBytesIntoKeys) {
    const ReaderCase& testCase = GetParam();
    for (const std::size_t piece : {testCase.bytes.size(), std::size_t{1}}) {
        KeyReader reader;
        // Text may come in pieces; joined, it is the same.
        std::vector<std::string> keys;
        for (const std::string& key : keysOf(reader, testCase.bytes, piece, testCase.reportDue)) {
            if (key.rfind("t:", 0) == 0 && !keys.empty() && keys.back().rfind("t:", 0) == 0) {
                keys.back() += key.substr(2);
            } else {
                keys.push_back(key);
            }
        }
        EXPECT_EQ(keys, testCase.keys) << "in pieces of " << piece;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyReaderTest,
    testing::Values(
        ReaderCase{"TextThenAControl", "ab\x01", 0, {"t:ab", "c:01"}},
        ReaderCase{"Utf8IsText", "\xc3\xa9\xe6\x97\xa5", 0, {"t:\xc3\xa9\xe6\x97\xa5"}},
        ReaderCase{"Arrow", "\x1b[D", 0, {"s:44/0;0"}},
        ReaderCase{"ModifiedArrow", "\x1b[1;5C", 0, {"s:43/1;5"}},
        ReaderCase{"Ss3", "\x1bOd", 0, {"o:64/0;0"}},
        ReaderCase{"AltArrowAsRxvtSendsIt", "\x1b\x1b[C", 0, {"s:alt 43/0;0"}},
        ReaderCase{"AltKey",
                   "\x1b"
                   "b",
                   0,
                   {"a:62"}},
        ReaderCase{"AltBackspace", "\x1b\x7f", 0, {"a:7f"}},
        ReaderCase{"EscThenAControlIsThatControl", "\x1b\x01", 0, {"c:01"}},
        ReaderCase{"EscThenUtf8IsText", "\x1b\xc3\xa9", 0, {"t:\xc3\xa9"}},
        ReaderCase{"SequenceCutByAControl", "\x1b[1\x01", 0, {"c:01"}},
        ReaderCase{"IntermediateBytesMakeItUnknown", "\x1b[1 q", 0, {"s:00/0;0"}},
        ReaderCase{
            "ParametersBeyondTheBound", "\x1b[" + std::string(100, '1') + "~", 0, {"s:00/0;0"}},
        ReaderCase{"LiteralAfterCtrlV",
                   "\x16\x03\x16\x1b"
                   "a",
                   0,
                   {"c:16", "l:03", "c:16", "l:1b", "t:a"}},
        ReaderCase{"ReportWhenAskedFor", "\x1b[12;40R", 1, {"r:12;40"}},
        // Late, repeated or typed, a report is never a key.
        ReaderCase{"AReportNotAskedFor", "\x1b[1;2R", 0, {"r:1;2"}},
        ReaderCase{"KeysBeforeTheReportKeepTheirOrder",
                   "ab\x1b[D\x1b[3;1Rc",
                   1,
                   {"t:ab", "s:44/0;0", "r:3;1", "t:c"}},
        ReaderCase{"ASecondReport", "\x1b[3;1R\x1b[4;1R", 1, {"r:3;1", "r:4;1"}},
        ReaderCase{"ALiteralEscThenAReportNotDue", "\x16\x1b[4;6R", 0, {"c:16", "l:1b", "t:[4;6R"}},
        ReaderCase{"NotAReportWithoutBothNumbers", "\x1b[3R", 1, {"s:52/3;0"}},
        ReaderCase{"AReportDueAfterCtrlVLeavesTheLiteralForTheNextKey",
                   "\x16\x1b[4;6Rx",
                   1,
                   {"c:16", "r:4;6", "l:78"}},
        ReaderCase{"ALiteralEscWhileAReportIsDue",
                   "\x16\x1b"
                   "a",
                   1,
                   {"c:16", "l:1b", "t:a"}},
        ReaderCase{"ALiteralEscAndWhatFollowsWhileAReportIsDue",
                   "\x16\x1b[1;2D\x01",
                   1,
                   {"c:16", "l:1b", "t:[1;2D", "c:01"}},
        ReaderCase{"ALiteralEscThenTheReport", "\x16\x1b\x1b[4;6R", 1, {"c:16", "l:1b", "r:4;6"}}),
    [](const testing::TestParamInfo<ReaderCase>& info) { return info.param.name; });

}  // namespace
