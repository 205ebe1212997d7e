#include "cursor_questions.h"

#include <algorithm>

void CursorQuestions::lineBegins() {
    drawingRow = 0;
    rowWanted = true;
}

bool CursorQuestions::askForTheRow(bool foreground, long long now) {
    if (!rowWanted || !mayAsk(foreground)) {
        return false;
    }
    rowWanted = false;
    setAsked(Asked::row, now);
    return true;
}

CursorQuestions::Next CursorQuestions::resized(Window window, bool foreground, long long now) {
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
    return ended(was, foreground, now);
}

CursorQuestions::Next CursorQuestions::answer(std::size_t row, std::size_t column,
                                              const RowImage& drawn, bool foreground,
                                              long long now) {
    if (asked == Asked::nothing) {
        strayAnswer = false;  // late, a second one, or never asked for: dropped
        return {};
    }
    everAnswered = true;
    const Asked was = asked;
    setAsked(Asked::nothing, now);
    // A terminal may answer twice.
    strayAnswer = true;
    if (spoiled) {
        return ended(was, foreground, now);
    }
    switch (was) {
        case Asked::row: {
            const bool fits = row >= 1 && row <= height && column >= 1 && column <= width;
            drawingRow = fits ? row : 0;
            return {};
        }
        case Asked::resize:
            return finishResize(row, column, drawn, foreground, now);
        case Asked::wrapCheck:
            return finishWrapCheck(row);
        case Asked::nothing:
            break;
    }
    return {};
}

void CursorQuestions::drawingEnds(std::size_t cursorRow, Window window) {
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

void CursorQuestions::continued(Window window) {
    setAsked(Asked::nothing, 0);
    spoiled = false;
    resizeWaiting = false;
    strayAnswer = false;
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
    strayAnswer = false;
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
        return clearedFrom(checkedRow);
    }
    if (was == Asked::resize) {
        takeNewWindow();
        drawingRow = 0;
        Next next;
        next.redraw = true;
        return next;
    }
    return {};
}

// After a change of width, the old drawing may have been cut to the row
// (xterm, the Linux console) or reflowed over several rows (tmux, most
// emulators). Where the cursor now stands, against where each would have
// put it, tells which, and from which row the old drawing is to be cleared;
// an answer that neither kind of terminal would give is not believed. Rows
// above the cursor's are cleared only when they are known to hold the old
// drawing: on a terminal that cuts, they hold what was written before it.
CursorQuestions::Next CursorQuestions::finishResize(std::size_t row, std::size_t column,
                                                    const RowImage& drawn, bool foreground,
                                                    long long now) {
    const std::size_t edge = std::max<std::size_t>(newWidth, 1);
    const bool sameHeight = newHeight == height;
    const std::size_t rowBefore = drawingRow;
    takeNewWindow();
    drawingRow = 0;
    Next redraw;
    redraw.redraw = true;
    // One past the edge: tmux's cursor waiting to wrap.
    if (row < 1 || row > height || column < 1 || column > edge + 1) {
        return redraw;
    }
    const std::size_t at = column - 1;
    const RowImage::Landing landing = drawn.reflowedTo(edge);
    const bool reflowed = at == landing.column || (landing.column == edge && at + 1 == edge);
    const bool cut = at == std::min(drawn.cursor, edge - 1) &&
                     (rowBefore == 0 || !sameHeight || row == rowBefore);
    if (!reflowed && !cut) {
        return redraw;
    }
    if (reflowed && !cut && landing.rowsAbove > 0) {
        narrowing = Narrowing::reflows;
    } else if (cut && !reflowed) {
        narrowing = Narrowing::cuts;
    }
    const std::size_t reflowStart = row > landing.rowsAbove ? row - landing.rowsAbove : 1;
    if (reflowed && (!cut || landing.rowsAbove == 0 || narrowing == Narrowing::reflows)) {
        return clearedFrom(reflowStart);
    }
    if (!reflowed || narrowing == Narrowing::cuts || !mayAsk(foreground)) {
        return clearedFrom(row);
    }
    // Both readings fit, and only one has the old drawing above the cursor.
    checkedRow = row;
    rowsAboveIfReflowed = landing.rowsAbove;
    setAsked(Asked::wrapCheck, now);
    Next next;
    next.ask = true;
    next.wrapCheckRow = row;
    return next;
}

// The backspace went onto the row above only if the terminal's reflow
// continued that row into the cursor's; otherwise the safe reading stands.
CursorQuestions::Next CursorQuestions::finishWrapCheck(std::size_t row) {
    if (row + 1 == checkedRow) {
        narrowing = Narrowing::reflows;
        return clearedFrom(checkedRow > rowsAboveIfReflowed ? checkedRow - rowsAboveIfReflowed : 1);
    }
    return clearedFrom(checkedRow);
}

CursorQuestions::Next CursorQuestions::clearedFrom(std::size_t row) {
    drawingRow = row;
    Next next;
    next.clearFrom = row;
    next.redraw = true;
    return next;
}
