#include "key_reader.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// The keys as a short text: t:abc, c:01, c:alt-62, k:ctrl-right, l:03,
// r:12;40, and pasted bytes, P: for a paste's first piece and p: after.
std::string describe(const Key& key) {
    static const char* const names[] = {"",    "up",     "down",   "right",  "left",     "home",
                                        "end", "insert", "delete", "pageup", "pagedown", "other"};
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02x", key.byte);
    std::string modifiers;
    modifiers += (key.modifiers & Key::shift) != 0 ? "shift-" : "";
    modifiers += (key.modifiers & Key::alt) != 0 ? "alt-" : "";
    modifiers += (key.modifiers & Key::ctrl) != 0 ? "ctrl-" : "";
    switch (key.kind) {
        case Key::Kind::none:
            return "none";
        case Key::Kind::text:
            return "t:" + std::string(key.text);
        case Key::Kind::press:
            if (key.name == Key::Name::character) {
                return "c:" + modifiers + hex;
            }
            return "k:" + modifiers + names[static_cast<int>(key.name)];
        case Key::Kind::literal:
            return "l:"s + hex;
        case Key::Kind::cursorReport:
            return "r:" + std::to_string(key.row) + ";" + std::to_string(key.column);
        case Key::Kind::paste:
            return (key.pasteStarts ? "P:" : "p:") + std::string(key.text);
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
        // An empty rest does not end the work: the reader may hold bytes from earlier calls that
        // still have keys to give, and those keys belong before the next piece.
        while (!rest.empty() || reader.hasHeldBytes()) {
            Key key;
            // next returns how many bytes of rest it used. A key of kind none means they completed
            // nothing yet, as after an ESC that may begin an arrow.
            rest.remove_prefix(reader.next(rest, key, reportDue));
            // One request is answered by one report. In ASecondReport the second is read with
            // reportDue false and still comes out as r:4;1.
            if (key.kind == Key::Kind::cursorReport) {
                reportDue = false;
            }
            if (key.kind != Key::Kind::none) {
                keys.push_back(describe(key));
            }
            // The reader just gives Ctrl-V as the press c:16; the caller decides that it quotes.
            // The request has to be made before the following call of next, so that 16 03 gives
            // c:16 and l:03 instead of two presses.
            if (key.kind == Key::Kind::press && key.name == Key::Name::character &&
                key.byte == 0x16) {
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

// A signal key set to a printable byte, or one above 127, is a key of its
// own, ending a run of text, after ESC too (as the terminal would take it);
// in a paste and after Ctrl-V it is a byte like any.
TEST(KeyReaderTest, SignalKeysAreKeysOfTheirOwn) {
    KeyReader reader;
    reader.setSignalKeys({'q', 0xE9, SignalKeys::none});
    EXPECT_EQ(keysOf(reader, "abqc\xe9\x1bq\x1b[200~q\x1b[201~\x16q", 64, false),
              (std::vector<std::string>{"t:ab", "c:71", "t:c", "c:e9", "c:alt-71", "P:q", "c:16",
                                        "l:71"}));
}

// The same keys whether the bytes come at once or one by one.
TEST_P(KeyReaderTest, CutsBytesIntoKeys) {
    const ReaderCase& testCase = GetParam();
    for (const std::size_t piece : {testCase.bytes.size(), std::size_t{1}}) {
        KeyReader reader;
        // Text may come in pieces, and so may a paste after its first;
        // joined, they are the same.
        std::vector<std::string> keys;
        for (const std::string& key : keysOf(reader, testCase.bytes, piece, testCase.reportDue)) {
            const bool goesOn =
                !keys.empty() && ((key.rfind("t:", 0) == 0 && keys.back().rfind("t:", 0) == 0) ||
                                  (key.rfind("p:", 0) == 0 && (keys.back().rfind("p:", 0) == 0 ||
                                                               keys.back().rfind("P:", 0) == 0)));
            if (goesOn) {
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
        ReaderCase{"Arrow", "\x1b[D", 0, {"k:left"}},
        ReaderCase{"ModifiedArrow", "\x1b[1;5C", 0, {"k:ctrl-right"}},
        ReaderCase{"Ss3", "\x1bOD", 0, {"k:left"}},
        ReaderCase{"AltArrowAsRxvtSendsIt", "\x1b\x1b[C", 0, {"k:alt-right"}},
        ReaderCase{
            "AnArrowAfterRxvtsAltArrowIsPlain", "\x1b\x1b[C\x1b[C", 0, {"k:alt-right", "k:right"}},
        // Each terminal's forms of a key, as one key with its modifiers.
        ReaderCase{"ArrowsInApplicationMode",
                   "\x1bOA\x1bOB\x1bOC\x1bOD",
                   0,
                   {"k:up", "k:down", "k:right", "k:left"}},
        ReaderCase{
            "XtermModifiers",
            "\x1b[1;2D\x1b[1;3D\x1b[1;5D\x1b[1;8D\x1b[1;9D",
            0,
            {"k:shift-left", "k:alt-left", "k:ctrl-left", "k:shift-alt-ctrl-left", "k:left"}},
        ReaderCase{"HomeAndEnd",
                   "\x1b[H\x1b[F\x1bOH\x1bOF\x1b[1;5H",
                   0,
                   {"k:home", "k:end", "k:home", "k:end", "k:ctrl-home"}},
        ReaderCase{"TildeCodes",
                   "\x1b[1~\x1b[2~\x1b[3~\x1b[4~\x1b[5~\x1b[6~\x1b[7~\x1b[8~",
                   0,
                   {"k:home", "k:insert", "k:delete", "k:end", "k:pageup", "k:pagedown", "k:home",
                    "k:end"}},
        ReaderCase{"TildeCodeWithModifiers", "\x1b[3;5~", 0, {"k:ctrl-delete"}},
        ReaderCase{"RxvtCtrlArrows",
                   "\x1bOa\x1bOb\x1bOc\x1bOd",
                   0,
                   {"k:ctrl-up", "k:ctrl-down", "k:ctrl-right", "k:ctrl-left"}},
        ReaderCase{"RxvtModifiedEditingKeys",
                   "\x1b[7^\x1b[3$\x1b[8@x",
                   0,
                   {"k:ctrl-home", "k:shift-delete", "k:shift-ctrl-end", "t:x"}},
        ReaderCase{"RxvtAltWithAModifiedKey", "\x1b\x1bOc", 0, {"k:alt-ctrl-right"}},
        ReaderCase{"KeysOfNoName",
                   "\x1bOP\x1b[15~\x1b[Z\x1b[1c\x1bO~\x1b[3R",
                   0,
                   {"k:other", "k:other", "k:other", "k:other", "k:other", "k:other"}},
        // A number too large for any key names none, and counts as the
        // largest, whatever it would wrap to.
        ReaderCase{"AHugeNumberNamesNoKey",
                   "\x1b[4294967297~\x1b[1;4294967301A",
                   0,
                   {"k:other", "k:alt-ctrl-up"}},
        // The Linux console's F1 to F5 end a letter after a second [.
        ReaderCase{"LinuxConsoleFunctionKeys",
                   "\x1b[[A\x1b[[E\x1b[[\x01x",
                   0,
                   {"k:other", "k:other", "c:01", "t:x"}},
        ReaderCase{"RxvtShiftArrows",
                   "\x1b[a\x1b[b\x1b[c\x1b[d",
                   0,
                   {"k:shift-up", "k:shift-down", "k:shift-right", "k:shift-left"}},
        ReaderCase{"ADevicesAnswerIsNoArrow", "\x1b[?1;2c", 0, {"k:other"}},
        ReaderCase{"AltKey",
                   "\x1b"
                   "b",
                   0,
                   {"c:alt-62"}},
        ReaderCase{"AltBackspace", "\x1b\x7f", 0, {"c:alt-7f"}},
        ReaderCase{"AltWithAControl", "\x1b\x01\x1b\x1d", 0, {"c:alt-01", "c:alt-1d"}},
        ReaderCase{"EscEscEscThenAnArrowIsAltWithIt", "\x1b\x1b\x1b[C", 0, {"k:alt-right"}},
        ReaderCase{"EscThenUtf8IsText", "\x1b\xc3\xa9", 0, {"t:\xc3\xa9"}},
        ReaderCase{"SequenceCutByAControl", "\x1b[1\x01", 0, {"c:01"}},
        ReaderCase{"IntermediateBytesMakeItUnknown", "\x1b[1 q", 0, {"k:other"}},
        ReaderCase{
            "ParametersBeyondTheBound", "\x1b[" + std::string(100, '1') + "~", 0, {"k:other"}},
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
                   {"t:ab", "k:left", "r:3;1", "t:c"}},
        ReaderCase{"ASecondReport", "\x1b[3;1R\x1b[4;1R", 1, {"r:3;1", "r:4;1"}},
        ReaderCase{"ALiteralEscThenAReportNotDue", "\x16\x1b[4;6R", 0, {"c:16", "l:1b", "t:[4;6R"}},
        ReaderCase{"NotAReportWithoutBothNumbers", "\x1b[3R", 1, {"k:other"}},
        ReaderCase{"NotAReportWithSixDigits", "\x1b[123456;1R", 1, {"k:other"}},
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
        ReaderCase{"ALiteralEscThenTheReport", "\x16\x1b\x1b[4;6R", 1, {"c:16", "l:1b", "r:4;6"}},
        // A paste is text, whatever it holds, up to its end's marker, however
        // the reads cut it; then keys again.
        ReaderCase{"APasteIsText",
                   "a\x1b[200~b\tc\r\n\x1b[A\x03\x1b[201~\x01",
                   0,
                   {"t:a", "P:b\tc\r\n\x1b[A\x03", "c:01"}},
        ReaderCase{
            "APasteOfAMarkersStart", "\x1b[200~\x1b[201\x1b[201~x", 0, {"P:\x1b[201", "t:x"}},
        ReaderCase{"TwoPastes", "\x1b[200~a\x1b[201~\x1b[200~b\x1b[201~", 0, {"P:a", "P:b"}},
        ReaderCase{"AnEmptyPaste", "\x1b[200~\x1b[201~x", 0, {"t:x"}},
        ReaderCase{"APasteWhoseEndNeverComes", "\x1b[200~ab\x1b[20", 0, {"P:ab"}},
        ReaderCase{"ALiteralEscAndTheLongestReportThatIsNone",
                   "\x16\x1b[12345;123456",
                   1,
                   {"c:16", "l:1b", "t:[12345;123456"}}),
    [](const testing::TestParamInfo<ReaderCase>& info) { return info.param.name; });

}  // namespace
