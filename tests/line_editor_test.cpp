#include "line_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "parse_value.h"
#include "screen.h"

using namespace std::string_literals;

namespace {

// These are character arrays, and two of them cannot be added together. A case that joins them
// therefore starts from a std::string, which is why its first literal carries the s suffix.
constexpr char kLeft[] = "\x1b[D";
constexpr char kRight[] = "\x1b[C";
// Recalls the line entered before the one shown. The line being written is kept aside as a draft,
// and at the oldest line the key changes nothing.
constexpr char kUp[] = "\x1b[A";
// Goes toward newer lines and, past the newest, back to the draft: with "x 1" entered and "ab"
// typed, Up and then Down leave "ab" with the cursor at 2.
constexpr char kDown[] = "\x1b[B";
constexpr char kHome[] = "\x1b[H";
// The DEL byte. The cases expect Ctrl-H, byte 08, to do the same.
constexpr char kBackspace[] = "\x7f";
// Starts a search backward through the history, and pressed again steps to the place before. With
// "apple 1" and "banana 2" entered, the query "a" is found at 5 in the newer line, then at 3 and
// at 1, and the third repeat reaches "apple 1" at 0.
constexpr char kCtrlR[] = "\x12";

// The editor as the terminal drives it: every line entered is taken and a new
// one begun.
struct Typist {
    LineEditor editor;
    std::vector<std::string> lines;
    bool ended = false;
    int clears = 0;
    // The signal keys read: each interrupt drops the line for a new one.
    int interrupts = 0;
    int quits = 0;
    int suspends = 0;

    // Widths of characters come from the locale's wcwidth.
    explicit Typist(bool utf8 = true) : editor(utf8) {
        // The setting belongs to the whole process and outlasts this object. It is made for utf8
        // false too: whether bytes join into characters depends on the flag given to the editor,
        // not on the locale.
        std::setlocale(LC_CTYPE, "C.UTF-8");
        editor.begin();
    }

    void type(std::string_view keys) {
        while (!keys.empty()) {
            LineEditor::Event event = LineEditor::Event::none;
            keys.remove_prefix(editor.feed(keys, event));
            if (event == LineEditor::Event::entered) {
                lines.push_back(editor.releaseLine());
                editor.begin();
            } else if (event == LineEditor::Event::endOfInput) {
                ended = true;
            } else if (event == LineEditor::Event::clearScreen) {
                ++clears;
            } else if (event == LineEditor::Event::interrupt) {
                ++interrupts;
                editor.begin();
            } else if (event == LineEditor::Event::quit) {
                ++quits;
            } else if (event == LineEditor::Event::suspend) {
                ++suspends;
            }
        }
    }
};

// The cursor here is a screen column, while KeysCase counts bytes: "cl\xc3\xa9" is four bytes long
// and leaves the cursor in column 3.
struct TerminalRow {
    std::string text;
    std::size_t cursor;
};

struct KeysCase {
    // cppcheck-suppress unusedStructMember ; read by nameOf
    std::string name;
    std::string keys;
    std::string line;
    std::size_t cursor;
};

std::ostream& operator<<(std::ostream& os, const KeysCase& testCase) { return os << testCase.name; }

// A template because KeysCase, DrawCase and WrittenCase share it. GoogleTest makes test names from
// the result, so the names in one table must differ and hold just letters, digits or underscores.
template <typename Case>
std::string nameOf(const testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

class KeysTest : public testing::TestWithParam<KeysCase> {};

TEST_P(KeysTest, LeaveThisLineAndCursor) {
    const KeysCase& testCase = GetParam();
    // The history starts empty for each case, so one that recalls or searches has to enter its
    // older lines first, as part of its own keys.
    Typist typist;
    typist.type(testCase.keys);
    // This is the text as stored: Ctrl-V and then Ctrl-A put the byte 01 here, and only a drawing
    // turns it into ^A. During a search it is the line found, or the line from before when nothing
    // is found.
    EXPECT_EQ(typist.editor.line(), testCase.line);
    // Undo has to bring back the cursor as well as the text: "abc", Ctrl-A, "X" and byte 1f leave
    // "abc" with the cursor at 0, where it stood before the X.
    EXPECT_EQ(typist.editor.cursor(), testCase.cursor);
}

// Earlier lines end in \r; the case is about the line being written last.
INSTANTIATE_TEST_SUITE_P(
    Editing, KeysTest,
    testing::Values(
        KeysCase{"TextInserts", "abc", "abc", 3},
        // Counts where they turn a key round, or take it away.
        KeysCase{"AltMinusUpGoesDown", "a 1\rb 2\r"s + kUp + kUp + "\x1b-" + kUp, "b 2", 3},
        KeysCase{"AltMinusDownGoesUp", "a 1\rb 2\r"s + kUp + "\x1b-" + kDown, "a 1", 3},
        // With no line to go to, the history's ends stay where they are.
        KeysCase{"AltLessWithNoHistoryStays", "ab\x1b<", "ab", 2},
        KeysCase{"AltGreaterAtTheNewestStays", "ab\x1b>", "ab", 2},
        // Ctrl-] finds a control character typed after it as well.
        // Ctrl-] is a move: undo after it takes back the typing before.
        KeysCase{"UndoAfterCtrlRightBracketUndoesTheTyping",
                 "abc\x01\x1d"
                 "c\x1f",
                 "", 0},
        KeysCase{"CtrlRightBracketFindsAControlCharacter",
                 "a\x16\x01"
                 "b\x01\x1d\x01X",
                 "aX\x01"
                 "b",
                 2},
        // A search that never matched leaves the line as it was.
        KeysCase{"AFailedSearchLeftKeepsTheLine", "ab\x12q\x05", "ab", 2},
        KeysCase{"CtrlWWithANegativeCountKillsBackAllTheSame", "ab cd\x1b-\x17", "ab ", 3},
        KeysCase{"AltZeroThenACharacterPutsInNone",
                 "ab\x1b"
                 "0x",
                 "ab", 2},
        KeysCase{"AltCtrlRightBracketFromColumnZeroStays",
                 "abc\x01\x1b\x1d"
                 "a",
                 "abc", 0},
        KeysCase{"LeftThenInsert", "abc"s + kLeft + kLeft + "X", "aXbc", 2},
        KeysCase{"CtrlBThenInsert", "abc\x02X", "abXc", 3},
        KeysCase{"RightAndCtrlF", "abc\x01\x06X" + std::string(kRight) + "Y", "aXbYc", 4},
        KeysCase{"RightAtTheEndStays", "ab"s + kRight + "\x06", "ab", 2},
        KeysCase{"LeftAtTheStartStays", "ab\x01"s + kLeft + "\x02", "ab", 0},
        KeysCase{"HomeAsTilde1", "abc\x1b[1~X", "Xabc", 1},
        KeysCase{"HomeAsTilde7", "abc\x1b[7~X", "Xabc", 1},
        KeysCase{"HomeAsSs3", "abc\x1bOHX", "Xabc", 1},
        KeysCase{"HomeAsCsi", "abc\x1b[HX", "Xabc", 1},
        KeysCase{"HomeAsCtrlA", "abc\x01X", "Xabc", 1},
        KeysCase{"EndAsTilde4", "abc\x01\x1b[4~X", "abcX", 4},
        KeysCase{"EndAsTilde8", "abc\x01\x1b[8~X", "abcX", 4},
        KeysCase{"EndAsSs3", "abc\x01\x1bOFX", "abcX", 4},
        KeysCase{"EndAsCsi", "abc\x01\x1b[FX", "abcX", 4},
        KeysCase{"EndAsCtrlE", "abc\x01\x05X", "abcX", 4},
        KeysCase{"BackspaceAsDel", "abc\x7f", "ab", 2},
        KeysCase{"BackspaceAsCtrlH", "abc\x08", "ab", 2},
        KeysCase{"BackspaceAtTheStart", "ab\x01\x7f", "ab", 0},
        KeysCase{"Delete", "abc\x01\x1b[3~", "bc", 0},
        KeysCase{"CtrlDDeletesUnderTheCursor", "abc\x01\x04", "bc", 0},
        KeysCase{"CtrlDAtTheEndOfALine", "abc\x04", "abc", 3},
        KeysCase{"CtrlK", "abcdef"s + kLeft + kLeft + kLeft + "\x0b", "abc", 3},
        KeysCase{"CtrlUToTheStart", "abcdef"s + kLeft + kLeft + kLeft + "\x15", "def", 0},
        KeysCase{"CtrlWToWhiteSpace", "ab cd-ef  \x17", "ab ", 3},
        KeysCase{"AltBackspaceToAWordEdge", "ab cd-ef\x1b\x7f", "ab cd-", 6},
        KeysCase{"AltD",
                 "ab cd\x01\x1b"
                 "d",
                 " cd", 0},
        KeysCase{"CtrlYPutsBackTheLastKill", "ab cd\x17\x01\x19", "cdab ", 2},
        KeysCase{"CtrlYAfterCtrlK",
                 "abc\x01\x0b"
                 "x\x19\x19",
                 "xabcabc", 7},
        KeysCase{"CtrlLeft", "ab cd ef\x1b[1;5DX", "ab cd Xef", 7},
        KeysCase{"AltLeft", "ab cd ef\x1b[1;3DX", "ab cd Xef", 7},
        KeysCase{"AltB",
                 "ab cd ef\x1b"
                 "bX",
                 "ab cd Xef", 7},
        KeysCase{"CtrlRight", "ab cd ef\x01\x1b[1;5CX", "abX cd ef", 3},
        KeysCase{"AltRight", "ab cd ef\x01\x1b[1;3CX", "abX cd ef", 3},
        KeysCase{"AltF",
                 "ab cd ef\x01\x1b"
                 "fX",
                 "abX cd ef", 3},
        KeysCase{"CtrlTSwapsAroundTheCursor", "abc"s + kLeft + "\x14", "acb", 3},
        KeysCase{"CtrlTAtTheEndSwapsTheLastTwo", "abc\x14", "acb", 3},
        KeysCase{"CtrlTOnOneCharacter", "a\x14", "a", 1},
        KeysCase{"CtrlTAtTheStart", "ab\x01\x14", "ab", 0},
        KeysCase{"CtrlTSwapsCharactersNotBytes", "\xc3\xa9\xe6\x97\xa5\x14", "\xe6\x97\xa5\xc3\xa9",
                 5},
        KeysCase{"CtrlVInsertsAControlByte",
                 "a\x16\x01"
                 "b",
                 "a\x01"
                 "b",
                 3},
        KeysCase{"CtrlVInsertsEsc", "\x16\x1b[D", "\x1b[D", 3},
        KeysCase{"CtrlVInsertsDel", "\x16\x7f", "\x7f", 1},
        KeysCase{"CtrlVThenEscAsAPastesStartGoesNoFurther", "\x16\x1b[200x", "\x1b[200x", 6},
        KeysCase{"CtrlVInsertsNul", "a\x16\0b"s, "a\0b"s, 3},
        KeysCase{"CtrlVTabIsText", "a\x16\tb", "a\tb", 3},
        KeysCase{"ControlKeysWithoutAUseDoNothing", "a\x07\x0f\x1c\0b"s, "ab", 2},
        KeysCase{"AltWithAnotherKeyDoesNothing", "a\x1bzb", "ab", 2},
        KeysCase{"EscThenAControlKeyIsThatKey", "ab\x1b\x01X", "Xab", 1},
        KeysCase{"F1", "a\x1bOPb", "ab", 2}, KeysCase{"F5", "a\x1b[15~b", "ab", 2},
        KeysCase{"F12", "a\x1b[24~b", "ab", 2}, KeysCase{"Insert", "a\x1b[2~b", "ab", 2},
        KeysCase{"PageUp", "a\x1b[5~b", "ab", 2}, KeysCase{"PageDown", "a\x1b[6~b", "ab", 2},
        KeysCase{"ShiftTab", "a\x1b[Zb", "ab", 2}, KeysCase{"ModifiedF1", "a\x1b[1;2Pb", "ab", 2},
        KeysCase{"PrivateParameters", "a\x1b[?1;2cb", "ab", 2},
        KeysCase{"IntermediateBytes", "a\x1b[1 qb", "ab", 2},
        KeysCase{"ParametersBeyondAnyLength", "a\x1b[" + std::string(1000, '9') + "~b", "ab", 2},
        KeysCase{"ASequenceCutByAControlKey", "ab\x1b[1\x01X", "Xab", 1},
        KeysCase{"UpWithoutHistory", "ab"s + kUp, "ab", 2},
        KeysCase{"Utf8BackspaceRemovesACharacter", "cl\xc3\xa9\x7f", "cl", 2},
        KeysCase{"Utf8LeftSkipsACharacter", "\xe6\x97\xa5\xe6\x9c\xac"s + kLeft + "x",
                 "\xe6\x97\xa5x\xe6\x9c\xac", 4},
        KeysCase{"InvalidByteRemovedByOneBackspace",
                 "a\xff"
                 "b"s +
                     kLeft + kBackspace,
                 "ab", 1},
        KeysCase{"TruncatedSequenceIsOneByte", "x\xc3y"s + kLeft + kBackspace, "xy", 1},
        KeysCase{"DeletingBetweenBytesJoinsThem", "\xc3X\xa9"s + kLeft + kBackspace, "\xc3\xa9", 2},
        KeysCase{"UpRecallsTheLastLine", "x 1\ry 2\r"s + kUp, "y 2", 3},
        KeysCase{"UpUpDown", "x 1\ry 2\r"s + kUp + kUp + kDown, "y 2", 3},
        KeysCase{"UpBeyondTheOldestStays", "x 1\r"s + kUp + kUp, "x 1", 3},
        KeysCase{"DownComesBackToTheDraft", "x 1\rab"s + kUp + kDown, "ab", 2},
        KeysCase{"CtrlPAndCtrlN", "x 1\ry 2\r\x10\x10\x0e", "y 2", 3},
        KeysCase{"BlankLinesAreNotKept", "x 1\r\r \t \r"s + kUp, "x 1", 3},
        KeysCase{"CtrlRFindsAsYouTypeFromTheLineEnd",
                 "apple 1\rbanana 2\rcherry 3\r"s + kCtrlR + "an", "banana 2", 3},
        // Past a newer line without the query, as with "cherry 3" here.
        KeysCase{"CtrlRAgainFindsAnEarlierPlaceInTheSameLine",
                 "apple 1\rbanana 2\rcherry 3\r\x12"
                 "a\x12",
                 "banana 2", 3},
        KeysCase{"CtrlRAgainPastTheLinesStartFindsAnOlderOne",
                 "apple 1\rbanana 2\r\x12"
                 "a\x12\x12\x12",
                 "apple 1", 0},
        KeysCase{"CtrlRBackspaceKeepsTheLineFound", "apple 1\rbanana 2\r\x12pp\x7f", "apple 1", 1},
        KeysCase{"CtrlRBackspaceToNothingKeepsTheLineFound", "apple 1\rab\x12pp\x7f\x7f", "apple 1",
                 1},
        KeysCase{"CtrlRBackspaceToNothingThenLeaving", "apple 1\rab\x12pp\x7f\x7f\x05X", "apple 1X",
                 8},
        KeysCase{"CtrlRNothingFoundKeepsTheLine", "apple 1\rab\x12zz", "ab", 2},
        KeysCase{"CtrlGLeavesTheSearch", "apple 1\rab\x12pp\x07", "ab", 2},
        KeysCase{"ARightKeyEndsTheSearch", "apple 1\r\x12pp"s + kRight + "X", "apXple 1", 3},
        KeysCase{"AControlKeyEndsTheSearch", "apple 1\r\x12pp\x05X", "apple 1X", 8},
        KeysCase{"DownAfterASearch", "apple 1\rbanana 2\rab\x12pp"s + kDown, "banana 2", 8}),
    nameOf<KeysCase>);

// The 5 is the modifier parameter, one more than the 4 that stands for Ctrl. The cases expect the
// same word motion from Alt, parameter 3, and from both together, parameter 7.
constexpr char kCtrlLeft[] = "\x1b[1;5D";
// Stops at the end of a word, and punctuation separates words: from the start of "foo-bar baz" two
// presses go to 3 and then to 7.
constexpr char kCtrlRight[] = "\x1b[1;5C";
// Split in two because a hex escape takes in the hex digits that follow it, and b is one; so are
// the f and d below. The motion stops at the start of a word: from the end of "foo-bar baz" it
// goes to 8, then to 4.
constexpr char kAltB[] =
    "\x1b"
    "b";
// Skips separators before it crosses a word, so in "ab  cd" it goes from 0 to 2 and then straight
// to 6.
constexpr char kAltF[] =
    "\x1b"
    "f";
// Kills made one after another join into one text for Ctrl-Y. From the start of "ab cd ef" two
// presses take "ab" and " cd"; Ctrl-E and Ctrl-Y then give " efab cd".
constexpr char kAltD[] =
    "\x1b"
    "d";
// Kills back to a word edge, where Ctrl-W goes back to white space: at the end of "ab cd-ef" this
// leaves "ab cd-", while Ctrl-W would leave "ab ".
constexpr char kAltBackspace[] = "\x1b\x7f";
// e, then U+0301, the combining acute accent.
constexpr char kAccented[] = "e\xcc\x81";

// count combining acute accents, U+0301.
std::string marks(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        // Two bytes for each mark, which the offsets in the cases count: "a" and 35 marks are 71
        // bytes. A step right from the start covers the letter and 30 marks, 1 + 60 = 61, and a
        // step left from the end covers one mark, down to 69.
        text += "\xcc\x81";
    }
    return text;
}

// Keys in sequences: motions that start at, cross and end at separators and
// the ends of the line, motions over characters of every kind, each action
// twice in a row, and every way out of Ctrl-R.
INSTANTIATE_TEST_SUITE_P(
    Sequences, KeysTest,
    testing::Values(
        KeysCase{"LeftReachesTheStartFromOne", "a"s + kLeft + "X", "Xa", 1},
        KeysCase{"LeftTwiceFromTwo", "ab"s + kLeft + kLeft + "X", "Xab", 1},
        KeysCase{"RightTwiceOverUtf8", "\xc3\xa9\xe6\x97\xa5x\x01"s + kRight + kRight + "X",
                 "\xc3\xa9\xe6\x97\xa5Xx", 6},
        KeysCase{"RightOverAFourByteCharacter", "\xf0\x9f\x98\x80x\x01"s + kRight + "X",
                 "\xf0\x9f\x98\x80Xx", 5},
        KeysCase{"LeftOverAFourByteCharacter", "x\xf0\x9f\x98\x80"s + kLeft + "X",
                 "xX\xf0\x9f\x98\x80", 2},
        KeysCase{"RightOverAnInvalidByte", "\xff\xfe\x01"s + kRight + "X", "\xffX\xfe", 2},
        KeysCase{"LeftOverATruncatedCharacterTakesAByte", "a\xe6\x97"s + kLeft + kLeft + "X",
                 "aX\xe6\x97", 2},
        KeysCase{"RightOverACombiningMark", "\x01"s + kAccented + "\x01" + kRight + kRight + "X",
                 "e\xcc\x81X", 4},
        KeysCase{"BackspaceOverAWideCharacter", "a\xe6\x97\xa5\x7f", "a", 1},
        KeysCase{"DeleteOverAWideCharacter",
                 "\xe6\x97\xa5"
                 "a\x01\x1b[3~",
                 "a", 0},
        KeysCase{"AltBFromSeparators", "ab cd  "s + kAltB + "X", "ab Xcd  ", 4},
        KeysCase{"AltBAtTheStartStays", "ab\x01"s + kAltB + "X", "Xab", 1},
        KeysCase{"AltBTwiceCrossesPunctuation", "foo-bar baz"s + kAltB + kAltB + "X",
                 "foo-Xbar baz", 5},
        KeysCase{"CtrlLeftThriceReachesTheStart",
                 "foo-bar baz"s + kCtrlLeft + kCtrlLeft + kCtrlLeft + "X", "Xfoo-bar baz", 1},
        KeysCase{"AltFToTheEnd", "ab cd\x01"s + kAltF + kAltF + "X", "ab cdX", 6},
        // Every byte of a character beyond ASCII is a word's, 0x80 too (À).
        KeysCase{"AltFOverACharacterEndingIn0x80", "x\xc3\x80y z\x01"s + kAltF + "X",
                 "x\xc3\x80yX z", 5},
        KeysCase{"AltFFromASeparator", "ab  cd\x01"s + kAltF + kAltF + "X", "ab  cdX", 7},
        KeysCase{"AltFAtTheEndStays", "ab"s + kAltF + "X", "abX", 3},
        KeysCase{"CtrlRightTwiceCrossesPunctuation",
                 "foo-bar baz\x01"s + kCtrlRight + kCtrlRight + "X", "foo-barX baz", 8},
        KeysCase{"AltFOverUtf8Words", "\xc3\xa9t\xc3\xa9 x\x01"s + kAltF + "X",
                 "\xc3\xa9t\xc3\xa9X x", 6},
        KeysCase{"AltDFromASeparator", "ab  cd ef\x01"s + kAltF + kAltD, "ab ef", 2},
        KeysCase{"AltDTwice", "ab cd ef\x01"s + kAltD + kAltD, " ef", 0},
        KeysCase{"AltBackspaceTwice", "ab cd-ef"s + kAltBackspace + kAltBackspace, "ab ", 3},
        KeysCase{"AltBackspaceAtTheStart", "ab\x01"s + kAltBackspace, "ab", 0},
        KeysCase{"CtrlWTwice", "ab cd ef\x17\x17", "ab ", 3},
        KeysCase{"CtrlWAtTheStart", "ab\x01\x17", "ab", 0},
        KeysCase{"CtrlKTwice", "abcd"s + kLeft + kLeft + "\x0b\x0b", "ab", 2},
        KeysCase{"CtrlUTwice", "abcd"s + kLeft + "\x15\x15", "d", 0},
        KeysCase{"CtrlTTwiceSwapsBack", "abc"s + kLeft + "\x14\x14", "abc", 3},
        KeysCase{"BackspaceTwiceOverUtf8", "a\xc3\xa9\xe6\x97\xa5\x7f\x7f", "a", 1},
        KeysCase{"CtrlYTwice", "ab\x15\x19\x19", "abab", 4},
        KeysCase{"CtrlRBeyondTheOldestPlaceStays",
                 "apple 1\rbanana 2\r\x12"
                 "a\x12\x12\x12\x12\x12",
                 "apple 1", 0},
        // The place found, at the line's start, still holds the longer query.
        KeysCase{"CtrlRTypingMoreStaysOnTheLineFound",
                 "ab 1\rab xa 2\r\x12"
                 "a\x12"
                 "b",
                 "ab xa 2", 0},
        KeysCase{"DownOnTheLineBeingWrittenChangesNothing",
                 "x 1\rabc"s + kLeft + kLeft + kDown + "X", "aXbc", 2},
        KeysCase{"AltCtrlHDeletesAWord", "ab cd\x1b\x08", "ab ", 3},
        KeysCase{"AltBracketThenBackspaceDeletes", "abc\x1b[\x7f", "ab", 2},
        KeysCase{"CtrlRTypingMoreKeepsThePlaceThatStillHoldsIt",
                 "xab ab\r\x12"
                 "a\x12"
                 "b",
                 "xab ab", 1},
        KeysCase{"CtrlGThenTypingInserts", "apple 1\rab\x12pp\x07X", "abX", 3},
        KeysCase{"CtrlGThenCtrlRSearchesAfresh",
                 "apple 1\rab\x12pp\x07\x12"
                 "a",
                 "apple 1", 0},
        KeysCase{"LeavingTheSearchByAnArrowKeepsTheDraft",
                 "apple 1\rbanana 2\rab\x12pp"s + kRight + kDown + kDown, "ab", 2},
        KeysCase{"LeavingTheSearchByAKeyKeepsTheDraft",
                 "apple 1\rbanana 2\rab\x12pp\x05" + std::string(kDown) + kDown, "ab", 2},
        KeysCase{"LeavingTheSearchByAltFMovesByWord", "apple pie\r\x12pp"s + kAltF + "X",
                 "appleX pie", 6},
        KeysCase{"LeftOverACharacterAndItsMark", "x"s + kAccented + kLeft + "X", "xXe\xcc\x81", 2},
        KeysCase{"LeftOverTwoMarks", "x"s + kAccented + "\xcc\x81" + kLeft + "X",
                 "xXe\xcc\x81\xcc\x81", 2},
        // A step holds a character and at most 30 marks; each mark beyond
        // is a step of its own.
        KeysCase{"LeftOverAMarkBeyondThirty", "a" + marks(35) + kLeft, "a" + marks(35), 69},
        KeysCase{"RightOverACharacterAndThirtyMarks", "a" + marks(35) + "\x01" + kRight,
                 "a" + marks(35), 61},
        KeysCase{"BackspaceTakesOneMarkBeyondThirty", "a" + marks(35) + kBackspace, "a" + marks(34),
                 69},
        KeysCase{"BackspaceAfterThirtyMarksTakesTheStep",
                 "a" + marks(30) + "b" + kLeft + kBackspace, "b", 0},
        KeysCase{"BackspaceTakesTheMarkWithIt", "x"s + kAccented + kBackspace, "x", 1},
        KeysCase{"DeleteTakesTheMarkWithIt", "x"s + kAccented + "y\x01\x06\x04", "xy", 1},
        KeysCase{"CtrlTSwapsACharacterWithItsMark", "x"s + kAccented + "\x14", "e\xcc\x81x", 4},
        KeysCase{"AMarkAtTheStartJoinsWhatIsTypedBeforeIt", "\xcc\x81"s + "a" + kLeft + kLeft + "X",
                 "X\xcc\x81"
                 "a",
                 3},
        KeysCase{"AMarkTypedJoinsTheCharacterBeforeTheCursor", "ab"s + kLeft + "\xcc\x81X",
                 "a\xcc\x81Xb", 4},
        KeysCase{"CtrlWTwiceJoinsInTheLinesOrder", "foo-bar baz.qux\x17\x17\x19", "foo-bar baz.qux",
                 15},
        KeysCase{"CtrlWThenCtrlUJoin", "ab cd ef\x17\x15\x19", "ab cd ef", 8},
        KeysCase{"AltDTwiceJoins", "ab cd ef\x01"s + kAltD + kAltD + "\x05\x19", " efab cd", 8},
        KeysCase{"CtrlKAfterCtrlUJoinsAtTheEnd", "abcd"s + kLeft + kLeft + "\x15\x0b\x19", "abcd",
                 4},
        KeysCase{"AnotherKeyEndsTheRunOfKills", "ab cd\x17"s + kLeft + "\x17\x05\x19", " ab", 3},
        KeysCase{"UndoTakesBackTypingAsOneStep", "abc\x1f", "", 0},
        KeysCase{"UndoTakesBackOneStepAtATime", "abc\x01X\x1f", "abc", 0},
        KeysCase{"UndoAgainTakesBackTheNextStep", "abc\x01X\x1f\x1f", "", 0},
        KeysCase{"UndoTakesBackAKill", "ab cd\x17\x1f", "ab cd", 5},
        KeysCase{"UndoTakesBackAYank", "ab\x15\x19\x19\x1f", "ab", 2},
        KeysCase{"UndoTakesBackADeletion", "abc\x7f\x7f\x1f", "ab", 2},
        KeysCase{"UndoTakesBackARecall", "x 1\rab"s + kUp + "\x1f", "ab", 2},
        KeysCase{"UndoTakesBackASearchResult", "apple 1\rab\x12pp\x05\x1f", "ab", 2},
        KeysCase{"UndoWithNothingToUndo",
                 "\x1f"
                 "a",
                 "a", 1},
        KeysCase{"UndoStopsAtTheLineAsThePromptCame", "x 1\rab\x1f\x1f\x1f", "", 0},
        KeysCase{"CtrlXCtrlUUndoes", "ab cd\x17\x18\x15", "ab cd", 5},
        KeysCase{"CtrlXThenAnotherKeyIsThatKey", "ab\x18\x01X", "Xab", 1},
        KeysCase{"RxvtCtrlLeft", "ab cd ef\x1bOdX", "ab cd Xef", 7},
        KeysCase{"RxvtCtrlRight", "ab cd ef\x01\x1bOcX", "abX cd ef", 3},
        KeysCase{"RxvtAltLeft", "ab cd ef\x1b\x1b[DX", "ab cd Xef", 7},
        KeysCase{"RxvtAltRight", "ab cd ef\x01\x1b\x1b[CX", "abX cd ef", 3},
        // Modifiers bound to nothing leave the key as it is without them.
        KeysCase{"ShiftLeftIsLeft", "abc\x1b[1;2DX", "abXc", 3},
        KeysCase{"MetaLeftIsLeft", "abc\x1b[1;9DX", "abXc", 3},
        KeysCase{"CtrlAltLeftMovesByWord", "ab cd ef\x1b[1;7DX", "ab cd Xef", 7},
        KeysCase{"CtrlHomeIsHome", "abc\x1b[1;5HX", "Xabc", 1},
        KeysCase{"RxvtCtrlHomeIsHome", "abc\x1b[7^X", "Xabc", 1},
        KeysCase{"CtrlDeleteDeletes", "abc\x01\x1b[3;5~", "bc", 0},
        KeysCase{"RxvtShiftDeleteDeletes", "abc\x01\x1b[3$", "bc", 0},
        KeysCase{"RxvtShiftInsertEndsAtItsDollar", "a\x1b[2$b", "ab", 2},
        KeysCase{"CtrlUpRecalls", "x 1\rab\x1b[1;5A", "x 1", 3},
        KeysCase{"RxvtCtrlUpRecalls", "x 1\rab\x1bOa", "x 1", 3},
        KeysCase{"AltWithAControlKeyIsThatKey", "x 1\rab\x1b\x10", "x 1", 3},
        KeysCase{"ACursorReportNotAskedForIsAKeyThatDoesNothing", "a\x1b[1;2Rb", "ab", 2},
        // The Linux console's F1 to F5 do nothing, as the other function
        // keys do; rxvt's Shift with an arrow is the arrow.
        KeysCase{"CtrlShiftLeftMovesAWord", "ab cd ef\x1b[1;6DX", "ab cd Xef", 7},
        // A query that failed, taken back to nothing, finds again.
        KeysCase{"CtrlRAfterAFailedQueryIsErased",
                 "alpha 1\r\x12zz\x7f\x7f"
                 "al",
                 "alpha 1", 0},
        KeysCase{"LinuxConsoleF1ToF5", "abc\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E", "abc", 3},
        KeysCase{"RxvtShiftLeftAndRight",
                 "abc\x1b[d\x1b[dX\x1b[c"
                 "Y",
                 "aXbYc", 4}),
    nameOf<KeysCase>);

// Enter takes the cursor to the line's end, where its last drawing shows it,
// as readline's does: a long line entered from its start shows its end.
TEST(EnterTest, EndsWithTheCursorAtTheLinesEnd) {
    LineEditor editor;
    editor.begin();
    LineEditor::Event event = LineEditor::Event::none;
    const std::string_view keys = "abc\x01\r";
    for (std::size_t taken = 0; taken < keys.size() && event == LineEditor::Event::none;) {
        taken += editor.feed(keys.substr(taken), event);
    }
    ASSERT_EQ(event, LineEditor::Event::entered);
    EXPECT_EQ(editor.cursor(), 3u);
}

// Alt with a key, as a terminal sends it: ESC before the key.
std::string alt(char key) { return {'\x1b', key}; }

// Keys one at a time, each drawn, as a person types them; the bells they
// rang in all.
struct RungCase {
    // cppcheck-suppress unusedStructMember ; read by nameOf
    std::string name;
    std::vector<std::string> keys;
    std::string line;
    std::size_t cursor;
    std::size_t bells;
};

std::ostream& operator<<(std::ostream& os, const RungCase& testCase) { return os << testCase.name; }

class RingTest : public testing::TestWithParam<RungCase> {};

TEST_P(RingTest, LeavesThisLineAndCursorAndRings) {
    const RungCase& testCase = GetParam();
    Typist typist;
    std::size_t bells = 0;
    for (const std::string& key : testCase.keys) {
        typist.type(key);
        bells += typist.editor.draw("key? ", 80).bell ? 1 : 0;
    }
    EXPECT_EQ(typist.editor.line(), testCase.line);
    EXPECT_EQ(typist.editor.cursor(), testCase.cursor);
    EXPECT_EQ(bells, testCase.bells);
}

constexpr char kCtrlW[] = "\x17";
constexpr char kCtrlY[] = "\x19";
constexpr char kUndo[] = "\x1f";
constexpr char kAltY[] = "\x1by";
constexpr char kAltDot[] = "\x1b.";

// Eleven kills apart, k0 to k10: the ring keeps the newest ten.
std::vector<std::string> elevenKills() {
    std::vector<std::string> keys;
    for (int i = 0; i <= 10; ++i) {
        keys.push_back("k" + std::to_string(i));
        keys.emplace_back(kCtrlW);
    }
    return keys;
}

// Takes the first list by value and adds to that copy, which leaves a shared list such as kTyped
// unchanged from case to case.
std::vector<std::string> operator+(std::vector<std::string> keys,
                                   const std::vector<std::string>& more) {
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
}

// The kill ring and Alt-Y, the words of earlier lines with Alt-. and Alt-_,
// the history's ends with Alt-< and Alt->, and Alt-R, as readline's emacs
// mode does them; each one step of undo.
INSTANTIATE_TEST_SUITE_P(
    Readline, RingTest,
    testing::Values(
        // Refused where the line would pass its limit.
        RungCase{"AltDotPastTheLinesLimitRingsTheBell",
                 {"a bb\r", std::string(LineEdit::lineLimit - 1, 'x'), kAltDot},
                 std::string(LineEdit::lineLimit - 1, 'x'),
                 LineEdit::lineLimit - 1,
                 1},
        RungCase{"AltYPastTheLinesLimitRingsTheBell",
                 {std::string(1000, 'L'), "\x15", "s", "\x15",
                  std::string(LineEdit::lineLimit - 500, 'x'), kCtrlY, kAltY},
                 std::string(LineEdit::lineLimit - 500, 'x') + "s",
                 LineEdit::lineLimit - 499,
                 1},
        RungCase{"AltYAfterCtrlYTakesTheOlderKill",
                 {"aaa", kCtrlW, "bbb", kCtrlW, kCtrlY, kAltY},
                 "aaa",
                 3,
                 0},
        RungCase{"AltYGoesRoundToTheNewest",
                 {"aaa", kCtrlW, "bbb", kCtrlW, kCtrlY, kAltY, kAltY},
                 "bbb",
                 3,
                 0},
        RungCase{"AltYReplacesOnlyTheYank",
                 {"aaa", kCtrlW, "bbb", kCtrlW, "xy", kLeft, kCtrlY, kAltY},
                 "xaaay",
                 4,
                 0},
        RungCase{"AltYAfterAnotherKeyRingsTheBell", {"aaa", kCtrlW, "x", kAltY}, "x", 1, 1},
        RungCase{"AltYAfterAYankAndAMoveRingsTheBell",
                 {"aaa", kCtrlW, kCtrlY, kLeft, kAltY},
                 "aaa",
                 2,
                 1},
        RungCase{"AltYWithNoKillsRingsTheBell", {"ab", kCtrlY, kAltY}, "ab", 2, 1},
        RungCase{"JoinedKillsAreOneOnTheRing",
                 {"aaa bbb", kCtrlW, kCtrlW, "x", kCtrlY, kAltY},
                 "xaaa bbb",
                 8,
                 0},
        RungCase{
            "TheRingKeepsTheNewestTen",
            elevenKills() + std::vector<std::string>{kCtrlY} + std::vector<std::string>(10, kAltY),
            "k10", 3, 0},
        RungCase{"UndoTakesBackAltYThenCtrlY",
                 {"aaa", kCtrlW, "bbb", kCtrlW, kCtrlY, kAltY, kUndo},
                 "bbb",
                 3,
                 0},
        RungCase{"AltDotPutsTheLastWordOfTheLineBefore", {"x 1\r", "y 22\r", kAltDot}, "22", 2, 0},
        RungCase{"AltDotAgainTakesTheLineBeforeThat",
                 {"x 1\r", "y 22\r", "ab ", kAltDot, kAltDot},
                 "ab 1",
                 4,
                 0},
        RungCase{"AltDotPastTheOldestRingsTheBell", {"x 1\r", kAltDot, kAltDot}, "1", 1, 1},
        RungCase{"AltDotWithoutALineBeforeRingsTheBell", {"ab", kAltDot}, "ab", 2, 1},
        RungCase{"AltDotTakesAWordBetweenWhiteSpace", {"k.x v-1  \r", kAltDot}, "v-1", 3, 0},
        RungCase{"AltUnderscoreIsAltDot", {"x 1\r", "ab ", "\x1b_"}, "ab 1", 4, 0},
        RungCase{"AltDotOnARecalledLineTakesTheLineBeforeIt",
                 {"x 1\r", "y 2\r", kUp, " ", kAltDot},
                 "y 2 1",
                 5,
                 0},
        RungCase{"UndoTakesBackOneAltDot", {"x 1\r", "y 2\r", kAltDot, kAltDot, kUndo}, "2", 1, 0},
        RungCase{
            "AltLessGoesToTheOldestLine", {"x 1\r", "y 2\r", "z 3\r", "ab", "\x1b<"}, "x 1", 3, 0},
        RungCase{"AltGreaterComesBackToTheLineBeingWritten",
                 {"x 1\r", "y 2\r", "ab", "\x1b<", "\x1b>"},
                 "ab",
                 2,
                 0},
        RungCase{"AltRPutsARecalledLineBack", {"x 1\r", kUp, "\x7f", "2", "\x1br"}, "x 1", 3, 0},
        RungCase{"AltROnANewLineEmptiesIt", {"ab", "\x1br"}, "", 0, 0},
        RungCase{"UndoTakesBackAltR", {"ab", "\x1br", kUndo}, "ab", 2, 0}),
    nameOf<RungCase>);

constexpr char kCtrlA[] = "\x01";
constexpr char kCtrlE[] = "\x05";
constexpr char kCtrlF[] = "\x06";
constexpr char kCtrlH[] = "\x08";
constexpr char kFind[] = "\x1d";
constexpr char kFindBack[] = "\x1b\x1d";
constexpr char kMark[] = {'\0', '\0'};
constexpr char kSwapMark[] = "\x18\x18";

// The case of a word, two words swapped, a character found, the mark: as
// readline's emacs mode does them, each one step of undo.
INSTANTIATE_TEST_SUITE_P(
    Words, RingTest,
    testing::Values(
        RungCase{"AltUFromTheCursorToTheWordsEnd",
                 {"hello world", kAltB, "\x1bu"},
                 "hello WORLD",
                 11,
                 0},
        RungCase{"AltUMidWordTakesTheRestOfIt", {"hello", kLeft, kLeft, "\x1bu"}, "helLO", 5, 0},
        RungCase{"AltCAtTheStartThenAltL",
                 {"hello WORLD", kCtrlA, alt('c'), "\x1bl"},
                 "Hello world",
                 11,
                 0},
        RungCase{"AltCLowersTheRest", {"hELLO", kCtrlA, alt('c')}, "Hello", 5, 0},
        RungCase{"AltUOnAOneLetterWord", {"x y", kCtrlA, "\x1bu"}, "X y", 1, 0},
        RungCase{"AltCtrlRightBracketFromItsOwnCharacterFindsTheOneBefore",
                 {"xaxb", kLeft, kLeft, "\x1b\x1d", "x"},
                 "xaxb",
                 0,
                 0},
        // The mark is the line's own: a new line's starts at its start.
        RungCase{"TheMarkOfTheLineBeforeIsNotKept",
                 {"abcdef", std::string(1, '\0'), "\r", "ab", "\x18\x18"},
                 "ab",
                 0,
                 0},
        RungCase{"AltUInUtf8", {"h\xc3\xa9llo", kCtrlA, "\x1bu"}, "H\xc3\x89LLO", 6, 0},
        RungCase{"AltUKeepsBytesThatAreNotCharacters",
                 {"a\xff"
                  "b",
                  kCtrlA, "\x1bu"},
                 "A\xff"
                 "B",
                 3,
                 0},
        RungCase{"AltUAtTheEndChangesNothing", {"ab ", "\x1bu"}, "ab ", 3, 0},
        RungCase{"UndoTakesBackAltU", {"ab", kCtrlA, "\x1bu", kUndo}, "ab", 0, 0},
        RungCase{
            "AltTAtTheEndSwapsTheLastTwoWords", {"one two three", "\x1bt"}, "one three two", 13, 0},
        RungCase{"AltTInAWordSwapsItWithTheOneBefore",
                 {"one three two", kCtrlA, kAltF, kAltF, kAltB, kCtrlF, "\x1bt", "Z"},
                 "three oneZ two",
                 10,
                 0},
        RungCase{"AltTInTheFirstWordRingsTheBell", {"one two", kCtrlA, "\x1bt"}, "one two", 0, 1},
        RungCase{"AltTWithOneWordRingsTheBell", {"one", "\x1bt"}, "one", 3, 1},
        RungCase{"UndoTakesBackAltT", {"one two", "\x1bt", kUndo}, "one two", 7, 0},
        RungCase{
            "CtrlBracketFindsTheNextPlace", {"abcabc", kCtrlA, kFind, "c", "Z"}, "abZcabc", 3, 0},
        RungCase{"CtrlBracketAgainFindsTheOneAfter",
                 {"abcabc", kCtrlA, kFind, "c", kFind, "c", "Z"},
                 "abcabZc",
                 6,
                 0},
        RungCase{
            "AltCtrlBracketFindsTheOneBefore", {"abcabc", kFindBack, "a", "Q"}, "abcQabc", 4, 0},
        RungCase{"CtrlBracketWithNoPlaceRingsTheBell", {"abc", kCtrlA, kFind, "q"}, "abc", 0, 1},
        RungCase{"CtrlBracketFindsACharacterNotABytePart",
                 {"\xc3\xa9x\xc3\xa9", kCtrlA, kFind, "\xc3\xa9", "Z"},
                 "\xc3\xa9xZ\xc3\xa9",
                 4,
                 0},
        RungCase{"CtrlBracketPassesAMarkOfACharacter",
                 {"xe\xcc\x81", kCtrlA, kFind, "\xcc\x81"},
                 "xe\xcc\x81",
                 0,
                 1},
        RungCase{"CtrlBracketTextAfterTheCharacterIsTyped",
                 {"abcabc", kCtrlA, kFind, "cXY"},
                 "abXYcabc",
                 4,
                 0},
        RungCase{"CtrlBracketThenAnArrowRingsTheBell", {"abc", kCtrlA, kFind, kRight}, "abc", 0, 1},
        RungCase{"CtrlXCtrlXSwapsTheCursorAndTheMark",
                 {"abcdef", kCtrlA, kCtrlF, std::string(kMark, 1), kCtrlE, kSwapMark, "Z"},
                 "aZbcdef",
                 2,
                 0},
        RungCase{"CtrlXCtrlXTwiceComesBack",
                 {"abcdef", kCtrlA, std::string(kMark, 1), kCtrlE, kSwapMark, kSwapMark, "Z"},
                 "abcdefZ",
                 7,
                 0},
        RungCase{"TheMarkStaysWhereItWasSet",
                 {"abcdef", std::string(kMark, 1), kCtrlA, "XY", kSwapMark, "Z"},
                 "XYabcdZef",
                 7,
                 0},
        RungCase{"TheMarkStaysWithinTheLine",
                 {"abcdef", kCtrlA, kCtrlF, std::string(kMark, 1), kCtrlE, kCtrlH, kCtrlH, kCtrlH,
                  kCtrlH, kCtrlH, kSwapMark, "Z"},
                 "aZ",
                 2,
                 0},
        RungCase{"ANewLineHasTheMarkAtItsStart", {"x 1\r", "ab", kSwapMark, "Z"}, "Zab", 1, 0}),
    nameOf<RungCase>);

std::string copies(std::string_view text, std::size_t count) {
    std::string all;
    for (std::size_t i = 0; i < count; ++i) {
        all.append(text);
    }
    return all;
}

// The lines "a1 b1 c1 d1" to "a3 b3 c3 d3" entered.
std::vector<std::string> threeLinesOfFour() {
    return {"a1 b1 c1 d1\r", "a2 b2 c2 d2\r", "a3 b3 c3 d3\r"};
}

// A count typed with Alt-digits and Alt--, and then with plain digits, for
// the key that follows, as readline takes it: one step of undo however far
// it reaches.
INSTANTIATE_TEST_SUITE_P(
    Counts, RingTest,
    testing::Values(
        RungCase{"ACountRepeatsATypedCharacter",
                 {"\x1b"
                  "3",
                  "x"},
                 "xxx",
                 3,
                 0},
        RungCase{"DigitsAfterAltDigitGoOnWithTheCount",
                 {"\x1b"
                  "1",
                  "2", "x"},
                 std::string(12, 'x'),
                 12,
                 0},
        RungCase{"DigitsAndTextAtOnce",
                 {"\x1b"
                  "1",
                  "2xy"},
                 std::string(12, 'x') + "y",
                 13,
                 0},
        RungCase{"ACountedCharacterIsOneUndoStep", {"ab", alt('3'), "x", kUndo}, "ab", 2, 0},
        RungCase{"ACountOfZeroMovesNothing", {"abc", kCtrlA, alt('0'), kRight, "Z"}, "Zabc", 1, 0},
        RungCase{"ACountMovesSoManyCharacters", {"abcdef", alt('3'), kLeft, "Z"}, "abcZdef", 4, 0},
        RungCase{"ANegativeCountMovesTheOtherWay",
                 {"abcdef", kCtrlA, "\x1b-", alt('2'), kLeft, "Z"},
                 "abZcdef",
                 3,
                 0},
        RungCase{"AltMinusAloneIsMinusOne", {"abc", "\x1b-", alt('d')}, "", 0, 0},
        RungCase{"ACountMovesSoManyWords",
                 {"one two three four", alt('2'), kAltB, "Z"},
                 "one two Zthree four",
                 9,
                 0},
        RungCase{"ACountedBackspaceIsOneUndoStep",
                 {"abcdef", alt('3'), kBackspace, kUndo},
                 "abcdef",
                 6,
                 0},
        RungCase{"ACountedBackspace", {"abcdef", alt('3'), kBackspace}, "abc", 3, 0},
        RungCase{"ANegativeCtrlKKillsBackToTheStart",
                 {"abcdef", kLeft, kLeft, "\x1b-", "\x0b"},
                 "ef",
                 0,
                 0},
        RungCase{"ACountKillsSoManyWordsAsOneKill",
                 {"one two three", alt('2'), "\x1b\x7f", kCtrlA, kCtrlY},
                 "two threeone ",
                 9,
                 0},
        RungCase{"ACountOfCaseWords",
                 {"hello big world", kCtrlA, alt('2'), "\x1bu"},
                 "HELLO BIG world",
                 9,
                 0},
        RungCase{"ANegativeCountOfCaseWordsLeavesTheCursor",
                 {"HELLO WORLD", "\x1b-", "\x1bl"},
                 "HELLO world",
                 11,
                 0},
        RungCase{"AltZeroAltDotIsTheFirstWord", {"x 1 y\r", alt('0'), kAltDot}, "x", 1, 0},
        RungCase{"ACountedAltDotIsThatWord", {"x 1 y\r", alt('1'), kAltDot}, "1", 1, 0},
        RungCase{"ANegativeAltDotCountsBackFromTheLast", {"x 1 y\r", "\x1b-", kAltDot}, "1", 1, 0},
        RungCase{"AnAltDotCountPastTheWordsRingsTheBell", {"x 1\r", alt('5'), kAltDot}, "", 0, 1},
        // A run of Alt-. keeps the word number of its first key, and each
        // later one goes a line further back, a count between them
        // notwithstanding; a negative one turns the walk round.
        RungCase{"AltDotAfterACountedAltDotTakesThatWordOfTheLineBefore",
                 threeLinesOfFour() + std::vector<std::string>{alt('1'), kAltDot, kAltDot}, "b2", 2,
                 0},
        RungCase{"AltDotAfterAnotherCountedOne",
                 threeLinesOfFour() + std::vector<std::string>{alt('2'), kAltDot, kAltDot}, "c2", 2,
                 0},
        RungCase{"ACountedAltDotInARunGoesOnWithTheRun",
                 threeLinesOfFour() + std::vector<std::string>{kAltDot, alt('1'), kAltDot}, "d2", 2,
                 0},
        RungCase{"ANegativeAltDotInARunTurnsBack",
                 threeLinesOfFour() +
                     std::vector<std::string>{kAltDot, kAltDot, kAltDot, "\x1b-", kAltDot},
                 "d2", 2, 0},
        RungCase{"ATypedDigitOfACountGoesOnWithTheRun",
                 threeLinesOfFour() + std::vector<std::string>{kAltDot, alt('1'), "1", kAltDot},
                 "d2", 2, 0},
        RungCase{"AltDotTurnedBackGoesOnTowardsTheNewer",
                 threeLinesOfFour() +
                     std::vector<std::string>{kAltDot, kAltDot, kAltDot, "\x1b-", kAltDot, kAltDot},
                 "d3", 2, 0},
        RungCase{"AltDotTurnedBackStopsAtTheLineBefore",
                 threeLinesOfFour() + std::vector<std::string>{kAltDot, "\x1b-", kAltDot}, "d3", 2,
                 0},
        RungCase{"AltDotPastTheOldestInARunRingsTheBellAndKeepsTheWord",
                 threeLinesOfFour() + std::vector<std::string>{kAltDot, kAltDot, kAltDot, kAltDot},
                 "d1", 2, 1},
        RungCase{"AKillAfterACountAppendsToTheKillBefore",
                 {"one two three", kCtrlW, alt('1'), kCtrlW, kCtrlY},
                 "one two three",
                 13,
                 0},
        // After digits, Alt-- and - are typed so many times.
        RungCase{"AltMinusAfterDigitsIsTyped", {"abc", alt('2'), "\x1b-", "x"}, "abc--x", 6, 0},
        RungCase{"MinusAfterDigitsIsTyped", {"abc", alt('2'), "-", "x"}, "abc--x", 6, 0},
        RungCase{"ACountDragsTheCharacterBeforeTheCursorOn",
                 {"abcdef", kCtrlA, kCtrlF, kCtrlF, alt('3'), "\x14", "Z"},
                 "acdebZf",
                 6,
                 0},
        RungCase{"ANegativeCtrlTChangesNothing",
                 {"abcdef", kCtrlA, kCtrlF, kCtrlF, kCtrlF, kCtrlF, "\x1b-", alt('2'), "\x14"},
                 "abcdef",
                 4,
                 0},
        RungCase{"ACountedAltTSwapsWithTheWordSoFarOn",
                 {"one two three four", kCtrlA, kAltF, alt('2'), "\x1bt", "Z"},
                 "three two oneZ four",
                 14,
                 0},
        RungCase{"ANegativeAltTAtTheEndRingsTheBell",
                 {"one two three four", "\x1b-", "\x1bt"},
                 "one two three four",
                 18,
                 1},
        RungCase{
            "ACountedUpGoesSoFarBack", {"a 1\r", "b 2\r", "c 3\r", alt('2'), kUp}, "b 2", 3, 0},
        RungCase{"ACountPastTheLimitRingsTheBellAndIsDropped",
                 {"\x1b"
                  "1",
                  "0000000", "x"},
                 "x",
                 1,
                 1},
        RungCase{"ACountAtTheLimitIsTaken",
                 {"\x1b"
                  "1",
                  "000000", kLeft, "x"},
                 "x",
                 1,
                 0},
        RungCase{"ACountPastTheLinesLimitRingsTheBell",
                 {alt('9'), "99999", "\xe6\x97\xa5", alt('9'), "99999", "\xe6\x97\xa5"},
                 copies("\xe6\x97\xa5", 999999),
                 std::size_t{999999} * 3,
                 1}),
    nameOf<RungCase>);

TEST(LineEditorTest, EnterGivesTheWholeLineWhereverTheCursorIs) {
    Typist typist;
    // The cursor stands at 1 when \r comes, yet the text behind it must be entered too. The second
    // line ends in \n, which counts as Enter just as \r does.
    typist.type("x 1"s + kLeft + kLeft + "\ry\n");
    EXPECT_EQ(typist.lines, (std::vector<std::string>{"x 1", "y"}));
}

TEST(LineEditorTest, BytesTypedApartJoinIntoOneCharacter) {
    Typist typist;
    // Separate calls, as when a read ends in the middle of a character. The step left must then
    // pass both bytes at once and reach 0; stopping at 1 would mean they were kept as two
    // characters.
    typist.type("\xc3");
    typist.type("\xa9");
    typist.type(kLeft);
    EXPECT_EQ(typist.editor.line(), "\xc3\xa9");
    EXPECT_EQ(typist.editor.cursor(), 0u);
}

TEST(LineEditorTest, CtrlREnterEntersTheLineFound) {
    Typist typist;
    // The search is still open when \r arrives. Enter both ends it and enters the line found, with
    // no second Enter needed.
    typist.type(
        "apple 1\rbanana 2\r\x12"
        "app\r");
    EXPECT_EQ(typist.lines.back(), "apple 1");
}

TEST(LineEditorTest, EditingARecalledLineLeavesTheLineKept) {
    Typist typist;
    typist.type("x 1\r"s + kUp + kBackspace + "9\r");
    EXPECT_EQ(typist.lines, (std::vector<std::string>{"x 1", "x 9"}));
    typist.type(std::string(kUp) + kUp);
    EXPECT_EQ(typist.editor.line(), "x 1");
    typist.type(kDown);
    EXPECT_EQ(typist.editor.line(), "x 9");
}

TEST(LineEditorTest, HistoryKeepsTheLastThousandLines) {
    Typist typist;
    for (int i = 0; i <= 1000; ++i) {
        typist.type(std::to_string(i) + "\r");
    }
    typist.type(kUp);
    EXPECT_EQ(typist.editor.line(), "1000");
    for (int i = 0; i < 1000; ++i) {
        typist.type(kUp);
    }
    EXPECT_EQ(typist.editor.line(), "1");
}

struct SignalCase {
    // cppcheck-suppress unusedStructMember ; read by nameOf
    std::string name;
    SignalKeys signals;
    std::string keys;
    // Then: the line, the signal keys read, and the lines entered.
    std::string line;
    int interrupts;
    int quits;
    int suspends;
    std::vector<std::string> entered = {};
};

std::ostream& operator<<(std::ostream& os, const SignalCase& testCase) {
    return os << testCase.name;
}

class SignalKeysTest : public testing::TestWithParam<SignalCase> {};

TEST_P(SignalKeysTest, ComeBeforeEveryBinding) {
    const SignalCase& testCase = GetParam();
    Typist typist;
    typist.editor.signalKeys(testCase.signals);
    typist.type(testCase.keys);
    EXPECT_EQ(typist.editor.line(), testCase.line);
    EXPECT_EQ(typist.interrupts, testCase.interrupts);
    EXPECT_EQ(typist.quits, testCase.quits);
    EXPECT_EQ(typist.suspends, testCase.suspends);
    EXPECT_EQ(typist.lines, testCase.entered);
}

const SignalKeys kUsual;
const SignalKeys kNone{SignalKeys::none, SignalKeys::none, SignalKeys::none};
// As after stty intr ^X, quit q, susp ^@.
const SignalKeys kMoved{0x18, 'q', 0x00};

INSTANTIATE_TEST_SUITE_P(
    Keys, SignalKeysTest,
    testing::Values(
        SignalCase{"CtrlCDropsTheLine", kUsual, "abc\x03", "", 1, 0, 0},
        SignalCase{"WhatFollowsIsTheNextLine", kUsual,
                   "abc\x03"
                   "de",
                   "de", 1, 0, 0},
        SignalCase{
            "TheLineDroppedIsNoHistory", kUsual, "a 1\rxyz\x03"s + kUp, "a 1", 1, 0, 0, {"a 1"}},
        SignalCase{"TheUndoIsFresh", kUsual, "abc\x03\x1f", "", 1, 0, 0},
        SignalCase{"AfterCtrlV", kUsual, "\x16\x03", "\x03", 0, 0, 0},
        SignalCase{"AfterCtrlQ", kUsual, "\x11\x1a", "\x1a", 0, 0, 0},
        SignalCase{"InAPaste", kUsual, "\x1b[200~a\x03\x1a\x1c\x13\x11\x1b[201~",
                   "a\x03\x1a\x1c\x13\x11", 0, 0, 0},
        SignalCase{"WithAlt", kUsual, "ab\x1b\x03", "", 1, 0, 0},
        SignalCase{"AfterCtrlX", kUsual, "ab\x18\x03", "", 1, 0, 0},
        SignalCase{"AfterCtrlRightBracket", kUsual, "ab\x1d\x03", "", 1, 0, 0},
        // What waited for the next key goes with the line.
        SignalCase{"CtrlRightBracketGoesWithTheLine", kUsual, "ab\x1d\x03x", "x", 1, 0, 0},
        SignalCase{"ACountGoesWithTheLine", kUsual,
                   "\x1b"
                   "3\x03x",
                   "x", 1, 0, 0},
        SignalCase{"InASearch",
                   kUsual,
                   "ab 1\r\x12"
                   "ab\x03",
                   "",
                   1,
                   0,
                   0,
                   {"ab 1"}},
        // Quit and suspend leave the line as it is, for after the stop.
        SignalCase{"CtrlBackslashQuits", kUsual, "ab\x1c", "ab", 0, 1, 0},
        SignalCase{"CtrlZSuspends", kUsual,
                   "ab\x1a"
                   "c",
                   "abc", 0, 0, 1},
        // One byte set for several: the interrupt, then quit, as the
        // terminal takes them.
        SignalCase{"TheInterruptFirst", SignalKeys{0x03, 0x03, 0x03}, "ab\x03", "", 1, 0, 0},
        SignalCase{"ThenQuit", SignalKeys{0x03, 0x1a, 0x1a}, "ab\x1a", "ab", 0, 1, 0},
        SignalCase{"DisabledKeysAreNoKeys", kNone, "ab\x03\x1c\x1a", "ab", 0, 0, 0},
        // The terminal's settings: Ctrl-X interrupts, before its prefix; a
        // printable quit key ends a run of text; Ctrl-@ suspends, and no
        // longer sets the mark.
        SignalCase{"MovedInterrupt", kMoved,
                   "ab\x03\x18"
                   "c",
                   "c", 1, 0, 0},
        SignalCase{"PrintableQuit", kMoved, "abqc", "abc", 0, 1, 0},
        SignalCase{"APrintableKeyInAPasteIsText", kMoved, "\x1b[200~aqb\x1b[201~", "aqb", 0, 0, 0},
        SignalCase{"AfterCtrlVAPrintableKeyIsText", kMoved, "a\x16q", "aq", 0, 0, 0},
        SignalCase{"NulSuspends", kMoved, "a\0b"s, "ab", 0, 0, 1}),
    nameOf<SignalCase>);

// Ctrl-X waits for the next key no longer once Ctrl-C has dropped its line:
// Ctrl-U on the next is Ctrl-U, and not Ctrl-X Ctrl-U's undo, which would
// ring the bell with nothing to undo.
TEST(LineEditorTest, CtrlXBeforeCtrlCWaitsOnNoLine) {
    Typist typist;
    typist.type("ab\x18\x03\x15");
    EXPECT_EQ(typist.interrupts, 1);
    EXPECT_FALSE(typist.editor.draw("key? ", 80).bell);
    typist.type("\x18\x15");
    EXPECT_TRUE(typist.editor.draw("key? ", 80).bell);
}

// Ctrl-C's echo stands where the cursor was, as much of it as the row may
// still write: never in its last column, but on a row that has no other.
// The cursor itself always has a column to spare.
TEST(LineEditorTest, CtrlCsEchoEndsBeforeTheLastColumn) {
    const std::pair<std::size_t, std::string> widths[] = {{10, "^C"}, {9, "^"}, {2, "^"}, {1, "^"}};
    for (const auto& [width, echo] : widths) {
        Typist typist;
        typist.type("ab");
        typist.editor.draw("key? ", width);
        EXPECT_EQ(typist.editor.interruptEcho(width), echo) << width;
    }
}

TEST(LineEditorTest, CtrlDOnAnEmptyLineEndsTheInput) {
    Typist typist;
    // The line is emptied again before Ctrl-D. With text in it the same key deletes the character
    // under the cursor, or does nothing at the end, and the input would not end.
    typist.type("a\x7f\x04");
    EXPECT_TRUE(typist.ended);
}

TEST(LineEditorTest, CtrlLAsksForAClearScreenAndKeepsTheLine) {
    Typist typist;
    // The Ctrl-L comes in the middle of typing, so the event must leave both the text and the
    // cursor alone for the c to land after "ab".
    typist.type(
        "ab\x0c"
        "c");
    EXPECT_EQ(typist.clears, 1);
    EXPECT_EQ(typist.editor.line(), "abc");
}

TEST(LineEditorTest, WhatFollowsEnterIsLeftForTheNextLine) {
    LineEditor editor;
    editor.begin();
    LineEditor::Event event = LineEditor::Event::none;
    // Three characters and the \r make four bytes. The v is not used, which lets the caller take
    // the line and call begin before offering it again.
    EXPECT_EQ(editor.feed("k 1\rv", event), 4u);
    EXPECT_EQ(event, LineEditor::Event::entered);
}

TEST(LineEditorTest, WithoutUtf8EveryByteIsACharacter) {
    Typist typist(false);
    // One backspace after two bytes that would be a single character in UTF-8. Here it takes just
    // the second.
    typist.type("\xc3\xa9\x7f");
    EXPECT_EQ(typist.editor.line(), "\xc3");
}

struct DrawCase {
    // cppcheck-suppress unusedStructMember ; read by nameOf
    std::string name;
    // What stands in the row before the line, such as the prompt. It scrolls away together with
    // the line's start when the row is too narrow.
    std::string lead;
    std::string keys;
    // In columns; 0 means that the width is not known.
    std::size_t width;
    std::string row;  // as the screen then shows it
    std::size_t cursor;
};

std::ostream& operator<<(std::ostream& os, const DrawCase& testCase) { return os << testCase.name; }

// What a row drawn for `width` columns shows on a terminal of that width, over
// a row that showed something else before, as a person reads it.
TerminalRow shownOnScreen(const std::string& drawn, std::size_t width) {
    const std::size_t columns = width == 0 ? 80 : width;
    Screen screen(1, columns);
    screen.feed(std::string(columns - 1, '#') + drawn);
    return {screen.rowAsSeen(0), screen.cursorColumn()};
}

class DrawTest : public testing::TestWithParam<DrawCase> {};

TEST_P(DrawTest, ShowsThisRow) {
    const DrawCase& testCase = GetParam();
    Typist typist;
    typist.type(testCase.keys);
    // The editor has drawn nothing before this and cannot know of the filler, so this first
    // drawing has to write the whole row.
    const TerminalRow row =
        shownOnScreen(typist.editor.draw(testCase.lead, testCase.width).bytes, testCase.width);
    EXPECT_EQ(row.text, testCase.row);
    EXPECT_EQ(row.cursor, testCase.cursor);
}

// Longer than the rows it is drawn in, so the view has to scroll. With the cursor at the end, 39
// letters are shown at 80 columns and 9 at 20.
const std::string kHundred(100, 'a');

std::string repeatedKey(const std::string& key, std::size_t times) {
    std::string keys;
    for (std::size_t i = 0; i < times; ++i) {
        keys += key;
    }
    return keys;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DrawTest,
    testing::Values(
        DrawCase{"LeadThenLine", "key? ", "ab", 80, "key? ab", 7},
        DrawCase{"CursorInside", "key? ", "ab"s + kHome, 80, "key? ab", 5},
        DrawCase{"BegunRow", "key? value ? ", "37", 80, "key? value ? 37", 15},
        DrawCase{"NothingAtTheStart", "", "", 80, "", 0},
        // A count being typed stands in the prompt's place.
        DrawCase{"ACountInThePromptsPlace", "key? ",
                 "ab\x1b"
                 "1"
                 "2",
                 80, "(arg: 12) ab", 12},
        DrawCase{"ANegativeCount", "key? value ? ", "ab\x1b-", 80, "(arg: -1) ab", 12},
        DrawCase{"ACountTakenGivesThePromptBack", "key? ", alt('2') + "x", 80, "key? xx", 7},
        // The cursor at the end never stands in the row's last column: a line
        // that would fill all but that column scrolls.
        DrawCase{"ALineThatLeavesTheCursorAColumnFits", "key? ", std::string(73, 'a'), 80,
                 "key? " + std::string(73, 'a'), 78},
        DrawCase{"ALineThatWouldPutTheCursorInTheLastColumnScrolls", "key? ", std::string(74, 'a'),
                 80, "<" + std::string(38, 'a'), 39},
        DrawCase{"UnknownWidthIsEighty", "", kHundred, 0, "<" + std::string(38, 'a'), 39},
        // One column shows the cursor's character there, or a stand-in for
        // one that cannot fit; at the line's end, a blank.
        DrawCase{"WidthOneAtTheEnd", "key? ", "ab", 1, "", 0},
        DrawCase{"WidthOneOnACharacter", "key? ", "abcdef"s + kLeft + kLeft, 1, "e", 0},
        DrawCase{"WidthOneOnAWideCharacter", "", "\xe6\x97\xa5"s + kHome, 1, "?", 0},
        DrawCase{"WidthOneOnAControlByte", "", "\x16\x01"s + kHome, 1, "^", 0},
        DrawCase{"WidthOneOnAnInvalidByte", "", "\xff"s + kHome, 1, "\\", 0},
        DrawCase{"WidthOneOnACharacterAndItsMark", "", "e\xcc\x81"s + kHome, 1, "e\xcc\x81", 0},
        DrawCase{"WidthTwoKeepsTheCursorOutOfTheLastColumn", "key? ", "ab", 2, "", 0},
        DrawCase{"WidthThree", "key? ", "ab", 3, "b", 1},
        DrawCase{"WidthThreeCursorAtTheLineStart", "key? ", "ab"s + kHome, 3, "ab", 0},
        // A scrolled line shows a sign on each side where text is hidden.
        DrawCase{"LongLineShowsHalfARowBeforeTheCursor", "key? ", kHundred, 20,
                 "<" + std::string(8, 'a'), 9},
        DrawCase{"LongLineFromTheStart", "key? ", kHundred + kHome, 20,
                 "key? " + std::string(13, 'a') + ">", 5},
        DrawCase{"BothMarksInTheMiddle", "key? ", kHundred + kHome + alt('5') + "0" + kRight, 20,
                 "<" + std::string(17, 'a') + ">", 9},
        // Where the row has no room for both beside the cursor's character
        // and one more, there are none; the prompt scrolled away is text
        // hidden too.
        DrawCase{"MarksGiveWayInANarrowRow", "key? ", kHundred, 4, "a", 1},
        DrawCase{"MarksInTheNarrowestRowThatHoldsThem", "key? ", kHundred + kHome + kRight, 5,
                 "<aa>", 2},
        DrawCase{"ALeftMarkAfterAKeptLead", "key? ", std::string(40, 'a') + "qz 1\r\x12qz", 30,
                 "(search)`qz': <aaaaaaqz 1", 21},
        DrawCase{"WidestWindow", "", "ab", 65535, "ab", 2},
        DrawCase{"ControlBytesInCaretNotation", "", "a\x16\x01\x16\x1b\x16\x7f", 80, "a^A^[^?", 7},
        DrawCase{"NulAndTab", "", "\x16\0\x16\t"s, 80, "^@^I", 4},
        DrawCase{"InvalidBytesVisibly", "",
                 "a\xff"
                 "b\xc3",
                 80, "a\\xffb\\xc3", 10},
        DrawCase{"Utf8AsItIs", "", "cl\xc3\xa9", 80, "cl\xc3\xa9", 3},
        DrawCase{"WideCharacters", "", "\xe6\x97\xa5\xe6\x9c\xac", 80, "\xe6\x97\xa5\xe6\x9c\xac",
                 4},
        DrawCase{"WideCharacterThatDoesNotFitIsLeftOut", "", "\xe6\x97\xa5\xe6\x9c\xac", 4,
                 "\xe6\x9c\xac", 2},
        DrawCase{"WideCharactersNeverCutInHalf", "", "ab\xe6\x97\xa5\xe6\x9c\xac", 6,
                 "<\xe6\x9c\xac", 3},
        DrawCase{"WideCharacterStopsBeforeTheLastColumn", "",
                 "\xe6\x97\xa5\xe6\x9c\xac\xe6\x97\xa5\xe6\x9c\xac"s + kHome, 6,
                 "\xe6\x97\xa5\xe6\x9c\xac>", 0},
        DrawCase{"CombiningMarkStaysWithItsCharacter", "", "abc"s + kAccented, 4, kAccented, 1},
        DrawCase{"RowStartsAtACharacterNotAtItsMark", "", "aaaaaaaa"s + kAccented + "b", 8,
                 "<"s + kAccented + "b", 3},
        DrawCase{"C1ControlVisibly", "", "\xc2\x88", 80, "\\u0088", 6},
        DrawCase{"AstralUnprintableVisibly", "", "\xf0\x9f\xbf\xbe", 80, "\\U0001fffe", 10},
        DrawCase{"LastNoncharacterOfThePlaneVisibly", "", "\xef\xbf\xbf", 80, "\\uffff", 6},
        DrawCase{"Search", "key? ",
                 "banana 2\r\x12"
                 "an",
                 80, "key? (reverse-i-search)`an': banana 2", 32},
        DrawCase{"SearchBackspaceRemovesACharacter", "",
                 "a\xc3\xa9 1\r\x12"
                 "a\xc3\xa9\x7f",
                 80, "(reverse-i-search)`a': a\xc3\xa9 1", 23},
        DrawCase{"CtrlGShowsTheLineWithoutTheSearch", "", "apple 1\rab\x12pp\x07", 80, "ab", 2},
        DrawCase{"FailedSearch", "", "\x12z", 80, "(failed reverse-i-search)`z':", 30},
        // Ctrl-S searches forward, with readline's leads, and Ctrl-R turns
        // it back.
        DrawCase{"ForwardSearch", "key? ",
                 "apple 1\rbanana 2\r\x1b<\x13"
                 "an",
                 80, "key? (i-search)`an': banana 2", 22},
        DrawCase{"FailedForwardSearch", "key? ",
                 "apple 1\r\x13"
                 "ap",
                 80, "key? (failed i-search)`ap':", 28},
        DrawCase{"ForwardSearchTurnedBack", "key? ",
                 "banana 2\rapple 1\r\x1b<\x13"
                 "a\x13\x12",
                 80, "key? (reverse-i-search)`a': banana 2", 33},
        // Ctrl-R on no query searches on with the last query, from the line
        // the last search left.
        DrawCase{"CtrlRAgainOnNoQueryTakesUpTheLastOne", "key? ",
                 "gamma 3\r\x12gam"s + kRight + "\x05\x15\x12\x12", 80,
                 "key? (failed reverse-i-search)`gam':", 37},
        DrawCase{"CtrlRAgainAfterCtrlGTakesUpNoQuery", "key? ", "apple 1\r\x12pp\x07\x12\x12", 80,
                 "key? (reverse-i-search)`':", 27},
        // Nor on the next line.
        DrawCase{"ACancelledQueryStaysForgottenOnTheNextLine", "key? ",
                 "apple 1\r\x12pp\x07\r\x12\x12", 80, "key? (reverse-i-search)`':", 27},
        DrawCase{"CtrlRAgainOnNoQueryFindsAnOlderLine", "key? ",
                 "gamma 1\rgamma 3\r\x12gam"s + kRight + "\x05\x15\x12\x12", 80,
                 "key? (reverse-i-search)`gam': gamma 1", 30},
        // Backspace keeps the line found, after a failure too.
        DrawCase{"SearchBackspaceKeepsTheLineFound", "key? ",
                 "alpha 1 beta 2\ralpha 9\r\x12"
                 "alpha\x12\x7f",
                 80, "key? (reverse-i-search)`alph': alpha 1 beta 2", 31},
        DrawCase{"SearchBackspaceAfterAFailureKeepsTheLineFound", "key? ",
                 "alpha 1 beta 2\ralpha 9\r\x12"
                 "alpha\x12x\x7f",
                 80, "key? (reverse-i-search)`alpha': alpha 1 beta 2", 32},
        // Too narrow for the search's text, the line found and the query: a
        // shorter lead stays, cut to what the row leaves beside the cursor's
        // character and a little of the line, down to its opening's first
        // column; at two columns the cursor's character has the one.
        DrawCase{"SearchAt20", "key? ", "apple 1\r\x12pp", 20, "(search)`p': apple>", 14},
        // Forward, the same short leads.
        DrawCase{"ForwardSearchAt20", "key? ", "banana 2\rapple 1\r\x1b<\x13pp", 20,
                 "(search)`p': apple>", 14},
        DrawCase{"FailedForwardSearchAt20", "key? ", "banana 2\rapple 1\r\x1b<\x13pp\x13", 20,
                 "(failed)`p': apple>", 14},
        DrawCase{"SearchAt16", "key? ", "apple 1\r\x12pp", 16, "(search)`'appl>", 11},
        DrawCase{"SearchAt10", "key? ", "apple 1\r\x12pp", 10, "(searcapp", 7},
        DrawCase{"SearchAt5", "key? ", "apple 1\r\x12pp", 5, "(sep", 3},
        DrawCase{"SearchAt3", "key? ", "apple 1\r\x12pp", 3, "(p", 1},
        DrawCase{"SearchAt2", "key? ", "apple 1\r\x12pp", 2, "p", 0},
        DrawCase{"FailedSearchAt12", "key? ", "\x12zz", 12, "(failed)", 8},
        DrawCase{"FailedSearchAt3", "key? ", "\x12zz", 3, "(", 1},
        DrawCase{"EmptySearchAt8", "key? ", "\x12", 8, "(sear", 5},
        // However many marks stand before it, the cursor's character and
        // text on both sides stay in sight: here the second b after x and
        // 300 accents, which a terminal draws over nothing.
        // A character and its accent are two glyphs, one cell: a row holds
        // as many as its cells, however many glyphs that is.
        DrawCase{"AccentedCharactersFillTheRow", "key? ", copies("e\xcc\x81", 50), 80,
                 "key? " + copies("e\xcc\x81", 50), 55},
        DrawCase{"AThousandMarksBeforeTheCursor", "key? ",
                 "x" + marks(300) + std::string(30, 'b') + repeatedKey(kLeft, 29), 40,
                 "<" + marks(5) + std::string(30, 'b'), 2},
        // The joiner, which some terminals let join the next character into
        // the cell before, is shown visibly.
        DrawCase{"AJoinerVisibly", "",
                 "a\xe2\x80\x8d\xe6\x97\xa5"
                 "b",
                 80,
                 "a\\u200d\xe6\x97\xa5"
                 "b",
                 10}),
    nameOf<DrawCase>);

struct WrittenCase {
    // cppcheck-suppress unusedStructMember ; read by nameOf
    std::string name;
    std::size_t width;
    std::vector<std::string> keys;  // drawn after each
    // Exact bytes, so a drawing that looks right but writes more than it needs fails as well.
    // Going home over 30 letters is expected as \r and a move of 5, five bytes in place of 30
    // backspaces, while over 3 letters three backspaces are shorter.
    std::string lastWritten;        // what the last key writes
};

std::ostream& operator<<(std::ostream& os, const WrittenCase& testCase) {
    return os << testCase.name;
}

class WrittenTest : public testing::TestWithParam<WrittenCase> {};

// After every key, the bytes written so far leave on the screen exactly the
// row, and the cursor, that a whole drawing of the same state leaves on a
// row that showed anything; the last key writes just the bytes given.
TEST_P(WrittenTest, LeaveTheRowAWholeDrawingWould) {
    const WrittenCase& testCase = GetParam();
    const std::string lead = "key? ";
    Typist typist;
    Screen screen(1, testCase.width);
    screen.feed(lead);
    std::string written;
    for (const std::string& key : testCase.keys) {
        typist.type(key);
        written = typist.editor.draw(lead, testCase.width).bytes;
        screen.feed(written);
        typist.editor.forgetRow();
        Screen whole(1, testCase.width);
        whole.feed(std::string(testCase.width - 1, '#') +
                   typist.editor.draw(lead, testCase.width).bytes);
        ASSERT_EQ(screen.rowAsSeen(0), whole.rowAsSeen(0))
            << "after " << testing::PrintToString(key);
        ASSERT_EQ(screen.cursorColumn(), whole.cursorColumn())
            << "after " << testing::PrintToString(key) << " in " << whole.rowAsSeen(0);
        ASSERT_EQ(screen.attributes(0), whole.attributes(0))
            << "after " << testing::PrintToString(key);
    }
    EXPECT_EQ(written, testCase.lastWritten);
}

// Returns separate keys instead of one long string, so that the test draws after each of them.
std::vector<std::string> repeated(const std::string& key, std::size_t times) {
    return std::vector<std::string>(times, key);
}

// Four keys of one letter each, which leave the cursor at the end of "abcd" in column 9, behind
// the prompt.
const std::vector<std::string> kTyped = {"a", "b", "c", "d"};
// One character of three bytes that takes two columns, so moving left over it needs two
// backspaces.
const std::string kWide = "\xe6\x97\xa5";

INSTANTIATE_TEST_SUITE_P(
    Keys, WrittenTest,
    testing::Values(
        WrittenCase{"TypingAtTheEnd", 80, kTyped, "d"},
        WrittenCase{"LeftOverALetter", 80, kTyped + repeated(kLeft, 2), "\b"},
        WrittenCase{"RightOverALetter", 80, kTyped + repeated(kLeft, 3) + repeated(kRight, 1), "b"},
        WrittenCase{"RightOverAWideCharacter", 80, {kWide, kWide, kHome, kRight}, kWide},
        WrittenCase{"LeftOverAWideCharacter", 80, {"a", kWide, kLeft}, "\b\b"},
        WrittenCase{"AMarkRewritesItsBase", 80, {"a", "e", kAccented + 1}, "\b"s + kAccented},
        WrittenCase{"InsertInTheMiddle", 80, kTyped + repeated(kLeft, 2) + repeated("X", 1),
                    "Xcd\b\b"},
        WrittenCase{"BackspaceAtTheEnd", 80, kTyped + repeated(kBackspace, 1), "\b\x1b[K"},
        WrittenCase{"BackspaceInTheMiddle", 80,
                    kTyped + repeated(kLeft, 2) + repeated(kBackspace, 1), "\b\x1b[1P"},
        WrittenCase{"HomeFromFarAway", 80, repeated("x", 30) + repeated(kHome, 1), "\r\x1b[5C"},
        WrittenCase{"HomeFromNearBy", 80, repeated("x", 3) + repeated(kHome, 1), "\b\b\b"},
        WrittenCase{"EndFromTheStart", 80,
                    repeated("x", 3) + repeated(kHome, 1) + repeated("\x05", 1), "xxx"},
        WrittenCase{"KillToTheEnd", 80, kTyped + repeated(kLeft, 3) + repeated("\x0b", 1),
                    "\x1b[K"},
        WrittenCase{"KillTheWholeLine", 80, kTyped + repeated("\x15", 1), "\b\b\b\b\x1b[K"},
        WrittenCase{"UpToAnOlderLine", 80, {"a 1\r", "ab 2\r", "ab", kUp}, " 2"},
        WrittenCase{
            "UpToALongerLineAndDown", 80, {"abcdef 1\r", "x", kUp, kDown}, "\x1b[8Dx\x1b[K"},
        WrittenCase{"NothingChanges", 80, kTyped + repeated("\x07", 1), ""},
        WrittenCase{// The match moves back to the "an" before, which shows in standout.
                    "TheSearchAndItsQuery",
                    80,
                    {"banana 2\r", kCtrlR, "a", "n"},
                    "\x1b[8Dn': ban\x1b[7man\x1b[ma 2\x1b[5D"},
        WrittenCase{"LeavingTheSearch",
                    80,
                    {"banana 2\r", kCtrlR, "a", kLeft},
                    "\r\x1b[5Cbanana 2\x1b[K\b\b\b\b"},
        WrittenCase{"TypingAtTheEndOfAScrolledLine", 20, repeated("x", 39) + repeated("y", 1), "y"},
        WrittenCase{"AJumpOfTheView", 20, repeated("x", 14), "\r<xxxxxxxx\x1b[K"},
        WrittenCase{"AControlByte", 80, {"a", "\x16", "\x01", kLeft}, "\b\b"},
        // U+FFFF is shown in six columns: End from the start goes to the
        // end of what is shown.
        // Two words change places: only what lies between the pieces that
        // stay at both ends is written.
        WrittenCase{
            "AltTInTheMiddle", 80, {"one two three four", kAltB, kAltB, "\x1bt"}, "\b\b\bhree two"},
        WrittenCase{"CtrlTInTheMiddle", 80, {"abcd", kLeft, kLeft, "\x14"}, "\bcb"},
        // U+1FFFE is shown in ten: after End, a letter goes after the one
        // typed after it.
        WrittenCase{
            "EndAfterAnAstralUnprintable", 80, {"\xf0\x9f\xbf\xbe", "a", kHome, "\x05", "b"}, "b"},
        WrittenCase{"EndAfterALastNoncharacter",
                    80,
                    {"\xef\xbf\xbf", std::string(20, 'x'), kHome, "\x05"},
                    "\x1b[26C"}),
    nameOf<WrittenCase>);

// Keys held back after a literal ESC, while the terminal's answer is due,
// are taken in the same feed: none waits for more input to come.
TEST(LineEditorTest, KeysHeldAfterALiteralEscAreTakenAtOnce) {
    LineEditor editor;
    editor.begin();
    LineEditor::Event event = LineEditor::Event::none;
    const std::string_view keys = "\x16\x1bx";
    EXPECT_EQ(editor.feed(keys, event, true), keys.size());
    EXPECT_EQ(editor.line(), "\x1bx");
}

// An ESC after Ctrl-V, held while the terminal's answer is due, is the key
// once no answer is expected, and what came after it follows.
TEST(LineEditorTest, AHeldEscIsTheKeyOnceNoAnswerComes) {
    LineEditor editor;
    editor.begin();
    LineEditor::Event event = LineEditor::Event::none;
    editor.feed("a\x16\x1b[4", event, true);
    EXPECT_EQ(editor.line(), "a");
    editor.noAnswerComing();
    EXPECT_EQ(editor.line(), "a\x1b");
    ASSERT_TRUE(editor.hasPendingKeys());
    editor.feed("", event);
    EXPECT_EQ(editor.line(), "a\x1b[4");
    editor.noAnswerComing();
    EXPECT_EQ(editor.line(), "a\x1b[4");
}

struct PasteCase {
    // cppcheck-suppress unusedStructMember ; read by nameOf
    std::string name;
    std::vector<std::string> reads;  // the bytes, as the terminal's reads cut them
    std::string line;
    std::size_t cursor;
    std::vector<std::string> entered;
};

std::ostream& operator<<(std::ostream& os, const PasteCase& testCase) {
    return os << testCase.name;
}

class PasteTest : public testing::TestWithParam<PasteCase> {};

constexpr char kPaste[] = "\x1b[200~";
constexpr char kPasted[] = "\x1b[201~";

// A paste is text: nothing in it acts as a key, and nothing is entered
// until Enter; it is one change to undo, and in a search it adds to the
// query.
TEST_P(PasteTest, IsTextAndOneChange) {
    const PasteCase& testCase = GetParam();
    Typist typist;
    for (const std::string& read : testCase.reads) {
        typist.type(read);
    }
    EXPECT_EQ(typist.editor.line(), testCase.line);
    EXPECT_EQ(typist.editor.cursor(), testCase.cursor);
    EXPECT_EQ(typist.lines, testCase.entered);
}

INSTANTIATE_TEST_SUITE_P(
    Pastes, PasteTest,
    testing::Values(
        PasteCase{"ControlsTabAndNewlines",
                  {kPaste + "a\tb\r\nc\x03\x01\x1b[D"s + kPasted},
                  "a\tb\r\nc\x03\x01\x1b[D",
                  11,
                  {}},
        PasteCase{
            "EnteredOnlyAtEnter", {kPaste + "x 1\ny 2\n"s + kPasted, "\r"}, "", 0, {"x 1\ny 2\n"}},
        PasteCase{"TheEndCutAcrossReads", {kPaste + "ab\x1b["s, "20", "1~c"}, "abc", 3, {}},
        PasteCase{"AMarkersStartThatGoesNoFurtherIsText",
                  {kPaste + "ab\x1b[20"s, "x" + std::string(kPasted) + "\x01"},
                  "ab\x1b[20x",
                  0,
                  {}},
        PasteCase{"NoEndYet",
                  {kPaste + "ab\r"s,
                   "\x01"
                   "cd"},
                  "ab\r\x01"
                  "cd",
                  6,
                  {}},
        PasteCase{"OneChangeToUndo",
                  {"ab", kPaste + "cd"s, "ef" + std::string(kPasted), "\x1f"},
                  "ab",
                  2,
                  {}},
        PasteCase{"TwoPastesTwoChanges",
                  {kPaste + "ab"s + kPasted + kPaste + "cd" + kPasted + "\x1f"},
                  "ab",
                  2,
                  {}},
        PasteCase{"TypingAfterAPasteIsAChangeOfItsOwn",
                  {kPaste + "ab"s + kPasted + "cd\x1f"},
                  "ab",
                  2,
                  {}},
        PasteCase{"InASearchItIsTheQuery",
                  {"apple 1\r", "\x12" + std::string(kPaste) + "pl" + kPasted + "\x05"},
                  "apple 1",
                  7,
                  {"apple 1"}},
        // Whatever key waits for the next, a paste is text in the line and
        // the waiting key is dropped.
        PasteCase{"AfterCtrlRightBracket",
                  {"ab\x01\x1d", kPaste + "hello world"s + kPasted, "\x05 7\r"},
                  "",
                  0,
                  {"hello worldab 7"}},
        PasteCase{"AfterAltCtrlRightBracket",
                  {"ab\x1b\x1d", kPaste + "cd"s + kPasted, "b"},
                  "abcdb",
                  5,
                  {}},
        PasteCase{"AfterCtrlV", {"ab\x16", kPaste + "cd"s + kPasted, "\x01"}, "abcd", 0, {}},
        PasteCase{"AfterCtrlVInTheSameRead",
                  {"ab\x16" + std::string(kPaste) + "cd" + kPasted},
                  "abcd",
                  4,
                  {}},
        PasteCase{"AfterCtrlX", {"ab\x18", kPaste + "cd"s + kPasted, "\x18"}, "abcd", 4, {}},
        PasteCase{"AfterACount",
                  {"ab\x1b"
                   "3",
                   kPaste + "cd"s + kPasted, "x"},
                  "abcdx",
                  5,
                  {}}),
    nameOf<PasteCase>);

TEST(LineEditorTest, APastedControlIsShownVisibly) {
    Typist typist;
    typist.type(kPaste + "a\tb\nc"s + kPasted);
    const TerminalRow row = shownOnScreen(typist.editor.draw("key? ", 80).bytes, 80);
    EXPECT_EQ(row.text, "key? a^Ib^Jc");
    EXPECT_EQ(row.cursor, 12u);
}

TEST(LineEditorTest, WithoutUtf8HighBytesAreDrawnOneByOne) {
    Typist typist(false);
    // In UTF-8 these two bytes are one printable character. With the flag off each is shown as a
    // four-column escape, which puts the cursor at 8.
    typist.type("\xc3\xa9");
    const TerminalRow row = shownOnScreen(typist.editor.draw("", 80).bytes, 80);
    EXPECT_EQ(row.text, "\\xc3\\xa9");
    EXPECT_EQ(row.cursor, 8u);
}

}  // namespace

namespace {

// The editor reads only the part of the line around the cursor that a row
// may need: the row is the same as one drawn from the whole line, even
// where long runs of combining characters of four bytes each stand there.
TEST(LineEditorTest, TheLinesPartAroundTheCursorDrawsAsTheWholeLine) {
    const std::string mark = "\xf0\x9d\x85\xa7";  // U+1D167, a combining tremolo
    for (const std::size_t width : {std::size_t{3}, std::size_t{10}, std::size_t{40}}) {
        for (const std::size_t count : {std::size_t{40}, std::size_t{100}, std::size_t{400}}) {
            const std::string line = "x" + copies(mark, count) + "ab" + copies(mark, count) + "y";
            for (const std::size_t lefts : {std::size_t{0}, std::size_t{1}, count / 2, count}) {
                Typist typist;
                typist.type(line + repeatedKey(kLeft, lefts));
                const Drawing drawn = typist.editor.draw("key? ", width);
                RowDrawing whole(true);
                whole.draw("key? ", {typist.editor.line(), typist.editor.cursor()}, width);
                ASSERT_EQ(typist.editor.rowImage().text(), whole.image().text())
                    << width << " columns, " << count << " marks, " << lefts << " Lefts";
                ASSERT_EQ(typist.editor.rowImage().cursor, whole.image().cursor);
                EXPECT_FALSE(drawn.bytes.empty());
            }
        }
    }
}

}  // namespace

namespace {

// The editor as the terminal drives it at a table that holds alpha (1) and
// beta (-5), with the console's own reading of values: each key drawn once
// it is taken, a line entered left as its row then stays.
struct TableTypist {
    LineEditor editor;
    KeysStartingWith keys = [](std::string_view /*prefix*/, const KeyVisitor& /*each*/) {};
    int lookups = 0;
    // Keys put in by a test, as the lines entered would.
    std::vector<std::string> added;
    HeldValue held = [this](std::string_view key) -> std::optional<std::int32_t> {
        ++lookups;
        if (key == "alpha") {
            return 1;
        }
        if (std::find(added.begin(), added.end(), key) != added.end()) {
            return 9;
        }
        return key == "beta" ? std::optional<std::int32_t>(-5) : std::nullopt;
    };
    Screen screen{1, 60};
    std::vector<std::string> lines;

    explicit TableTypist(Attributes shows = Attributes::all()) {
        std::setlocale(LC_CTYPE, "C.UTF-8");
        editor.attributes(shows);
        editor.begin({true, &keys, &held, &parseValue});
    }

    void type(std::string_view typed) {
        while (!typed.empty()) {
            LineEditor::Event event = LineEditor::Event::none;
            typed.remove_prefix(editor.feed(typed, event));
            if (event == LineEditor::Event::entered) {
                editor.leaveRow();
            }
            screen.feed(editor.draw("key? ", 60).bytes);
            if (event == LineEditor::Event::entered) {
                lines.push_back(editor.releaseLine());
                editor.begin({true, &keys, &held, &parseValue});
            }
        }
    }

    std::string attributes() const {
        std::string shown = screen.attributes(0);
        shown.erase(shown.find_last_not_of(' ') + 1);
        return shown;
    }
};

std::string hintedRow(const std::string& row, const std::string& hint) {
    return row + std::string(59 - hint.size() - row.size(), ' ') + hint;
}

// Keys typed one at a time, each drawn; the row, its attributes (up to the
// last not plain) and the cursor after each.
struct BesideStep {
    std::string keys;
    std::string row;
    std::size_t cursor;
    std::string attributes = {};
};

struct BesideCase {
    // cppcheck-suppress unusedStructMember ; read by the name printer
    std::string name;
    std::vector<BesideStep> steps;
    Attributes shows = Attributes::all();
};

std::ostream& operator<<(std::ostream& os, const BesideCase& testCase) {
    return os << testCase.name;
}

class BesideTest : public testing::TestWithParam<BesideCase> {};

TEST_P(BesideTest, ShowsWhatEnterWillDo) {
    const BesideCase& testCase = GetParam();
    TableTypist typist(testCase.shows);
    for (const BesideStep& step : testCase.steps) {
        typist.type(step.keys);
        EXPECT_EQ(typist.screen.rowAsSeen(0), step.row)
            << "after " << testing::PrintToString(step.keys);
        EXPECT_EQ(typist.screen.cursorColumn(), step.cursor)
            << "after " << testing::PrintToString(step.keys);
        EXPECT_EQ(typist.attributes(), step.attributes)
            << "after " << testing::PrintToString(step.keys);
    }
}

const std::string kPasteStart = "\x1b[200~";
const std::string kPasteEnd = "\x1b[201~";
constexpr char kEnd[] = "\x1b[F";

std::string dim(std::size_t from, std::size_t count) {
    return std::string(from, ' ') + std::string(count, 'd');
}

// A hint's cells, at the row's right end.
std::string hintCells(std::size_t count) { return dim(59 - count, count); }

INSTANTIATE_TEST_SUITE_P(
    Hints, BesideTest,
    testing::Values(
        BesideCase{"AHeldKeyShowsItsValue",
                   {{"alp", "key? alp", 8},
                    {"ha", hintedRow("key? alpha", "holds 1"), 10, hintCells(7)},
                    {"\x01", hintedRow("key? alpha", "holds 1"), 5, hintCells(7)},
                    {"7 ", hintedRow("key? 7 alpha", "stored as 0"), 7, hintCells(11)},
                    {"\x0b", "key? 7", 7}}},
        BesideCase{"ValuesStoredAsAnotherNumber",
                   {{"beta x", hintedRow("key? beta x", "stored as 0"), 11, hintCells(11)},
                    {"\x7f"
                     "12abc",
                     hintedRow("key? beta 12abc", "stored as 12"), 15, hintCells(12)},
                    {"\x17+5", hintedRow("key? beta +5", "stored as 5"), 12, hintCells(11)},
                    {"\x17"
                     "007",
                     hintedRow("key? beta 007", "stored as 7"), 13, hintCells(11)},
                    {"\x17"
                     "99999999999",
                     hintedRow("key? beta 99999999999", "stored as 2147483647"), 21, hintCells(20)},
                    {"\x17-12", "key? beta -12", 13},
                    {"\x17"
                     "12",
                     "key? beta 12", 12},
                    {" beta", hintedRow("key? beta 12 beta", "holds -5"), 17, hintCells(8)}}},
        BesideCase{"GoneWhenTheLineIsEntered",
                   {{"alpha", hintedRow("key? alpha", "holds 1"), 10, hintCells(7)},
                    {"\r", "key? alpha", 10}}},
        BesideCase{
            "GivesWayToALongLine",
            {{"beta " + std::string(36, 'x'),
              hintedRow("key? beta " + std::string(36, 'x'), "stored as 0"), 46, hintCells(11)},
             {"x", "key? beta " + std::string(37, 'x'), 47},
             {"\x7f", hintedRow("key? beta " + std::string(36, 'x'), "stored as 0"), 46,
              hintCells(11)}}},
        BesideCase{"NoneWithoutDim",
                   {{"alpha", "key? alpha", 10}},
                   Attributes::all().without(Attribute::dim)}));

INSTANTIATE_TEST_SUITE_P(
    Suggestions, BesideTest,
    testing::Values(
        BesideCase{"RightTakesTheRest",
                   {{"apple 1\r", "key? apple 1", 12},
                    {"a", "key? apple 1", 6, dim(6, 6)},
                    {"p", "key? apple 1", 7, dim(7, 5)},
                    {kRight, "key? apple 1", 12},
                    {"\r", "key? apple 1", 12}}},
        BesideCase{"EndCtrlFAndCtrlETakeItToo",
                   {{"apple 1\r", "key? apple 1", 12},
                    {"a", "key? apple 1", 6, dim(6, 6)},
                    {kEnd, "key? apple 1", 12},
                    {"\x15", "key?", 5},
                    {"a", "key? apple 1", 6, dim(6, 6)},
                    {"\x06", "key? apple 1", 12},
                    {"\x15", "key?", 5},
                    {"a", "key? apple 1", 6, dim(6, 6)},
                    {"\x05", "key? apple 1", 12}}},
        BesideCase{"AltFTakesTheNextWord",
                   {{"apple 12 pie\r", "key? apple 12 pie", 17},
                    {"a", "key? apple 12 pie", 6, dim(6, 11)},
                    {"\x1b"
                     "f",
                     "key? apple 12 pie", 10, dim(10, 7)},
                    {"\x1b"
                     "f",
                     "key? apple 12 pie", 13, dim(13, 4)}}},
        // A suggestion that gave way to the hint is not there to take.
        BesideCase{
            "NothingHiddenIsTaken",
            {{"alpha " + std::string(45, 'x') + "\r", "key? alpha " + std::string(45, 'x'), 56},
             {"alpha", hintedRow("key? alpha", "holds 1"), 10, hintCells(7)},
             {kRight, hintedRow("key? alpha", "holds 1"), 10, hintCells(7)}}},
        // Keys read together are taken before the row is drawn again: Right
        // takes only what the row showed, for the line it showed it for.
        BesideCase{"KeysTakenTogetherTakeNothingUnseen",
                   {{"apple 1\r", "key? apple 1", 12},
                    {"a", "key? apple 1", 6, dim(6, 6)},
                    {kLeft + std::string(kRight), "key? apple 1", 6, dim(6, 6)},
                    {"p"s + kRight, "key? apple 1", 7, dim(7, 5)},
                    {"\x1f", "key? apple 1", 6, dim(6, 6)}}},
        BesideCase{"EnterEntersWhatWasTyped",
                   {{"apple 1\r", "key? apple 1", 12},
                    {"ap", "key? apple 1", 7, dim(7, 5)},
                    {"\r", "key? ap", 7}}},
        BesideCase{"UndoTakesBackWhatWasTaken",
                   {{"apple 1\r", "key? apple 1", 12},
                    {"a", "key? apple 1", 6, dim(6, 6)},
                    {kRight, "key? apple 1", 12},
                    {"\x1f", "key? apple 1", 6, dim(6, 6)},
                    {"\x0b\x19", "key? apple 1", 6, dim(6, 6)}}},
        BesideCase{"TheNewestLineThatGoesOn",
                   {{"apple 1\rapricot 2\r", "key? apricot 2", 14},
                    {"a", "key? apricot 2", 6, dim(6, 8)},
                    {"pp", "key? apple 1", 8, dim(8, 4)},
                    {"\x7f", "key? apricot 2", 7, dim(7, 7)},
                    {"x", "key? apx", 8}}},
        BesideCase{"NoneInASearchOrAfterAPaste",
                   {{"apple 1\r", "key? apple 1", 12},
                    {"\x12"
                     "pl",
                     "key? (reverse-i-search)`pl': apple 1", 31, std::string(31, ' ') + "ss"},
                    {"z", "key? (failed reverse-i-search)`plz': apple 1", 39},
                    {"\x07", "key?", 5},
                    {kPasteStart + "ap" + kPasteEnd, "key? ap", 7, "     ss"},
                    {kLeft + std::string(kRight), "key? apple 1", 7, dim(7, 5)}}},
        // No hint for the line a search found, and Right with a
        // negative count moves left rather than take the rest.
        BesideCase{"NoHintInASearchNorRightBackward",
                   {{"alpha 1\r", "key? alpha 1", 12},
                    {"zzzzzzz\x12"
                     "alp",
                     "key? (reverse-i-search)`alp': alpha 1", 30, std::string(30, ' ') + "sss"},
                    {"\x07\x15", "key?", 5},
                    {"a", "key? alpha 1", 6, dim(6, 6)},
                    {"\x1b-"s + kRight, "key? a", 5}}},
        BesideCase{"AStandoutPasteWithoutDim",
                   {{"apple 1\r", "key? apple 1", 12},
                    {kPasteStart + "ap" + kPasteEnd, "key? ap", 7, "     ss"},
                    {"p", "key? app", 8}},
                   Attributes::all().without(Attribute::dim)},
        BesideCase{"NothingWithoutAttributes",
                   {{"apple 1\r", "key? apple 1", 12},
                    {kPasteStart + "ap" + kPasteEnd, "key? ap", 7},
                    {"\x12"
                     "pl",
                     "key? (reverse-i-search)`pl': apple 1", 31}},
                   Attributes::none()}));

}  // namespace

namespace {

// The table is looked in only when the word at the cursor changes, and for
// keys taken together only once they are drawn.
TEST(LineEditorTest, AKeyIsLookedUpOnlyWhenTheWordChanges) {
    TableTypist typist;
    for (const char* key : {"a", "l", "p", "h", "a"}) {
        typist.type(key);
    }
    EXPECT_EQ(typist.lookups, 5);
    for (const char* key : {kLeft, kLeft, kRight, "\x05"}) {
        typist.type(key);
    }
    EXPECT_EQ(typist.lookups, 5);
    typist.type("x");
    EXPECT_EQ(typist.lookups, 6);
    typist.type(
        "\x15"
        "alpha\x01");
    EXPECT_EQ(typist.lookups, 7);
}

}  // namespace

namespace {

// While more input waits, nothing is looked up and nothing shows beside the
// line; once none waits, the next drawing looks the word up once.
TEST(LineEditorTest, NothingIsLookedUpWhileMoreInputWaits) {
    TableTypist typist;
    typist.type("apple 1\r");
    const int before = typist.lookups;
    typist.editor.moreInputWaits(true);
    for (const char* key : {"a", "l", "p", "h", "a"}) {
        typist.type(key);
    }
    EXPECT_EQ(typist.lookups, before);
    EXPECT_EQ(typist.screen.rowAsSeen(0), "key? alpha");
    typist.editor.moreInputWaits(false);
    typist.type(kLeft);
    EXPECT_EQ(typist.lookups, before + 1);
    EXPECT_EQ(typist.screen.rowAsSeen(0), hintedRow("key? alpha", "holds 1"));
}

}  // namespace

namespace {

// A row left plain shows the hint again at the next key; a new line looks
// its words up afresh, in the table as the lines before left it.
TEST(LineEditorTest, TheHintComesBackAfterTheRowIsLeftAndForANewLine) {
    TableTypist typist;
    typist.type("alpha");
    EXPECT_EQ(typist.screen.rowAsSeen(0), hintedRow("key? alpha", "holds 1"));
    typist.editor.leaveRow();
    typist.screen.feed(typist.editor.draw("key? ", 60).bytes);
    EXPECT_EQ(typist.screen.rowAsSeen(0), "key? alpha");
    typist.type(kLeft);
    EXPECT_EQ(typist.screen.rowAsSeen(0), hintedRow("key? alpha", "holds 1"));
    typist.type("\x05\x15gamma 1\x01");
    EXPECT_EQ(typist.screen.rowAsSeen(0), "key? gamma 1");
    typist.type("\r");
    typist.added.push_back("gamma");
    typist.type("gamma");
    EXPECT_EQ(typist.screen.rowAsSeen(0), hintedRow("key? gamma 1", "holds 9"));
}

}  // namespace
