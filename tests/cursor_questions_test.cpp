#include "cursor_questions.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "row_images.h"

namespace {

using Next = CursorQuestions::Next;

// One event of a run at the terminal, and what the terminal must then do.
struct Step {
    enum Kind {
        line,       // a line's drawing begins; ask for the row if allowed (a: 1 in the foreground)
        drawn,      // the row was drawn as `row`
        resize,     // the window is now a columns by b rows
        answer,     // the terminal answers row a, column b
        time,       // the clock reaches a milliseconds
        input,      // a key came
        ends,       // the line was entered (a: 0) or the screen cleared (a: 1)
        continued,  // continued after a stop, the window a by b
        readOff     // the answer due was found at an ending
    };
    Kind kind;
    std::size_t a = 0;
    std::size_t b = 0;
    Next next = {};  // for line: next.ask says whether it asks
    RowImage row = {};
};

Step lineStarts(bool asks, bool foreground = true) {
    Next next;
    next.ask = asks;
    return {Step::line, foreground ? 1u : 0u, 0, next};
}
Step drawnAs(const RowImage& row) { return {Step::drawn, 0, 0, {}, row}; }
// A row of `cells` letters drawn, the cursor after them.
Step drawnAt(std::size_t cells) { return drawnAs(rowOf(std::string(cells, 'x'), cells)); }
Step resizedTo(std::size_t columns, Next next, std::size_t rows = 24) {
    return {Step::resize, columns, rows, next};
}
Step answered(std::size_t row, std::size_t column, Next next = {}) {
    return {Step::answer, row, column, next};
}
Step at(std::size_t milliseconds, Next next = {}) { return {Step::time, milliseconds, 0, next}; }
Step keyCame() { return {Step::input}; }
Step entered() { return {Step::ends, 0}; }
Step cleared() { return {Step::ends, 1}; }
Step continuedAt(std::size_t columns) { return {Step::continued, columns, 24}; }
Step readOff() { return {Step::readOff}; }

const Next none{};
Next ask() {
    Next next;
    next.ask = true;
    return next;
}
Next redraw() {
    Next next;
    next.redraw = true;
    return next;
}
// No answer to believe: the rows below the cursor's cleared and the row
// drawn again.
Next clearBelow() {
    Next next;
    next.clearBelow = true;
    next.redraw = true;
    return next;
}
Next clearFrom(std::size_t row) {
    Next next;
    next.clearFrom = row;
    next.redraw = true;
    return next;
}
Next wrapCheck(CursorQuestions::WrapCheck check) {
    Next next;
    next.ask = true;
    next.wrapCheck = check;
    return next;
}

struct QuestionsCase {
    // cppcheck-suppress unusedStructMember ; read by the name printer
    std::string name;
    // When false, a line start asks nothing and a resize brings a plain redraw, just as from the
    // background.
    bool allowed;  // standard input and output are the controlling terminal
    std::vector<Step> steps;
    // After the last step: whether an answer is due, whether a report is
    // still taken as one, and whether the terminal is still asked.
    bool due;
    // Outlasts due: once the 200 milliseconds are over no answer is due, but a late report is
    // still taken as one, so that it is not mistaken for typing. A key that comes after the
    // deadline ends this.
    bool reportExpected;
    // One missed deadline turns this false only where no answer ever came. With an earlier answer
    // in the run, as in ALateAnswerIsDropped, it stays true and the next resize asks again.
    bool answering;
};

// GoogleTest finds this by the type's namespace and prints a failing case by its name instead of
// as raw bytes.
std::ostream& operator<<(std::ostream& os, const QuestionsCase& testCase) {
    return os << testCase.name;
}

std::string describe(const Next& next) {
    std::string said;
    if (next.clearFrom != 0) {
        said += "clear from " + std::to_string(next.clearFrom) + " ";
    }
    said += next.climbBack ? "climb back " : "";
    said += next.clearBelow ? "clear below " : "";
    said += next.redraw ? "redraw " : "";
    if (next.wrapCheck.row != 0) {
        said += "wrap check on " + std::to_string(next.wrapCheck.row) + " climbing " +
                std::to_string(next.wrapCheck.climbs) + " ";
    } else if (next.ask) {
        said += "ask ";
    }
    return said;
}

class CursorQuestionsTest : public testing::TestWithParam<QuestionsCase> {};

// What the account says when there is nothing to do, which every step that
// needs nothing returns: above all, no climb over the rows above.
TEST(NextTest, ByDefaultSaysNothingToDo) { EXPECT_EQ(describe(Next{}), ""); }

// A change of height alone is known once told, so that the drawings after
// it are not taken for a resize each.
TEST(ResizedTest, AHeightAloneIsKnownOnceTold) {
    AnswerDue published;
    CursorQuestions questions({80, 24}, true, published);
    EXPECT_EQ(describe(questions.resized({80, 30}, true, 0)), describe(redraw()));
    EXPECT_TRUE(questions.knows({80, 30}));
    EXPECT_EQ(questions.drawingHeight(), 30U);
}

// Every run starts at 80 columns by 24 rows, at time 0, in the foreground.
// After every step, what an ending would read of the question out is what
// the account says.
TEST_P(CursorQuestionsTest, SaysWhatToDoAtEachStep) {
    const QuestionsCase& testCase = GetParam();
    AnswerDue published;
    CursorQuestions questions({80, 24}, testCase.allowed, published);
    long long now = 0;
    // As the last line's start found it.
    bool foreground = true;
    WindowSize window{80, 24};
    RowImage shown;
    for (std::size_t i = 0; i < testCase.steps.size(); ++i) {
        const Step& step = testCase.steps[i];
        Next got;
        switch (step.kind) {
            case Step::line:
                foreground = step.a != 0;
                questions.lineBegins();
                got.ask = questions.askForTheRow(foreground, now);
                break;
            case Step::drawn:
                shown = step.row;
                break;
            case Step::resize:
                window = {step.a, step.b};
                got = questions.resized(window, foreground, now);
                break;
            case Step::answer:
                got = questions.answer(step.a, step.b, shown, foreground, now);
                break;
            case Step::time:
                now = static_cast<long long>(step.a);
                got = questions.timePasses(foreground, now);
                break;
            case Step::input:
                questions.inputCame();
                break;
            case Step::ends:
                questions.drawingEnds(step.a, window);
                break;
            case Step::continued:
                window = {step.a, step.b};
                questions.continued(window);
                break;
            case Step::readOff:
                questions.answerReadOff();
                break;
        }
        EXPECT_EQ(describe(got), describe(step.next)) << "at step " << i;
        ASSERT_EQ(published.due != 0, questions.due()) << "at step " << i;
        if (questions.due()) {
            EXPECT_EQ(published.deadlineSeconds * 1000LL + published.deadlineMilliseconds,
                      questions.deadline())
                << "at step " << i;
        }
    }
    EXPECT_EQ(questions.due(), testCase.due);
    EXPECT_EQ(questions.reportExpected(), testCase.reportExpected);
    EXPECT_EQ(questions.answering(), testCase.answering);
}

// Steps one after another.
std::vector<Step> operator+(std::vector<Step> steps, const std::vector<Step>& more) {
    steps.insert(steps.end(), more.begin(), more.end());
    return steps;
}

// A run's first line, on row `row`: its row answered, then the break check
// that once a run tells what a backspace does at the row's start, on a
// terminal whose backspace stays there.
std::vector<Step> firstLineOn(std::size_t row) {
    return {lineStarts(true), answered(row, 6, wrapCheck({row, 1})), answered(row, 1)};
}

// The same, but the break check unanswered until 200 ms: what a backspace
// does is not known.
std::vector<Step> firstLineUntestedOn(std::size_t row) {
    return {lineStarts(true), answered(row, 6, wrapCheck({row, 1})), at(200)};
}

// Then, as the break check found, a resize takes the cursor back over what
// the reflow continued, with nothing to ask.
Next climbedBack() {
    Next next = clearBelow();
    next.climbBack = true;
    return next;
}

INSTANTIATE_TEST_SUITE_P(
    Runs, CursorQuestionsTest,
    testing::Values(
        QuestionsCase{"AnsweredAtTheLinesStart", true,
                      firstLineOn(5) + std::vector<Step>{drawnAt(7)}, false, true, true},
        // An answer taken may come twice, until a key shows that it did not.
        QuestionsCase{"ASecondAnswerIsExpectedUntilAKeyComes", true,
                      firstLineOn(5) + std::vector<Step>{keyCame()}, false, false, true},
        QuestionsCase{"AfterTheBreakCheckAResizeClimbsBackWithoutAsking", true,
                      firstLineOn(5) + std::vector<Step>{drawnAt(50), resizedTo(40, climbedBack()),
                                                         resizedTo(60, climbedBack())},
                      false, true, true},
        QuestionsCase{
            "OnTheBottomRowTheBreakCheckToo", true,
            firstLineOn(24) + std::vector<Step>{drawnAt(50), resizedTo(40, climbedBack())}, false,
            true, true},
        // The break check is answered only at the row's start, or at the
        // end of the row above: the start of the row above is no answer.
        QuestionsCase{"TheStartOfTheRowAboveAnswersNoBreakCheck",
                      true,
                      {lineStarts(true), answered(5, 6, wrapCheck({5, 1})), answered(4, 1),
                       answered(5, 1), drawnAt(50), resizedTo(40, climbedBack())},
                      false,
                      true,
                      true},
        QuestionsCase{"OnTheTopRowNoBreakCheck",
                      true,
                      {lineStarts(true), answered(1, 6), drawnAt(50), resizedTo(40, ask()),
                       answered(1, 11, clearFrom(1))},
                      false,
                      true,
                      true},
        // A backspace that climbs over the line end before the prompt tells
        // nothing, and no climb is asked for: a cut is taken as one.
        QuestionsCase{"ABackspaceThatClimbsOverALineEndIsNotAskedToClimb",
                      true,
                      {lineStarts(true), answered(5, 6, wrapCheck({5, 1})), answered(4, 80),
                       drawnAt(79), resizedTo(40, ask()), answered(5, 40, clearFrom(5))},
                      false,
                      true,
                      true},
        // An answer from anywhere but the row's start, or the end of the
        // row above, is no answer to the break check, which stays out: here
        // the row's answer again, from a terminal that answers twice, whose
        // second answers are then waited for whatever is typed meanwhile.
        QuestionsCase{"ATerminalThatAnswersTwice",
                      true,
                      {lineStarts(true), answered(5, 6, wrapCheck({5, 1})), answered(5, 6),
                       answered(5, 1), keyCame(), drawnAt(50), resizedTo(40, climbedBack())},
                      false,
                      true,
                      true},
        QuestionsCase{"ATerminalThatAnswersTwiceSendsItsSecond",
                      true,
                      {lineStarts(true), answered(5, 6, wrapCheck({5, 1})), answered(5, 6),
                       answered(5, 1), keyCame(), answered(5, 1)},
                      false,
                      false,
                      true},
        QuestionsCase{"OneQuestionALine",
                      true,
                      {lineStarts(true), drawnAt(7), lineStarts(false)},
                      true,
                      true,
                      true},
        QuestionsCase{"NeverFromTheBackground",
                      true,
                      {lineStarts(false, false), resizedTo(40, redraw())},
                      false,
                      false,
                      true},
        QuestionsCase{"NeverWhereTheAnswerWouldNotComeBack",
                      false,
                      {lineStarts(false), resizedTo(40, redraw())},
                      false,
                      false,
                      true},
        QuestionsCase{"ATerminalThatNeverAnswersIsAskedNoMore",
                      true,
                      {lineStarts(true), drawnAt(7), at(199), at(200), lineStarts(false),
                       resizedTo(40, redraw())},
                      false,
                      true,
                      false},
        QuestionsCase{
            "ALateAnswerIsDropped", true,
            firstLineUntestedOn(5) +
                std::vector<Step>{lineStarts(true), at(400), answered(6, 6), resizedTo(40, ask())},
            true, true, true},
        QuestionsCase{
            "ALateAnswerIsNoLongerExpectedAfterAKey", true,
            firstLineUntestedOn(5) + std::vector<Step>{lineStarts(true), at(400), keyCame()}, false,
            false, true},
        // Where a resize climbs back, no line needs its row.
        QuestionsCase{"OnceClimbingIsSafeNoLineAsksItsRow", true,
                      firstLineOn(5) + std::vector<Step>{lineStarts(false), keyCame()}, false,
                      false, true},
        // Only the run's first answer is followed by the break check, which
        // puts the cursor back on the row answered.
        QuestionsCase{
            "NoBreakCheckAfterASpoiledFirstAnswer",
            true,
            {lineStarts(true), entered(), answered(5, 6), lineStarts(true), answered(6, 6)},
            false,
            true,
            true},
        QuestionsCase{"ASecondAnswerIsDropped", true,
                      firstLineUntestedOn(5) + std::vector<Step>{answered(5, 1), drawnAt(50),
                                                                 resizedTo(40, ask()),
                                                                 answered(5, 40, clearFrom(5))},
                      false, true, true},
        // Drawn at column 50 of 80 on row 5, then 40 columns: a terminal that
        // reflows puts the cursor at column 10 a row down, and its backspace
        // climbs back onto the row it continued; one that cuts puts it at
        // column 39 of the same row.
        QuestionsCase{"AReflowClearsFromTheDrawingsFirstRow", true,
                      firstLineUntestedOn(5) + std::vector<Step>{drawnAt(50), resizedTo(40, ask()),
                                                                 answered(6, 11, wrapCheck({6, 1})),
                                                                 answered(5, 40, clearFrom(5))},
                      false, true, true},
        QuestionsCase{"ACutClearsFromTheCursorsRow", true,
                      firstLineUntestedOn(5) + std::vector<Step>{drawnAt(50), resizedTo(40, ask()),
                                                                 answered(5, 40, clearFrom(5))},
                      false, true, true},
        // A cut leaves the cursor on its row: the cut's column on another
        // row is no answer either reading gives.
        QuestionsCase{"ACutsColumnOnAnotherRowIsNotBelieved", true,
                      firstLineUntestedOn(5) + std::vector<Step>{drawnAt(50), resizedTo(40, ask()),
                                                                 answered(7, 40, clearBelow())},
                      false, true, true},
        // A change of height may move the rows (tmux brings rows back from
        // its scrollback): the drawing's row is no longer known, and the
        // reflow is taken wherever its cursor lands.
        QuestionsCase{
            "AfterAChangeOfHeightTheRowIsNotKnown", true,
            firstLineUntestedOn(5) + std::vector<Step>{drawnAt(50), resizedTo(40, ask(), 30),
                                                       answered(8, 11, wrapCheck({8, 1})),
                                                       answered(7, 40, clearFrom(7))},
            false, true, true},
        QuestionsCase{"ARowBeyondTheWindowIsNotBelieved",
                      true,
                      {lineStarts(true), answered(99999, 6), drawnAt(50), resizedTo(40, ask()),
                       answered(99999, 11, clearBelow())},
                      false,
                      true,
                      true},
        // 79 columns to 40: both kinds leave the cursor in column 39, on the
        // row it was on; where the row at the line's start was not believed,
        // the climb is no higher than a reflow fills.
        QuestionsCase{"AFakedRowAtTheLinesStartIsNotBelieved",
                      true,
                      {lineStarts(true), answered(99999, 6), drawnAt(79), resizedTo(40, ask()),
                       answered(6, 40, wrapCheck({6, 1})), answered(5, 40, clearFrom(5))},
                      false,
                      true,
                      true},
        QuestionsCase{"AColumnBeyondTheWindowIsNotBelieved",
                      true,
                      {lineStarts(true), answered(5, 81), drawnAt(50), resizedTo(40, ask()),
                       answered(6, 42, clearBelow())},
                      false,
                      true,
                      true},
        QuestionsCase{"AShiftF3TypedDuringAResizeClearsNothing", true,
                      firstLineUntestedOn(5) + std::vector<Step>{drawnAt(50), resizedTo(40, ask()),
                                                                 answered(1, 2, clearBelow()),
                                                                 answered(6, 11)},
                      false, false, true},
        // A reflow's column, but on a row that no reflow leaves it on.
        QuestionsCase{"AReflowOnAnotherRowIsNotBelieved", true,
                      firstLineUntestedOn(5) + std::vector<Step>{drawnAt(50), resizedTo(40, ask()),
                                                                 answered(9, 11, clearBelow())},
                      false, true, true},
        QuestionsCase{"AResizeWaitsForTheRowsAnswerAndAsksItsOwn",
                      true,
                      {lineStarts(true), drawnAt(50), resizedTo(40, none), answered(5, 11, ask()),
                       answered(6, 11, wrapCheck({6, 1})), answered(5, 40, clearFrom(5))},
                      false,
                      true,
                      true},
        QuestionsCase{"AResizeAsksItsOwnOnceTheBreakChecksDeadlinePasses",
                      true,
                      {lineStarts(true), answered(5, 6, wrapCheck({5, 1})), drawnAt(50),
                       resizedTo(40, none), at(200, ask())},
                      true,
                      true,
                      true},
        QuestionsCase{"ResizesOneAfterAnotherAskOneAtATime", true,
                      firstLineUntestedOn(5) +
                          std::vector<Step>{drawnAt(50), resizedTo(60, ask()), resizedTo(50, none),
                                            resizedTo(40, none), answered(5, 51, ask()),
                                            answered(6, 11, wrapCheck({6, 1})),
                                            answered(5, 40, clearFrom(5))},
                      false, true, true},
        QuestionsCase{
            "AResizeUnansweredDrawsTheRowAgain", true,
            firstLineUntestedOn(5) + std::vector<Step>{drawnAt(50), resizedTo(40, ask()),
                                                       at(400, clearBelow()), answered(6, 11)},
            false, true, true},
        QuestionsCase{"AWrapCheckUnansweredTakesTheSafeReading", true,
                      firstLineUntestedOn(5) + std::vector<Step>{drawnAt(50), resizedTo(40, ask()),
                                                                 answered(6, 11, wrapCheck({6, 1})),
                                                                 at(400, clearFrom(6))},
                      false, true, true},
        QuestionsCase{"TheSameWidthAsksNothing", true,
                      firstLineOn(5) + std::vector<Step>{resizedTo(80, redraw(), 30)}, false, true,
                      true},
        QuestionsCase{
            "EnterBeforeTheResizesAnswerTakesTheNewWidth", true,
            firstLineUntestedOn(5) + std::vector<Step>{drawnAt(50), resizedTo(40, ask()), entered(),
                                                       answered(6, 11), resizedTo(40, redraw())},
            false, true, true},
        QuestionsCase{"ClearedBeforeTheResizesAnswer", true,
                      firstLineUntestedOn(5) + std::vector<Step>{drawnAt(50), resizedTo(40, ask()),
                                                                 cleared(), answered(6, 11)},
                      false, true, true},
        QuestionsCase{"AStopForgetsTheQuestionButNotTheTerminal", true,
                      firstLineUntestedOn(5) + std::vector<Step>{lineStarts(true), continuedAt(50),
                                                                 answered(5, 6), at(1000),
                                                                 drawnAt(10), resizedTo(40, ask())},
                      true, true, true},
        QuestionsCase{"AnAnswerReadOffAtAnEndingIsNoLongerDue",
                      true,
                      {lineStarts(true), readOff()},
                      false,
                      false,
                      true}),
    [](const testing::TestParamInfo<QuestionsCase>& info) { return info.param.name; });

// "key? typing here" and 23 x, the cursor at its end in column 39 of 80, on
// row 5, narrowed to each width on a terminal whose backspace at a row's
// start has not been seen below a line end: where tmux's reflow and a
// terminal that cuts the row put the cursor, and what each answer then
// clears. Where a reflow may have filled rows above, the wrap check climbs
// back over them, no further than a reflow fills: tmux climbs them all (to
// the window's top at most), a terminal that cuts none. Where a backspace
// climbs anyway, a climb tells nothing and is not asked.
const RowImage kTyped = rowOf("key? typing here" + std::string(23, 'x'), 39);

enum class Breaks { untested, climb };

struct NarrowingCase {
    // cppcheck-suppress unusedStructMember ; read by the name printer
    std::string name;
    RowImage row;
    std::size_t width;
    // The row the line's start was answered on, and what the break check
    // found.
    std::size_t startRow;
    Breaks breaks;
    // The first answer; then, if a wrap check climbing so many rows is
    // asked, its answer.
    std::size_t row1;
    std::size_t column1;
    std::size_t climbs;
    std::size_t row2;
    std::size_t column2;
    // The row that is cleared from; 0: none above the cursor's; stillOut:
    // the answer is no answer to the check, which stays out.
    std::size_t clearedFrom;
};

constexpr std::size_t stillOut = 999;

std::ostream& operator<<(std::ostream& os, const NarrowingCase& testCase) {
    return os << testCase.name;
}

class NarrowingTest : public testing::TestWithParam<NarrowingCase> {};

TEST_P(NarrowingTest, ClearsTheOldDrawingAndNothingAbove) {
    const NarrowingCase& testCase = GetParam();
    AnswerDue published;
    CursorQuestions questions({80, 24}, true, published);
    questions.lineBegins();
    ASSERT_TRUE(questions.askForTheRow(true, 0));
    const Next check = questions.answer(testCase.startRow, 1, testCase.row, true, 0);
    ASSERT_EQ(describe(check), describe(wrapCheck({testCase.startRow, 1})));
    long long now = 0;
    switch (testCase.breaks) {
        case Breaks::climb:
            questions.answer(testCase.startRow - 1, 80, testCase.row, true, now);
            break;
        case Breaks::untested:
            now = 1000;
            questions.timePasses(true, now);
            break;
    }
    ASSERT_FALSE(questions.due());
    ASSERT_EQ(describe(questions.resized({testCase.width, 24}, true, now)), describe(ask()));
    Next next = questions.answer(testCase.row1, testCase.column1, testCase.row, true, now);
    if (testCase.row2 != 0) {
        ASSERT_EQ(describe(next), describe(wrapCheck({testCase.row1, testCase.climbs})));
        EXPECT_TRUE(questions.awaitingResize());
        next = questions.answer(testCase.row2, testCase.column2, testCase.row, true, now);
    }
    if (testCase.clearedFrom == stillOut) {
        EXPECT_EQ(describe(next), describe(none));
        EXPECT_TRUE(questions.awaitingResize());
        return;
    }
    EXPECT_EQ(describe(next),
              describe(testCase.clearedFrom != 0 ? clearFrom(testCase.clearedFrom) : clearBelow()));
    EXPECT_FALSE(questions.awaitingResize());
}

// 'key? ' and 20 wide characters; 'key? ' and a wide w and a wide one, the
// cursor on the w; a row of ten letters over one of 39 erased since.
std::string wide(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += "\xe4\xb8\xad";
    }
    return text;
}
const RowImage kWide = rowOf("key? " + wide(20), 45);
const RowImage kWideAtHome = rowOf("key? \xef\xbd\x97\xe4\xb8\xad", 5);
const RowImage kShorter = writtenTo(rowOf("key? typin", 10), 39);

constexpr Breaks kUntested = Breaks::untested;
constexpr Breaks kClimb = Breaks::climb;

INSTANTIATE_TEST_SUITE_P(
    Rows, NarrowingTest,
    testing::Values(
        // 39 cells over rows of 13 end at the edge: tmux's cursor waits to
        // wrap, one past it; a cutting terminal's stands in its last column.
        NarrowingCase{"To13Reflowed", kTyped, 13, 5, kUntested, 5, 14, 2, 3, 13, 3},
        NarrowingCase{"To13Cut", kTyped, 13, 5, kUntested, 5, 13, 2, 5, 1, 5},
        NarrowingCase{"To13ReflowedInTheLastColumn", kTyped, 13, 5, kUntested, 5, 13, 2, 3, 13, 3},
        // 20 and 19: column 19 on both kinds.
        NarrowingCase{"To20Reflowed", kTyped, 20, 5, kUntested, 5, 20, 1, 4, 20, 4},
        NarrowingCase{"To20Cut", kTyped, 20, 5, kUntested, 5, 20, 1, 5, 1, 5},
        NarrowingCase{"To10Reflowed", kTyped, 10, 5, kUntested, 5, 10, 3, 2, 10, 2},
        NarrowingCase{"To10Cut", kTyped, 10, 5, kUntested, 5, 10, 3, 5, 1, 5},
        // No more than the rows above the cursor's are climbed.
        NarrowingCase{"To8Reflowed", kTyped, 8, 5, kUntested, 5, 8, 4, 1, 8, 1},
        NarrowingCase{"To5Reflowed", kTyped, 5, 5, kUntested, 5, 5, 4, 1, 5, 1},
        NarrowingCase{"To4Reflowed", kTyped, 4, 5, kUntested, 5, 4, 4, 1, 4, 1},
        NarrowingCase{"To3Reflowed", kTyped, 3, 5, kUntested, 5, 4, 4, 1, 3, 1},
        NarrowingCase{"To3Cut", kTyped, 3, 5, kUntested, 5, 3, 4, 5, 1, 5},
        NarrowingCase{"To2Reflowed", kTyped, 2, 5, kUntested, 5, 2, 4, 1, 2, 1},
        NarrowingCase{"To1Reflowed", kTyped, 1, 5, kUntested, 5, 2, 4, 1, 1, 1},
        NarrowingCase{"To1Cut", kTyped, 1, 5, kUntested, 5, 1, 4, 5, 1, 5},
        NarrowingCase{"To7Reflowed", kTyped, 7, 5, kUntested, 5, 5, 4, 1, 7, 1},
        // A cut told by the column alone clears from the cursor's row.
        NarrowingCase{"To7Cut", kTyped, 7, 5, kUntested, 5, 7, 0, 0, 0, 5},
        NarrowingCase{"To40NothingAbove", kTyped, 40, 5, kUntested, 5, 40, 0, 0, 0, 5},
        // A climb that stops early found the drawing's start there; one
        // further than a reflow could have gone, or below, is not believed.
        NarrowingCase{"AClimbThatStopsEarly", kTyped, 10, 5, kUntested, 5, 10, 3, 4, 10, 4},
        NarrowingCase{"AClimbThatStopsAtARowsStart", kTyped, 10, 5, kUntested, 5, 10, 3, 4, 1, 4},
        NarrowingCase{"AClimbTooFar", kTyped, 10, 5, kUntested, 5, 10, 3, 1, 10, stillOut},
        NarrowingCase{"AClimbAnswerBelowTheRow", kTyped, 10, 5, kUntested, 5, 10, 3, 6, 1,
                      stillOut},
        NarrowingCase{"AClimbAnswerInTheMiddleOfARow", kTyped, 10, 5, kUntested, 5, 10, 3, 3, 4,
                      stillOut},
        // Wide characters go whole to the next row: 9 columns, then 10 a row.
        NarrowingCase{"WideTo10Reflowed", kWide, 10, 5, kUntested, 5, 7, 4, 1, 10, 1},
        NarrowingCase{"WideTo10Cut", kWide, 10, 5, kUntested, 5, 10, 0, 0, 0, 5},
        NarrowingCase{"WideAtTheCursorTo2Reflowed", kWideAtHome, 2, 5, kUntested, 4, 1, 3, 1, 2, 1},
        NarrowingCase{"WideAtTheCursorTo2Cut", kWideAtHome, 2, 5, kUntested, 5, 2, 0, 0, 0, 5},
        // The erased tail still counts: the cursor lands where its column
        // falls, rows before the end, which tmux keeps on its row.
        NarrowingCase{"AnErasedTailReflowed", kShorter, 5, 10, kUntested, 5, 1, 2, 3, 5, 3},
        NarrowingCase{"AnErasedTailCut", kShorter, 5, 10, kUntested, 10, 5, 0, 0, 0, 10},
        // An answer that neither kind gives clears nothing above.
        NarrowingCase{"NeitherReading", kTyped, 13, 5, kUntested, 5, 7, 0, 0, 0, 0},
        // A backspace that climbs over line ends tells nothing: a reflow is
        // believed only where no cut could answer so.
        NarrowingCase{"ClimbingTo13Cut", kTyped, 13, 5, kClimb, 5, 13, 0, 0, 0, 5},
        NarrowingCase{"ClimbingTo7Reflowed", kTyped, 7, 5, kClimb, 5, 5, 0, 0, 0, 1},
        NarrowingCase{"ClimbingTo7Cut", kTyped, 7, 5, kClimb, 5, 7, 0, 0, 0, 5}),
    [](const testing::TestParamInfo<NarrowingCase>& info) { return info.param.name; });

}  // namespace
