/*
 * Two table-driven tests: one plays scripted terminal events into a CursorQuestions and compares
 * its reply after each event, the other feeds bytes to an AnswerScanner and notes where answers
 * end. A QuestionsCase is a list of Steps, built by the small helpers below so that a case reads
 * as a story. The test's switch turns each Step into a call, with a clock and a foreground flag
 * that the test itself carries from step to step. No terminal and no real time are involved, so
 * deadlines are reached only by steps that move the clock.
 */
#include "cursor_questions.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using Next = CursorQuestions::Next;

// One event of a run at the terminal, and what the terminal must then do.
struct Step {
    // What a and b mean depends on the kind. A new kind needs a case in the test's switch as well,
    // since a step without one would make no call and compare an empty reply.
    enum Kind {
        line,      // a line's drawing begins; ask for the row if allowed (a: 1 in the foreground)
        drawn,     // the row was drawn, the cursor left in column a
        resize,    // the window is now a columns by b rows
        answer,    // the terminal answers row a, column b
        time,      // the clock reaches a milliseconds
        input,     // a key came
        ends,      // the line was entered (a: 0) or the screen cleared (a: 1)
        continued  // continued after a stop, the window a by b
    };
    // Without a default on purpose of use: every helper names the kind first, then a, b and next
    // in this order, which the brace lists rely on.
    Kind kind;
    std::size_t a = 0;
    std::size_t b = 0;
    Next next = {};  // for line: next.ask says whether it asks
};

// The foreground flag travels in a as 1 or 0. Of the expected reply only ask can be set here,
// because the test fills nothing else for a line step.
Step lineStarts(bool asks, bool foreground = true) {
    return {Step::line, foreground ? 1u : 0u, 0, {asks, false, 0}};
}
// Columns count from 0 here, while answers count from 1: a cursor left by drawnAt(50) is reported
// as column 51 if the window still holds it.
Step drawnAt(std::size_t column) { return {Step::drawn, column, 0, {}}; }
// The expected reply has no default, so each resize in a case says what it must bring, even if
// that is none. The rows come last because nearly every case changes the width alone.
Step resizedTo(std::size_t columns, Next next, std::size_t rows = 24) {
    return {Step::resize, columns, rows, next};
}
// Row and column are as the terminal reports them, counted from 1. Left out, next is empty, which
// demands that the answer changes nothing, as for one that comes too late.
Step answered(std::size_t row, std::size_t column, Next next = {}) {
    return {Step::answer, row, column, next};
}
// A point on the run's clock, not a span: at(199) followed by at(200) moves it by one millisecond.
// Times in a case must therefore not go down.
Step at(std::size_t milliseconds, Next next = {}) { return {Step::time, milliseconds, 0, next}; }
Step keyCame() { return {Step::input, 0, 0, {}}; }
Step entered() { return {Step::ends, 0, 0, {}}; }
Step cleared() { return {Step::ends, 1, 0, {}}; }
Step continuedAt(std::size_t columns) { return {Step::continued, columns, 24, {}}; }

const Next none{};
const Next ask{true, false, 0};
const Next redraw{false, true, 0};
// Rows count from 1, as 0 stands for no clearing. clearFrom(0) would equal redraw, and clearing
// comes with a redraw in every expectation.
Next clearFrom(std::size_t row) { return {false, true, row}; }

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

// Replies are compared as this text, so a failure reads as words and Next needs no operator of its
// own. All three fields must appear here, or a difference in one would pass unnoticed: {false,
// true, 5} gives "redraw clear from 5".
std::string describe(const Next& next) {
    return std::string(next.ask ? "ask " : "") + (next.redraw ? "redraw " : "") +
           (next.clearFrom != 0 ? "clear from " + std::to_string(next.clearFrom) : "");
}

class CursorQuestionsTest : public testing::TestWithParam<QuestionsCase> {};

// Every run starts at 80 columns by 24 rows, at time 0, in the foreground.
TEST_P(CursorQuestionsTest, SaysWhatToDoAtEachStep) {
    const QuestionsCase& testCase = GetParam();
    CursorQuestions questions({80, 24}, testCase.allowed);
    // Moves only in time steps, so a question asked before the first of them is asked at 0 and its
    // deadline falls at 200.
    long long now = 0;
    // As the last line's start found it.
    bool foreground = true;
    for (std::size_t i = 0; i < testCase.steps.size(); ++i) {
        const Step& step = testCase.steps[i];
        // Fresh for each step. Kinds whose call returns nothing leave it empty, and their helpers
        // expect an empty reply.
        Next got;
        switch (step.kind) {
            case Step::line:
                // Kept for the resize, answer and time steps that follow, which carry no flag of
                // their own. In NeverFromTheBackground the resize after a background line thus
                // brings redraw, not ask.
                foreground = step.a != 0;
                questions.lineBegins();
                got.ask = questions.askForTheRow(foreground, now);
                break;
            case Step::drawn:
                questions.drawn(step.a);
                break;
            case Step::resize:
                got = questions.resized({step.a, step.b}, foreground, now);
                break;
            case Step::answer:
                got = questions.answer(step.a, step.b, foreground, now);
                break;
            case Step::time:
                now = static_cast<long long>(step.a);
                got = questions.timePasses(foreground, now);
                break;
            case Step::input:
                questions.inputCame();
                break;
            case Step::ends:
                questions.drawingEnds(step.a);
                break;
            case Step::continued:
                questions.continued({step.a, step.b});
                break;
        }
        // Steps are numbered from 0. The run goes on after a mismatch, so later failures may only
        // follow from the first one.
        EXPECT_EQ(describe(got), describe(step.next)) << "at step " << i;
    }
    EXPECT_EQ(questions.due(), testCase.due);
    EXPECT_EQ(questions.reportExpected(), testCase.reportExpected);
    EXPECT_EQ(questions.answering(), testCase.answering);
}

// ResizesOneAfterAnotherAskOneAtATime, traced: the cursor is at column 50 when the width becomes
// 60, which asks. The widths 50 and 40 come while that answer is due and ask nothing. The answer
// (5, 51) is the unmoved cursor, and brings a question for the width now in force. At 40 columns,
// column 50 wraps to 50 - 40 = 10 one row down, reported as (6, 11), so the drawing began on row
// 5. In AShiftF3TypedDuringAResizeClearsNothing column 2 fits neither a reflow (11) nor a cut
// (40), hence a redraw without clearing.
INSTANTIATE_TEST_SUITE_P(
    Runs, CursorQuestionsTest,
    testing::Values(
        QuestionsCase{"AnsweredAtTheLinesStart",
                      true,
                      {lineStarts(true), answered(5, 6), drawnAt(7)},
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
                      {lineStarts(false, false), resizedTo(40, redraw)},
                      false,
                      false,
                      true},
        QuestionsCase{"NeverWhereTheAnswerWouldNotComeBack",
                      false,
                      {lineStarts(false), resizedTo(40, redraw)},
                      false,
                      false,
                      true},
        QuestionsCase{"ATerminalThatNeverAnswersIsAskedNoMore",
                      true,
                      {lineStarts(true), drawnAt(7), at(199), at(200), lineStarts(false),
                       resizedTo(40, redraw)},
                      false,
                      true,
                      false},
        QuestionsCase{"ALateAnswerIsDropped",
                      true,
                      {lineStarts(true), answered(5, 6), lineStarts(true), at(200), answered(6, 6),
                       resizedTo(40, ask)},
                      true,
                      true,
                      true},
        QuestionsCase{"ALateAnswerIsNoLongerExpectedAfterAKey",
                      true,
                      {lineStarts(true), answered(5, 6), lineStarts(true), at(200), keyCame()},
                      false,
                      false,
                      true},
        QuestionsCase{"ASecondAnswerIsDropped",
                      true,
                      {lineStarts(true), answered(5, 6), answered(5, 6), drawnAt(50),
                       resizedTo(40, ask), answered(5, 40, clearFrom(5))},
                      false,
                      false,
                      true},
        // Drawn at column 50 of 80 on row 5, then 40 columns: a terminal that
        // reflows puts the cursor at column 10 a row down, one that cuts at
        // column 39 of the same row.
        QuestionsCase{"AReflowClearsFromTheDrawingsFirstRow",
                      true,
                      {lineStarts(true), answered(5, 6), drawnAt(50), resizedTo(40, ask),
                       answered(6, 11, clearFrom(5))},
                      false,
                      false,
                      true},
        QuestionsCase{"ACutClearsFromTheCursorsRow",
                      true,
                      {lineStarts(true), answered(5, 6), drawnAt(50), resizedTo(40, ask),
                       answered(5, 40, clearFrom(5))},
                      false,
                      false,
                      true},
        // Column 79 to 40 columns: both kinds leave the cursor in column 39;
        // only the row tells, and only a row that was believed.
        QuestionsCase{"AReflowToldByTheRow",
                      true,
                      {lineStarts(true), answered(5, 6), drawnAt(79), resizedTo(40, ask),
                       answered(6, 40, clearFrom(5))},
                      false,
                      false,
                      true},
        QuestionsCase{"ARowBeyondTheWindowIsNotBelieved",
                      true,
                      {lineStarts(true), answered(99999, 6), drawnAt(79), resizedTo(40, ask),
                       answered(6, 40, clearFrom(6))},
                      false,
                      false,
                      true},
        QuestionsCase{"AColumnBeyondTheWindowIsNotBelieved",
                      true,
                      {lineStarts(true), answered(5, 81), drawnAt(79), resizedTo(40, ask),
                       answered(6, 40, clearFrom(6))},
                      false,
                      false,
                      true},
        QuestionsCase{"AShiftF3TypedDuringAResizeClearsNothing",
                      true,
                      {lineStarts(true), answered(5, 6), drawnAt(50), resizedTo(40, ask),
                       answered(1, 2, redraw), answered(6, 11)},
                      false,
                      false,
                      true},
        QuestionsCase{"AFakedRowClearsNothing",
                      true,
                      {lineStarts(true), answered(5, 6), drawnAt(10), resizedTo(40, ask),
                       answered(99999, 11, redraw)},
                      false,
                      false,
                      true},
        QuestionsCase{"AResizeWaitsForTheRowsAnswerAndAsksItsOwn",
                      true,
                      {lineStarts(true), drawnAt(50), resizedTo(40, none), answered(5, 11, ask),
                       answered(6, 11, clearFrom(5))},
                      false,
                      false,
                      true},
        QuestionsCase{"AResizeAsksItsOwnOnceTheRowsDeadlinePasses",
                      true,
                      {lineStarts(true), answered(5, 6), lineStarts(true), drawnAt(50),
                       resizedTo(40, none), at(200, ask)},
                      true,
                      true,
                      true},
        QuestionsCase{
            "ResizesOneAfterAnotherAskOneAtATime",
            true,
            {lineStarts(true), answered(5, 6), drawnAt(50), resizedTo(60, ask), resizedTo(50, none),
             resizedTo(40, none), answered(5, 51, ask), answered(6, 11, clearFrom(5))},
            false,
            false,
            true},
        QuestionsCase{"AResizeUnansweredDrawsTheRowAgain",
                      true,
                      {lineStarts(true), answered(5, 6), drawnAt(50), resizedTo(40, ask),
                       at(200, redraw), answered(6, 11)},
                      false,
                      false,
                      true},
        QuestionsCase{"TheSameWidthAsksNothing",
                      true,
                      {lineStarts(true), answered(5, 6), resizedTo(80, redraw, 30)},
                      false,
                      false,
                      true},
        QuestionsCase{"EnterBeforeTheResizesAnswerTakesTheNewWidth",
                      true,
                      {lineStarts(true), answered(5, 6), drawnAt(50), resizedTo(40, ask), entered(),
                       answered(6, 11), resizedTo(40, redraw)},
                      false,
                      false,
                      true},
        QuestionsCase{"ClearedBeforeTheResizesAnswer",
                      true,
                      {lineStarts(true), answered(5, 6), drawnAt(50), resizedTo(40, ask), cleared(),
                       answered(6, 11)},
                      false,
                      false,
                      true},
        QuestionsCase{"AStopForgetsTheQuestionButNotTheTerminal",
                      true,
                      {lineStarts(true), answered(5, 6), lineStarts(true), continuedAt(50),
                       answered(5, 6), at(1000), drawnAt(10), resizedTo(40, ask)},
                      true,
                      true,
                      true}),
    [](const testing::TestParamInfo<QuestionsCase>& info) { return info.param.name; });

struct ScanCase {
    // cppcheck-suppress unusedStructMember ; read by the name printer
    std::string name;
    // Built from a literal, so it ends at the first zero byte. A hex digit straight after \x1b
    // would be read as part of the escape; the literal would have to be split there.
    std::string bytes;
    // Indexes from 0 of each closing R: in "\x1b[12;40Recho" the escape byte is one character,
    // which puts the R at 7.
    std::vector<std::size_t> ends;  // where answers end
};

std::ostream& operator<<(std::ostream& os, const ScanCase& testCase) { return os << testCase.name; }

class AnswerScannerTest : public testing::TestWithParam<ScanCase> {};

TEST_P(AnswerScannerTest, FindsWhereEachAnswerEnds) {
    const ScanCase& testCase = GetParam();
    // One scanner sees the whole string, as it must remember the start of an answer between bytes
    // and begin afresh after each end.
    AnswerScanner scanner;
    std::vector<std::size_t> ends;
    for (std::size_t i = 0; i < testCase.bytes.size(); ++i) {
        // Plain char may be signed, and the cast keeps a byte above 0x7F from turning negative.
        if (scanner.ends(static_cast<unsigned char>(testCase.bytes[i]))) {
            ends.push_back(i);
        }
    }
    // Comparing whole lists catches a missed end, a false one and one at the wrong byte alike.
    EXPECT_EQ(ends, testCase.ends);
}

// The cases without ends guard typed text: an R counts only after a complete row and column, so
// neither a lone R nor one after an arrow key's sequence closes an answer.
INSTANTIATE_TEST_SUITE_P(Bytes, AnswerScannerTest,
                         testing::Values(ScanCase{"AnAnswerThenTyping", "\x1b[12;40Recho", {7}},
                                         ScanCase{"TypingThenAnAnswer", "ls\x1b[4;6R", {7}},
                                         ScanCase{"TwoAnswers", "\x1b[4;6R\x1b[5;1R", {5, 11}},
                                         ScanCase{"AnRThatEndsNoAnswer", "R\x1bxR", {}},
                                         ScanCase{"AKeysSequence", "\x1b[AR", {}},
                                         ScanCase{"UnfinishedAnswer", "\x1b[4;6", {}}),
                         [](const testing::TestParamInfo<ScanCase>& info) {
                             // The name becomes part of the test's name, so it must be unique in
                             // the suite and hold only letters, digits and underscores.
                             return info.param.name;
                         });

}  // namespace
