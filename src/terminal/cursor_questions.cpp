#include "cursor_questions.h"

#include <algorithm>

#include "row_geometry.h"

void CursorQuestions::lineBegins() {
    drawingRow = 0;
    // Where a resize climbs back, it needs no row.
    rowWanted = hardBreaks != HardBreaks::stay;
}

bool CursorQuestions::askForTheRow(bool foreground, long long now) {
    if (!rowWanted || !mayAsk(foreground)) {
        return false;
    }
    rowWanted = false;
    setAsked(Asked::row, now);
    return true;
}

CursorQuestions::Next CursorQuestions::resized(WindowSize window, bool foreground, long long now) {
    newWidth = window.columns;
    newHeight = window.rows;
    if (asked != Asked::nothing) {
        // What comes now may describe the window before the change or
        // after it: it is not believed, and the change asks its own.
        spoiled = true;
        resizeWaiting = true;
        return {};
    }
    return startResize(foreground, now);
}

CursorQuestions::Next CursorQuestions::timePasses(bool foreground, long long now) {
    if (asked == Asked::nothing || now < deadlineAt) {
        return {};
    }
    if (!everAnswered) {
        answers = false;
    }
    const Asked was = asked;
    setAsked(Asked::nothing, now);
    strayAnswer = true;
    lastAnswered = false;
    firstAnswerDue = false;
    return ended(was, foreground, now);
}

CursorQuestions::Next CursorQuestions::answer(std::size_t row, std::size_t column,
                                              const RowImage& drawn, bool foreground,
                                              long long now) {
    // Late, a second one, or never asked for: dropped. So is one that a
    // check cannot be answered with, which leaves the check out.
    if (asked == Asked::nothing || ((asked == Asked::breakCheck || asked == Asked::wrapCheck) &&
                                    !spoiled && !answersTheCheck(row, column))) {
        strayCame();
        return {};
    }
    everAnswered = true;
    const Asked was = asked;
    setAsked(Asked::nothing, now);
    // A terminal may answer twice.
    strayAnswer = true;
    lastAnswered = true;
    const bool first = firstAnswerDue;
    firstAnswerDue = false;
    if (spoiled) {
        return ended(was, foreground, now);
    }
    switch (was) {
        case Asked::row:
            return finishRow(row, column, first, foreground, now);
        case Asked::breakCheck:
            hardBreaks = row == checked.row ? HardBreaks::stay : HardBreaks::climb;
            return {};
        case Asked::resize:
            return finishResize(row, column, drawn, foreground, now);
        case Asked::wrapCheck:
            return finishWrapCheck(row);
        case Asked::nothing:
            break;
    }
    return {};
}

void CursorQuestions::drawingEnds(std::size_t cursorRow, WindowSize window) {
    newWidth = window.columns;
    newHeight = window.rows;
    if (asked != Asked::nothing) {
        spoiled = true;
    }
    resizeWaiting = false;
    takeNewWindow();
    drawingRow = cursorRow;
}

void CursorQuestions::answerReadOff() { setAsked(Asked::nothing, 0); }

void CursorQuestions::continued(WindowSize window) {
    setAsked(Asked::nothing, 0);
    spoiled = false;
    resizeWaiting = false;
    strayAnswer = false;
    firstAnswerDue = false;
    width = newWidth = window.columns;
    height = newHeight = window.rows;
    lineBegins();
}

void CursorQuestions::setAsked(Asked what, long long now) {
    published.due = 0;
    asked = what;
    if (what == Asked::nothing) {
        return;
    }
    deadlineAt = now + patience;
    spoiled = false;
    published.deadlineSeconds = static_cast<std::sig_atomic_t>(deadlineAt / 1000);
    published.deadlineMilliseconds = static_cast<std::sig_atomic_t>(deadlineAt % 1000);
    published.due = 1;
}

void CursorQuestions::takeNewWindow() {
    width = newWidth;
    height = newHeight;
}

CursorQuestions::Next CursorQuestions::startResize(bool foreground, long long now) {
    resizeWaiting = false;
    if (newWidth != width && hardBreaks == HardBreaks::stay) {
        // A backspace from a row's start climbs only over rows that the
        // terminal's reflow continued: climbing takes the cursor to where
        // the old drawing now begins, whatever the terminal did with it and
        // whenever it did, with nothing to ask and nothing to wait for.
        takeNewWindow();
        drawingRow = 0;
        Next next;
        next.climbBack = true;
        next.clearBelow = true;
        next.redraw = true;
        return next;
    }
    if (newWidth == width || !mayAsk(foreground)) {
        // No question, or none that would be answered: the row the cursor
        // is on is drawn again for the new window.
        if (newWidth != width) {
            drawingRow = 0;
        }
        takeNewWindow();
        Next next;
        next.redraw = true;
        return next;
    }
    setAsked(Asked::resize, now);
    Next next;
    next.ask = true;
    return next;
}

// A question ended without an answer to believe: a resize waiting asks its
// own; a wrap check unanswered takes the safe reading; a resize whose own
// question went unanswered draws for the new window as if it had not asked.
CursorQuestions::Next CursorQuestions::ended(Asked was, bool foreground, long long now) {
    const bool wasSpoiled = spoiled;
    spoiled = false;
    if (resizeWaiting) {
        return startResize(foreground, now);
    }
    if (wasSpoiled) {
        return {};
    }
    if (was == Asked::wrapCheck) {
        return clearedFrom(checked.row);
    }
    if (was == Asked::resize) {
        takeNewWindow();
        return notBelieved();
    }
    return {};
}

// After a change of width, on a terminal whose backspace has not been seen
// to stay at a row's start below a line end, the old drawing may have been
// cut to the row (xterm, the Linux console) or reflowed over several rows
// (tmux, most emulators). Where the cursor now stands, against where each
// would have put it, tells whether the answer can be believed at all. Rows
// above the cursor's are cleared only when the terminal shows them to be
// the old drawing's: a backspace from a row's start goes onto the row above
// only where a reflow continued that row into the next (in tmux), and each
// row climbed so is the drawing's. On a terminal that cuts, those rows hold
// what was written before the line, and nothing climbs.
CursorQuestions::Next CursorQuestions::finishResize(std::size_t row, std::size_t column,
                                                    const RowImage& drawn, bool foreground,
                                                    long long now) {
    const RowGeometry narrowed(newWidth);
    const std::size_t edge = narrowed.columns();
    const bool sameHeight = newHeight == height;
    const std::size_t rowBefore = drawingRow;
    takeNewWindow();
    // One past the edge: tmux's cursor waiting to wrap.
    if (row < 1 || row > height || column < 1 || column > edge + 1) {
        return notBelieved();
    }
    const std::size_t at = column - 1;
    const RowGeometry::Landing landing = narrowed.reflowed(drawn);
    // Where the row was is known, a reflow leaves the drawing's first row
    // there (and the rows below) or, as tmux does, its last (and the rows
    // above), and a cut leaves the cursor on it.
    const bool rowUnknown = rowBefore == 0 || !sameHeight;
    const bool reflowedRow =
        rowUnknown || row == rowBefore + landing.rowsAbove || row + landing.rowsBelow == rowBefore;
    const bool reflowed =
        reflowedRow && (at == landing.column || (landing.column == edge && at + 1 == edge));
    const bool cut = at == narrowed.cutColumn(drawn) && (rowUnknown || row == rowBefore);
    if (!reflowed && !cut) {
        return notBelieved();
    }
    // Where a backspace climbs anyway, a climb tells nothing: only a reflow
    // that no cut could give is taken as one. Where that is not known, it
    // climbs no higher than a reflow fills.
    if (hardBreaks == HardBreaks::climb) {
        if (!reflowed || cut) {
            return clearedFrom(row);
        }
        return clearedFrom(row > landing.rowsAbove ? row - landing.rowsAbove : 1);
    }
    if (reflowed && landing.rowsAbove > 0 && row > 1 && mayAsk(foreground)) {
        return askWrapCheck({row, std::min(landing.rowsAbove, row - 1)}, Asked::wrapCheck, now);
    }
    return clearedFrom(row);
}

// The line's row is known once its answer can be true; then, after the
// run's first answer, what a backspace does from its start, where the row
// above ends in the line end before the prompt.
CursorQuestions::Next CursorQuestions::finishRow(std::size_t row, std::size_t column, bool first,
                                                 bool foreground, long long now) {
    const bool fits =
        row >= 1 && row <= height && column >= 1 && column <= RowGeometry(width).columns();
    drawingRow = fits ? row : 0;
    if (first && fits && row > 1 && mayAsk(foreground)) {
        return askWrapCheck({row, 1}, Asked::breakCheck, now);
    }
    return {};
}

CursorQuestions::Next CursorQuestions::askWrapCheck(WrapCheck check, Asked what, long long now) {
    checked = check;
    setAsked(what, now);
    Next next;
    next.ask = true;
    next.wrapCheck = check;
    return next;
}

// The drawing starts on the row the backspaces climbed to.
CursorQuestions::Next CursorQuestions::finishWrapCheck(std::size_t row) { return clearedFrom(row); }

// A climb leaves the cursor at a row's start, or at the end of the row
// above, no higher than the check climbs: after the break check's one
// climb, at the start of the row or at the end of the one above.
bool CursorQuestions::answersTheCheck(std::size_t row, std::size_t column) const {
    const std::size_t end = RowGeometry(width).columns();
    const bool atAnEnd = column == 1 || column == end;
    const bool startOfTheRow = row == checked.row && column == 1;
    return atAnEnd && row <= checked.row && checked.row - row <= checked.climbs &&
           (asked == Asked::wrapCheck || startOfTheRow || column == end);
}

// An answer that no question out takes: on a terminal that answered just
// before, its second, which shows it answers twice, and is then the last to
// wait for.
void CursorQuestions::strayCame() {
    if (lastAnswered) {
        answersTwice = true;
    }
    if (answersTwice) {
        strayAnswer = false;
    }
}

// No answer to go by: the row is drawn again where the cursor is, and only
// the rows below it cleared, which on either kind of terminal hold nothing
// but what an old drawing left.
CursorQuestions::Next CursorQuestions::notBelieved() {
    drawingRow = 0;
    Next next;
    next.clearBelow = true;
    next.redraw = true;
    return next;
}

CursorQuestions::Next CursorQuestions::clearedFrom(std::size_t row) {
    drawingRow = row;
    Next next;
    next.clearFrom = row;
    next.redraw = true;
    return next;
}
