#ifndef SYMTAB_CURSOR_QUESTIONS_H
#define SYMTAB_CURSOR_QUESTIONS_H

#include <algorithm>
#include <cstddef>

// The editor asks the terminal where the cursor is (ESC [6n) when a line's
// drawing begins, to learn its row, and after a change of width, to learn
// what the terminal did with the old drawing. This keeps the account of
// those questions and says what each answer, or its absence, means; it does
// no I/O and reads no clock, so every order of events can be tried on it.
//
// At most one question is out at a time. Each has a deadline; an answer
// that comes after it is still taken and dropped, as long as it is the next
// thing the terminal sends and no later question has been asked. A terminal
// that has never answered by a deadline is asked no more. An answer is
// believed only where it can be true: a key can send the same bytes (Shift-F3
// is ESC [1;2R), and a terminal can answer twice.
class CursorQuestions {
public:
    // How long an answer may take, in milliseconds.
    static constexpr long long patience = 200;

    // What the terminal must do next.
    struct Next {
        bool ask = false;           // send the question now
        bool redraw = false;        // draw the row again, where the cursor is
        std::size_t clearFrom = 0;  // first, clear from this row (1-based) to the end
        bool operator==(const Next& other) const {
            return ask == other.ask && redraw == other.redraw && clearFrom == other.clearFrom;
        }
    };

    // A window's size, in columns and rows.
    struct Window {
        std::size_t columns;
        std::size_t rows;
    };

    // The window when the run starts. `_allowed`: whether an answer comes
    // back to the editor at all (standard input and output are both the
    // controlling terminal).
    CursorQuestions(Window _window, bool _allowed)
        : width(_window.columns),
          height(_window.rows),
          newWidth(_window.columns),
          newHeight(_window.rows),
          allowed(_allowed) {}

    // The width and height the row is drawn for.
    std::size_t drawingWidth() const { return width; }
    std::size_t drawingHeight() const { return height; }

    // A line's drawing begins on the row the cursor is on, which is not
    // known until asked.
    void lineBegins() {
        drawingRow = 0;
        rowWanted = true;
    }

    // Whether to ask for the row now: once per line, from the foreground,
    // when no other question is out.
    bool askForTheRow(bool foreground, long long now) {
        if (!rowWanted || !mayAsk(foreground)) {
            return false;
        }
        rowWanted = false;
        send(Asked::row, now);
        return true;
    }

    // The row was drawn, leaving the cursor in this column (from 0).
    void drawn(std::size_t column) { drawnColumn = column; }

    // The window changed size.
    Next resized(Window window, bool foreground, long long now) {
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

    // Whether window is the window as last told, resized or not.
    bool knows(Window window) const {
        return window.columns == newWidth && window.rows == newHeight;
    }

    // Whether the row must wait for a resize's answer before it is drawn.
    bool awaitingResize() const { return asked == Asked::resize || resizeWaiting; }

    // Whether an answer is out and not yet past its deadline: what an ending
    // reads off, and until when the editor waits.
    bool due() const { return asked != Asked::nothing; }
    long long deadline() const { return deadlineAt; }

    // Whether the terminal's next report is the answer to a question, on
    // time or late: the key reader then holds a literal ESC until it knows.
    bool reportExpected() const { return asked != Asked::nothing || late; }

    // The clock moved on; past the deadline the question is given up.
    Next timePasses(bool foreground, long long now) {
        if (asked == Asked::nothing || now < deadlineAt) {
            return {};
        }
        if (!everAnswered) {
            answers = false;
        }
        const Asked was = asked;
        asked = Asked::nothing;
        late = true;
        return settle(was, foreground, now);
    }

    // Something other than an answer came from the terminal: a late answer
    // can no longer be told from a key.
    void inputCame() { late = false; }

    // The terminal's answer, or bytes that look like it: a row and a column,
    // each from 1.
    Next answer(std::size_t row, std::size_t column, bool foreground, long long now) {
        if (asked == Asked::nothing) {
            late = false;  // late, or never asked for: dropped
            return {};
        }
        everAnswered = true;
        const Asked was = asked;
        asked = Asked::nothing;
        if (spoiled) {
            return settle(was, foreground, now);
        }
        if (was == Asked::row) {
            const bool fits = row >= 1 && row <= height && column >= 1 && column <= width;
            drawingRow = fits ? row : 0;
            return {};
        }
        return finishResize(row, column);
    }

    // The line was entered, or the screen cleared, before a resize was
    // answered: the new width is taken as it is, and an answer still to come
    // is not believed. cursorRow: the row the cursor went to, 0 if not known.
    void drawingEnds(std::size_t cursorRow) {
        if (asked != Asked::nothing) {
            spoiled = true;
        }
        resizeWaiting = false;
        width = newWidth;
        height = newHeight;
        drawingRow = cursorRow;
    }

    // After a stop: whatever was out was read off, or the terminal threw it
    // away with the input; the window may have changed meanwhile, and the
    // drawing starts afresh where the cursor is.
    void continued(Window window) {
        asked = Asked::nothing;
        spoiled = false;
        resizeWaiting = false;
        late = false;
        width = newWidth = window.columns;
        height = newHeight = window.rows;
        lineBegins();
    }

    // Whether this terminal has answered and may still be asked.
    bool answering() const { return answers; }

private:
    enum class Asked { nothing, row, resize };
    // Whether the terminal reflows rows when it narrows, once a resize has
    // shown it.
    enum class Narrowing { unknown, reflows, cuts };

    std::size_t width;
    std::size_t height;
    std::size_t newWidth;
    std::size_t newHeight;
    bool allowed;
    bool answers = true;
    bool everAnswered = false;

    Asked asked = Asked::nothing;
    long long deadlineAt = 0;
    bool late = false;
    // The answer still out describes no window that is known.
    bool spoiled = false;
    // A resize came while another question was out, and asks once that ends.
    bool resizeWaiting = false;
    bool rowWanted = false;

    // What the last drawing left: its row (from 1, 0 when not known) and the
    // cursor's column (from 0).
    std::size_t drawingRow = 0;
    std::size_t drawnColumn = 0;
    Narrowing narrowing = Narrowing::unknown;

    bool mayAsk(bool foreground) const {
        return allowed && answers && foreground && asked == Asked::nothing;
    }

    void send(Asked what, long long now) {
        asked = what;
        deadlineAt = now + patience;
        late = false;
        spoiled = false;
    }

    Next startResize(bool foreground, long long now) {
        resizeWaiting = false;
        if (newWidth == width || !mayAsk(foreground)) {
            // No question, or none that would be answered: the row the
            // cursor is on is drawn again for the new window.
            const bool widthChanged = newWidth != width;
            width = newWidth;
            height = newHeight;
            if (widthChanged) {
                drawingRow = 0;
            }
            return {false, true, 0};
        }
        send(Asked::resize, now);
        return {true, false, 0};
    }

    // A question ended without an answer to believe: a resize waiting asks
    // its own; one whose own question went unanswered draws for the new
    // window as if it had not asked.
    Next settle(Asked was, bool foreground, long long now) {
        const bool wasSpoiled = spoiled;
        spoiled = false;
        if (resizeWaiting) {
            return startResize(foreground, now);
        }
        if (was == Asked::resize && !wasSpoiled) {
            width = newWidth;
            height = newHeight;
            drawingRow = 0;
            return {false, true, 0};
        }
        return {};
    }

    // After a change of width, the old drawing may have been cut to the row
    // (xterm, the Linux console) or reflowed over several rows (tmux, most
    // emulators). Where the cursor now stands, against where it was, tells
    // which, and from which row the old drawing is to be cleared; an answer
    // that neither kind of terminal would give is not believed.
    Next finishResize(std::size_t row, std::size_t column) {
        const std::size_t columns = std::max<std::size_t>(newWidth, 1);
        const std::size_t at = column - 1;
        const std::size_t above = drawnColumn / columns;
        const bool reflowedColumn = at == drawnColumn % columns;
        const bool cutColumn = at == std::min(drawnColumn, columns - 1);
        const bool sameHeight = newHeight == height;
        const bool rowMoved = drawingRow != 0 && sameHeight && row != drawingRow;
        width = newWidth;
        height = newHeight;
        if (row < 1 || row > height || column < 1 || (!reflowedColumn && !cutColumn)) {
            drawingRow = 0;
            return {false, true, 0};
        }
        if (rowMoved || (reflowedColumn && !cutColumn && above > 0)) {
            narrowing = Narrowing::reflows;
        } else if (cutColumn && !reflowedColumn) {
            narrowing = Narrowing::cuts;
        }
        // Rows above the cursor are cleared only when they are known to hold
        // the old drawing; rows below it hold nothing else.
        std::size_t first = row;
        if (above > 0 && reflowedColumn && narrowing == Narrowing::reflows) {
            first = row > above ? row - above : 1;
        }
        drawingRow = first;
        return {false, true, first};
    }
};

// At an ending, the answer still due is read off a byte at a time, each
// answer ending at the 'R' of ESC [ row ; column R, so that what was typed
// after it stays for whatever reads the terminal next. Safe in a signal
// handler.
class AnswerScanner {
public:
    // Whether `byte` ends an answer.
    bool ends(unsigned char byte) {
        if (byte == 0x1B) {
            inAnswer = true;
            return false;
        }
        if (!inAnswer) {
            return false;
        }
        if (byte == 'R') {
            inAnswer = false;
            return true;
        }
        inAnswer = byte == '[' || byte == ';' || (byte >= '0' && byte <= '9');
        return false;
    }

private:
    bool inAnswer = false;
};

#endif
