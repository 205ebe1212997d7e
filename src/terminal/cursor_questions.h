#ifndef SYMTAB_CURSOR_QUESTIONS_H
#define SYMTAB_CURSOR_QUESTIONS_H

#include <cstddef>

#include "modes.h"
#include "row_image.h"
#include "window_size.h"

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

    // What the terminal must do next, in this order.
    // The row a wrap check starts from, and how many rows it climbs.
    struct WrapCheck {
        std::size_t row = 0;
        std::size_t climbs = 0;
    };

    struct Next {
        // Clear from this row (1-based) to the end of the screen, and put the
        // cursor at its start; 0: nothing to clear.
        std::size_t clearFrom = 0;
        // First take the cursor back over every row that the terminal's
        // reflow continued into its own, as the wrap check's backspaces do,
        // to where a drawing left there begins.
        bool climbBack = false;
        // Clear the rows below the cursor's, wherever it is: what a drawing
        // left there is the only thing they can hold.
        bool clearBelow = false;
        // Draw the row again, whole, where the cursor is.
        bool redraw = false;
        // Send the question now.
        bool ask = false;
        // Ask it after this many carriage returns, each with a backspace,
        // then put the cursor back at the start of the check's row: a
        // terminal that reflowed the row takes each backspace onto the row
        // above, as long as its reflow continued that row into the next, and
        // one that cut it goes nowhere. No check when its row is 0.
        WrapCheck wrapCheck;
    };

    // The window when the run starts. `_allowed`: whether an answer comes
    // back to the editor at all (standard input and output are both the
    // controlling terminal). What an ending needs to know of the question
    // out is written into `_published` on every change.
    CursorQuestions(WindowSize _window, bool _allowed, AnswerDue& _published)
        : width(_window.columns),
          height(_window.rows),
          newWidth(_window.columns),
          newHeight(_window.rows),
          allowed(_allowed),
          published(_published) {}

    // The width and height the row is drawn for.
    std::size_t drawingWidth() const { return width; }
    std::size_t drawingHeight() const { return height; }

    // A line's drawing begins on the row the cursor is on, which is not
    // known until asked.
    void lineBegins();

    // Whether to ask for the row now: once per line, from the foreground,
    // when no other question is out, and while a resize may need it.
    bool askForTheRow(bool foreground, long long now);

    // The window changed size.
    Next resized(WindowSize window, bool foreground, long long now);

    // Whether window is the window as last told, resized or not.
    bool knows(WindowSize window) const {
        return window.columns == newWidth && window.rows == newHeight;
    }

    // Whether the row must wait for a resize's answer before it is drawn.
    bool awaitingResize() const {
        return asked == Asked::resize || asked == Asked::wrapCheck || resizeWaiting;
    }

    // Whether an answer is out and not yet past its deadline: what an ending
    // reads off, and until when the editor waits.
    bool due() const { return asked != Asked::nothing; }
    long long deadline() const { return deadlineAt; }

    // Whether the terminal's next report is the answer to a question, on
    // time, late, or a second one: the key reader then holds a literal ESC
    // until it knows.
    bool reportExpected() const { return asked != Asked::nothing || strayAnswer; }

    // The clock moved on; past the deadline the question is given up.
    Next timePasses(bool foreground, long long now);

    // Something other than an answer came from the terminal: a late or a
    // second answer can no longer be told from a key, but on a terminal
    // that answers twice, whose second answer may still come after keys.
    void inputCame() { strayAnswer = strayAnswer && answersTwice; }

    // The terminal's answer, or bytes that look like it: a row and a column,
    // each from 1. `drawn`: the row as it was last drawn, which is on the
    // screen still while a resize's answer is awaited.
    Next answer(std::size_t row, std::size_t column, const RowImage& drawn, bool foreground,
                long long now);

    // The line was entered, or the screen cleared, perhaps before a resize
    // was answered: the window is taken as it is, and an answer still to
    // come is not believed. cursorRow: the row the cursor went to, 0 if not
    // known.
    void drawingEnds(std::size_t cursorRow, WindowSize window);

    // The answer due was found among what was read at an ending.
    void answerReadOff();

    // After a stop: whatever was out was read off, or the terminal threw it
    // away with the input; the window may have changed meanwhile, and the
    // drawing starts afresh where the cursor is.
    void continued(WindowSize window);

    // Whether this terminal has answered and may still be asked.
    bool answering() const { return answers; }

private:
    // The question out: none, the row's at a line's start, the break check
    // once the row is known, what a resize did, or the wrap check that finds
    // where a reflowed drawing starts.
    enum class Asked { nothing, row, breakCheck, resize, wrapCheck };
    // What a backspace from a row's start does where the row above ends in a
    // line end of its own: not yet seen, stays (so a climb is always over a
    // row that the terminal's reflow continued), or climbs anyway (xterm's
    // reverse-wraparound mode).
    enum class HardBreaks { untested, stay, climb };

    std::size_t width;
    std::size_t height;
    std::size_t newWidth;
    std::size_t newHeight;
    bool allowed;
    AnswerDue& published;
    bool answers = true;
    bool everAnswered = false;

    Asked asked = Asked::nothing;
    long long deadlineAt = 0;
    // An answer came, or its deadline passed, and nothing else since: the
    // terminal may still send one. Read only while no question is out, and
    // set afresh whenever one ends. Once a terminal has sent an answer twice,
    // the second of each is waited for.
    bool strayAnswer = false;
    bool answersTwice = false;
    bool lastAnswered = false;
    // The answer still out describes no window that is known.
    bool spoiled = false;
    // A resize came while another question was out, and asks once that ends.
    bool resizeWaiting = false;
    bool rowWanted = false;

    // The row the last drawing is on, from 1, 0 when not known.
    std::size_t drawingRow = 0;
    // For the wrap check: the row the resize's answer found the cursor on,
    // and the rows above it that a reflow may have filled.
    WrapCheck checked;
    HardBreaks hardBreaks = HardBreaks::untested;
    // The break check follows the run's first answer, and only that, which
    // no earlier question's late answer can be taken for: it puts the cursor
    // back on the row that answer gave.
    bool firstAnswerDue = true;

    bool mayAsk(bool foreground) const {
        return allowed && answers && foreground && asked == Asked::nothing;
    }

    // Every change of the question out goes through here, and is published
    // before the question is written.
    void setAsked(Asked what, long long now);

    void takeNewWindow();
    Next startResize(bool foreground, long long now);
    Next ended(Asked was, bool foreground, long long now);
    Next finishResize(std::size_t row, std::size_t column, const RowImage& drawn, bool foreground,
                      long long now);
    Next finishRow(std::size_t row, std::size_t column, bool first, bool foreground, long long now);
    bool answersTheCheck(std::size_t row, std::size_t column) const;
    void strayCame();
    Next finishWrapCheck(std::size_t row);
    Next askWrapCheck(WrapCheck check, Asked what, long long now);
    Next clearedFrom(std::size_t row);
    Next notBelieved();
};

#endif
