/*
 * Checks Tab completion at three levels: whole runs of keystrokes through a LineEditor, the set of
 * matching keys from matchesOf, and the word that completedWord picks out before the cursor. Keys
 * come from keysOf, which turns a plain vector into the prefix walk that both the editor and
 * matchesOf take, so no real table is needed. The editor cases are rows of a table: the
 * parameterized test feeds each step, draws once after it to record the bell, and compares the
 * line, cursor and listing at the end. The vectors behind the keys must outlive their use, since
 * the walk holds only a reference to them.
 */
#include "completion.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "line_edit.h"
#include "line_editor.h"

using namespace std::string_literals;

namespace {

constexpr char kLeft[] = "\x1b[D";
// These two bracket pasted text, so a Tab between them is taken as text and completes nothing.
constexpr char kPaste[] = "\x1b[200~";
constexpr char kPasted[] = "\x1b[201~";

// Keys held as a table holds them: the newest first.
KeysStartingWith keysOf(const std::vector<std::string>& keys) {
    // The vector is captured by reference, so the returned function must not outlive it, and a
    // temporary vector must not be passed.
    return [&keys](std::string_view prefix, const KeyVisitor& each) {
        for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
            // substr stops at the key's end, so a key shorter than the prefix compares unequal
            // instead of throwing. An empty prefix matches every key, which is how an empty word
            // can list them all.
            if (std::string_view(*key).substr(0, prefix.size()) == prefix) {
                each(*key);
            }
        }
    };
}

struct CompletionCase {
    // cppcheck-suppress unusedStructMember ; read by the name printer
    std::string name;
    std::vector<std::string> keys;  // the table's
    bool keyFirst;                  // the line began at the key's prompt
    // Keys, each step drawn after it: the bell rang at it ('b') or not ('.').
    std::vector<std::string> steps;
    // One character a step, so its length equals the number of steps: "bb." means that two steps
    // rang and the third did not.
    std::string bells;
    std::string line;
    // Counted in bytes, not characters: an e with two combining marks of two bytes each puts the
    // cursor at 5.
    std::size_t cursor;
    bool listed = false;  // the last step lists the keys
    bool utf8 = true;
};

// GoogleTest uses this to print the parameter, so a failure shows the case's name instead of raw
// bytes.
std::ostream& operator<<(std::ostream& os, const CompletionCase& testCase) {
    return os << testCase.name;
}

class CompletionTest : public testing::TestWithParam<CompletionCase> {};

TEST_P(CompletionTest, TabCompletesFromTheKeys) {
    const CompletionCase& testCase = GetParam();
    // The locale is process-wide and is not put back, so it stays set for tests that run later in
    // the same process.
    std::setlocale(LC_CTYPE, "C.UTF-8");
    // Named and declared before the editor because begin is given its address: it has to live as
    // long as the editor may walk the keys.
    const KeysStartingWith keys = keysOf(testCase.keys);
    LineEditor editor(testCase.utf8);
    editor.begin({testCase.keyFirst, &keys});
    std::string bells;
    bool listed = false;
    for (const std::string& step : testCase.steps) {
        LineEditor::Event event = LineEditor::Event::none;
        std::string_view rest = step;
        // feed returns how many bytes it took, which may be fewer than the step holds, so the rest
        // is offered again until none is left.
        while (!rest.empty()) {
            rest.remove_prefix(editor.feed(rest, event));
            // A carriage return inside a step enters the line and starts another with the same
            // keys. The search case needs this: it enters "al", a tab and "1", finds that line
            // again by "l" with the cursor at 1, and Tab then completes the "a" before the cursor,
            // giving "alphal", a tab and "1" with the cursor at 5.
            if (event == LineEditor::Event::entered) {
                editor.releaseLine();
                editor.begin({testCase.keyFirst, &keys});
            }
        }
        // Drawn once a step, not once a key, so keys whose bells must be told apart belong in
        // separate steps.
        const Drawing drawing = editor.draw("key? ", 80, 24);
        // Overwritten at each step, so only the last one decides whether the keys count as listed.
        listed = drawing.rowLeft;
        bells += drawing.bell ? 'b' : '.';
    }
    EXPECT_EQ(bells, testCase.bells);
    EXPECT_EQ(editor.line(), testCase.line);
    EXPECT_EQ(editor.cursor(), testCase.cursor);
    EXPECT_EQ(listed, testCase.listed);
}

const std::vector<std::string> kGreek = {"alpha", "beta"};
// The first two share "alp", so "a" grows to "alp" and stays ambiguous; with the keys above, one
// letter settles the key.
const std::vector<std::string> kAlps = {"alpha", "alps", "beta"};
// One byte longer than a line may be, so completing "h" to it has to be refused, leaving the line
// as it was.
const std::string kHuge = "h" + std::string(LineEdit::lineLimit, 'x');

// Case names become test names, so they must be unique and hold only letters, digits or
// underscores. Literals are split after some hex escapes because a following hex digit, as in
// "\x01" "b", would otherwise be read as part of the escape. Cursors can be checked by adding up:
// in "alpha 1  alpi" the third word starts at 9, and "alpine" with its space ends at 16.
INSTANTIATE_TEST_SUITE_P(
    Tabs, CompletionTest,
    testing::Values(
        CompletionCase{"AUniqueKeyAtTheEndGetsASpace", kGreek, true, {"al\t"}, ".", "alpha ", 6},
        CompletionCase{"AUniqueKeyMidLineGetsNone",
                       kGreek,
                       true,
                       {"al x"s + kLeft + kLeft + "\t"},
                       ".",
                       "alpha x",
                       5},
        CompletionCase{"TheCursorInsideAWordCompletesWhatIsBeforeIt",
                       kGreek,
                       true,
                       {"alx"s + kLeft + "\t"},
                       ".",
                       "alphax",
                       5},
        CompletionCase{"ASharedPrefixGrowsTheWordAndRings", kAlps, true, {"a\t"}, "b", "alp", 3},
        CompletionCase{"ASecondTabRingsAgainAndAThirdLists",
                       kAlps,
                       true,
                       {"a\t", "\t", "\t"},
                       "bb.",
                       "alp",
                       3,
                       true},
        CompletionCase{"TwoTabsListWhenTheFirstChangesNothing",
                       kAlps,
                       true,
                       {"alp\t", "\t"},
                       "b.",
                       "alp",
                       3,
                       true},
        CompletionCase{
            "TabsApartDoNotList", kAlps, true, {"alp\t", "x\x7f", "\t"}, "b.b", "alp", 3},
        CompletionCase{
            "AnEmptyWordInAKeysPlaceListsThemAll", kGreek, true, {"\t", "\t"}, "b.", "", 0, true},
        CompletionCase{"NoKeyMatches", kGreek, true, {"z\t", "\t"}, "bb", "z", 1},
        CompletionCase{"AValuesPlaceRings", kGreek, true, {"alpha \t", "\t"}, "bb", "alpha ", 6},
        CompletionCase{"AValueBegunRings", kGreek, true, {"alpha b\t"}, "b", "alpha b", 7},
        CompletionCase{"TheThirdWordIsAKeysPlaceAgain",
                       {"alpha", "alpine"},
                       true,
                       {"alpha 1  alpi\t"},
                       ".",
                       "alpha 1  alpine ",
                       16},
        CompletionCase{"OnlyTheTablesKeysNotTheLinesWords",
                       kGreek,
                       true,
                       {"alpine 1 al\t"},
                       ".",
                       "alpine 1 alpha ",
                       15},
        CompletionCase{"ALineBegunAtTheValuesPromptHasAValueFirst",
                       kGreek,
                       false,
                       {"al\t",
                        "\x15"
                        "5 al\t"},
                       "b.",
                       "5 alpha ",
                       8},
        CompletionCase{"KeysWithControls",
                       {"a\x01"
                        "b",
                        "a\x01"
                        "c"},
                       true,
                       {"a\t"},
                       "b",
                       "a\x01",
                       2},
        CompletionCase{"KeysNotUtf8ByteByByte",
                       {"x\xff\xfe"
                        "A",
                        "x\xff\xfe"
                        "B"},
                       true,
                       {"x\t"},
                       "b",
                       "x\xff\xfe",
                       3},
        CompletionCase{"NotInsideACharacter", {"\xc3\xa9", "\xc3\xa8"}, true, {"\t"}, "b", "", 0},
        CompletionCase{"BytesOutsideUtf8",
                       {"\xc3\xa9", "\xc3\xa8"},
                       true,
                       {"\t"},
                       "b",
                       "\xc3",
                       1,
                       false,
                       false},
        CompletionCase{"ToTheEndOfACharactersMarks",
                       {"e\xcc\x81\xcc\x82x", "e\xcc\x81\xcc\x82y"},
                       true,
                       {"\t"},
                       "b",
                       "e\xcc\x81\xcc\x82",
                       5},
        CompletionCase{"NotBetweenACharacterAndItsMarks",
                       {"e\xcc\x81\xcc\x82x", "e\xcc\x81y"},
                       true,
                       {"\t"},
                       "b",
                       "",
                       0},
        CompletionCase{"OneUndoStep", kGreek, true, {"a", "l", "\t", "\x1f"}, "....", "al", 2},
        CompletionCase{
            "TypingAfterIsAChangeOfItsOwn", kGreek, true, {"al\tx", "\x1f"}, "..", "alpha ", 6},
        CompletionCase{"PastTheLinesLimitIsRefused", {kHuge}, true, {"h\t"}, "b", "h", 1},
        CompletionCase{"CtrlVTabInsertsATab", kGreek, true, {"al\x16\t"}, ".", "al\t", 3},
        CompletionCase{
            "APastedTabIsText", kGreek, true, {kPaste + "al\t"s + kPasted}, ".", "al\t", 3},
        CompletionCase{"TabLeavesASearchThenCompletes",
                       kGreek,
                       true,
                       {"al\x16\t"
                        "1\r",
                        "\x12l", "\t"},
                       "...",
                       "alphal\t1",
                       5},
        CompletionCase{"WithoutKeysRings", {}, true, {"a\t"}, "b", "a", 1}),
    [](const testing::TestParamInfo<CompletionCase>& info) { return info.param.name; });

// One walk of the keys finds those that match, and what they share.
TEST(MatchesTest, AreTheKeysThatStartWithTheWord) {
    const std::vector<std::string> keys = {"alpha", "beta", "alps", "al"};
    const Matches matches = matchesOf(keysOf(keys), "al", true);
    // Newest first, the reverse of the vector. The views point into the strings of keys, not into
    // the temporary walk, so they are still valid here.
    EXPECT_EQ(matches.keys, (std::vector<std::string_view>{"al", "alps", "alpha"}));
    // "alpha" and "alps" alone would share three bytes, but "al" is itself a key and holds the
    // shared part to two.
    EXPECT_EQ(matches.shared, 2u);
    EXPECT_TRUE(matchesOf(keysOf(keys), "z", true).keys.empty());
    // With no walk at all, as for an editor without keys, the result is empty too.
    EXPECT_TRUE(matchesOf(KeysStartingWith(), "a", true).keys.empty());
}

struct WordCase {
    std::string line;
    std::size_t cursor;
    bool keyFirst;
    // Byte offset where the word begins; it equals the cursor when white space comes just before
    // it.
    std::size_t start;
    bool keysPlace;
};

TEST(CompletedWordTest, IsWhatTheWhiteSpaceBeforeTheCursorLeaves) {
    // Words alternate between key and value, starting with a key if keyFirst is set. In "a b c d"
    // begun with a value, b and d are in a key's place, so the word at 6 is a key. Leading white
    // space makes no word, a run such as "\r\n" separates only once, and text after the cursor
    // plays no part.
    const std::vector<WordCase> cases = {
        {"", 0, true, 0, true},        {"ab", 2, true, 0, true},
        {"ab", 1, true, 0, true},      {"ab ", 3, true, 3, false},
        {"ab c", 4, true, 3, false},   {"ab\tc d", 6, true, 5, true},
        {"  ab", 4, true, 2, true},    {"ab", 2, false, 0, false},
        {"ab c", 4, false, 3, true},   {"a b c d", 7, false, 6, true},
        {"a\r\nb", 4, true, 3, false}, {"ab cd", 1, true, 0, true},
    };
    for (const WordCase& c : cases) {
        const CompletedWord word = completedWord(c.line, c.cursor, c.keyFirst);
        EXPECT_EQ(word.start, c.start) << c.line << " at " << c.cursor;
        EXPECT_EQ(word.keysPlace, c.keysPlace) << c.line << " at " << c.cursor;
    }
}

}  // namespace
