#include "terminal.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string_view>

#include "console.h"
#include "cursor_questions.h"
#include "line_editor.h"
#include "modes.h"
#include "row_geometry.h"
#include "sequences.h"
#include "standard_output.h"
#include "window.h"

namespace {

// What the terminals that TERM may name lack, one entry each: ECMA-48's
// insert and delete of characters (ICH and DCH), which came with the VT102,
// without which an edit in the middle of the row writes the rest of the row
// again; and attributes: the VT52 has none, the VT100 and the VT102 have
// standout and underline but no dim. Any other TERM has them all.
struct Lacking {
    std::string_view term;
    bool insertAndDelete;
    Attributes shows;
};
constexpr Attributes kWithoutDim = Attributes::all().without(Attribute::dim);
constexpr Lacking kLacking[] = {
    {"vt52", true, Attributes::none()}, {"vt100", true, kWithoutDim},
    {"vt100-am", true, kWithoutDim},    {"vt100-nam", true, kWithoutDim},
    {"vt100-w", true, kWithoutDim},     {"vt100-w-am", true, kWithoutDim},
    {"vt100-w-nam", true, kWithoutDim}, {"vt102", false, kWithoutDim}};

// What the terminal that TERM names lacks; null where it lacks nothing.
const Lacking* lackingOfTerm() {
    const char* term = std::getenv("TERM");
    const std::string_view name = term == nullptr ? std::string_view() : std::string_view(term);
    const auto* const found =
        std::find_if(std::begin(kLacking), std::end(kLacking),
                     [name](const Lacking& entry) { return entry.term == name; });
    return found == std::end(kLacking) ? nullptr : found;
}

// The line editor at the terminal: reads bytes, hands them to the editing
// core, and draws what it says through standard output.
class Terminal {
    LineEditor editor;
    CursorQuestions questions;
    // Bytes read and not yet taken: what follows a line's Enter is the start
    // of the next line.
    char input[4096] = {};
    std::size_t inputStart = 0;
    std::size_t inputEnd = 0;
    // The signal mask to wait for input with: the one that lets the resize
    // and continue signals in, which are held back everywhere else, and
    // the interrupt, which is held back only while a line is edited.
    sigset_t waitMask;
    // What the last wait found: the terminal hung up.
    bool hungUp = false;

    void act(const CursorQuestions::Next& next) {
        if (next.clearFrom > 1) {
            standardOutput.writeAsIs(ecma48::cursorToRow(next.clearFrom) +
                                     std::string(ecma48::eraseBelow));
            editor.rowErased();
        } else if (next.clearFrom == 1) {
            // Cleared from the screen's home, the whole screen would go into
            // the scrollback in tmux (its scroll-on-clear), as for a clear
            // screen; and the top row erased from its start would no longer
            // continue the row that tmux's reflow moved into the scrollback,
            // which widening brings back to be drawn over. The rows below
            // are cleared from the next, and the drawing writes over the top.
            std::string clear;
            if (questions.drawingHeight() > 1) {
                clear = ecma48::cursorToRow(2);
                clear += ecma48::eraseBelow;
            }
            clear += ecma48::cursorHome;
            standardOutput.writeAsIs(clear);
            editor.forgetRow();
        }
        if (next.clearBelow) {
            // From the row's last column on, where no drawing writes: the
            // row itself is drawn over whole, and is not erased from its
            // start, which would end tmux's link to a row above that its
            // reflow continued, and on the screen's first row would move the
            // screen into tmux's scrollback. A row of one column has no
            // column that no drawing writes: a blank written there leaves
            // tmux's cursor waiting to wrap, past it, and the drawing writes
            // over it where another terminal erases it too.
            std::string clear;
            for (std::size_t climb = 1; next.climbBack && climb < questions.drawingHeight();
                 ++climb) {
                clear += ecma48::carriageReturn;
                clear += ecma48::backspace;
            }
            clear += ecma48::carriageReturn;
            const RowGeometry geometry(questions.drawingWidth());
            if (geometry.writable() < geometry.columns()) {
                clear += ecma48::cursorForward(geometry.writable());
            } else {
                clear += ' ';
            }
            clear += ecma48::eraseBelow;
            standardOutput.writeAsIs(clear);
        }
        if (next.redraw) {
            editor.forgetRow();
        }
        if (next.wrapCheck.row != 0) {
            std::string check;
            for (std::size_t climb = 0; climb < next.wrapCheck.climbs; ++climb) {
                check += ecma48::carriageReturn;
                check += ecma48::backspace;
            }
            check += ecma48::askWhereTheCursorIs;
            check += ecma48::cursorToRow(next.wrapCheck.row);
            standardOutput.writeAsIs(check);
            editor.cursorAtRowStart();
        } else if (next.ask) {
            standardOutput.writeAsIs(ecma48::askWhereTheCursorIs);
        }
    }

    // Draws what changed on the row since it was last drawn: nothing, when
    // nothing did.
    // A Tab's listing leaves the line's row, which is then as good as
    // entered, and the line is drawn anew on a row below the listing, which
    // is asked for as any line's is.
    // inputWaits: more input waits to be taken, for which the drawing looks
    // nothing up.
    void drawLine(bool inputWaits) {
        editor.moreInputWaits(inputWaits);
        const Drawing drawing = editor.draw(standardOutput.currentRow(), questions.drawingWidth(),
                                            questions.drawingHeight());
        if (drawing.rowLeft) {
            questions.drawingEnds(0, windowSize());
        }
        standardOutput.writeAsIs(drawing.bytes);
        if (drawing.bell) {
            standardOutput.writeAsIs(ecma48::bell);
        }
        if (drawing.rowBegins) {
            questions.lineBegins();
        }
    }

    // The row as it is to stay once it is left: what was typed, and
    // nothing the editor showed beside it.
    void leaveRow() {
        editor.leaveRow();
        // A row left shows nothing that needs looking up.
        drawLine(true);
    }
    // The same, where the row is drawn for the window as it stands: not
    // while a resize's answer is awaited or a listing is below it.
    void leaveRowAsDrawn() {
        if (!questions.awaitingResize() && !editor.showsListing()) {
            leaveRow();
        }
    }

    // What the handlers saw: a continue means that someone else may have
    // written to the screen, and the line is drawn afresh where the cursor
    // now is, for the window as it now is. Otherwise the window is looked
    // at, whose signal may be what ended the wait.
    void takeSignals() {
        if (continueCame()) {
            questions.continued(windowSize());
            editor.forgetRow();
        } else {
            windowChecked();
        }
    }

    // Takes a change of the window's size, told by its signal or found
    // before a drawing; a size already known is no change. Below a listing
    // there is no drawing of the line to mend: the line is drawn for the
    // new size once the listing is over.
    void windowChecked() {
        const WindowSize window = windowSize();
        if (questions.knows(window)) {
            return;
        }
        if (editor.showsListing()) {
            questions.drawingEnds(0, window);
        } else {
            act(questions.resized(window, true, nowInMilliseconds()));
        }
    }

    // Waits until input can be read; false when a signal or the deadline
    // came first. What it needs beyond POSIX, for a port to look at here:
    // ppoll (Linux, the BSDs, illumos), which waits with the signals let in
    // atomically, as pselect does with a coarser clock, and POLLHUP for a
    // terminal that hung up.
    bool waitForInput() {
        pollfd fd = {STDIN_FILENO, POLLIN, 0};
        timespec patience = {};
        const timespec* timeout = nullptr;
        if (questions.due()) {
            const long long left = std::max(questions.deadline() - nowInMilliseconds(), 0LL);
            patience.tv_sec = static_cast<time_t>(left / 1000);
            patience.tv_nsec = static_cast<long>(left % 1000) * 1000000;
            timeout = &patience;
        }
        const int ready = ppoll(&fd, 1, timeout, &waitMask);
        if (ready > 0) {
            hungUp = (fd.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
            return true;
        }
        if (ready == 0) {
            act(questions.timePasses(true, nowInMilliseconds()));
            return false;
        }
        if (errno != EINTR) {
            exitWithError("read error", errno);
        }
        return false;
    }

    // Whether input can be read at once.
    static bool inputWaiting() {
        pollfd fd = {STDIN_FILENO, POLLIN, 0};
        return poll(&fd, 1, 0) > 0;
    }

    // Reads what the terminal has for the editor; false when a signal came
    // first, or what the wait found is gone: a stop read it off, or Ctrl-Z
    // made the terminal discard it. Read key by key, a terminal ends its
    // input only with Ctrl-D, a key like any other; nothing to read where the
    // wait found the terminal hung up, or in the background, means that the
    // terminal has gone away.
    // In the background the read itself stops the program, as it stops any
    // program, until a shell brings it to the foreground; where no shell
    // would (an orphaned process group, or SIGTTIN ignored) the read fails,
    // and the run ends.
    bool fill(bool waited) {
        const ssize_t count = ::read(STDIN_FILENO, input, sizeof input);
        if (count > 0) {
            inputStart = 0;
            inputEnd = static_cast<std::size_t>(count);
            return true;
        }
        if (count == 0 && (hungUp || !waited)) {
            exitWithError("read error", EIO);
        }
        if (count == 0) {
            return false;
        }
        if (errno != EINTR) {
            exitWithError("read error", errno);
        }
        return false;
    }

    // Whether the program has the terminal. A terminal that is not the
    // session's controlling one (the program was started with setsid, or its
    // shell's session is gone) belongs to no job of the program's: reading it
    // would take what others type, so the run ends.
    bool inTheForeground() {
        const pid_t foreground = tcgetpgrp(STDIN_FILENO);
        if (foreground < 0) {
            exitWithError("read error", errno);
        }
        return foreground == getpgrp();
    }

    void handleEvent(LineEditor::Event event) {
        switch (event) {
            case LineEditor::Event::clearScreen:
                standardOutput.writeAsIs(std::string(ecma48::cursorHome) +
                                         std::string(ecma48::eraseScreen));
                questions.drawingEnds(1, windowSize());
                editor.rowErased();
                return;
            case LineEditor::Event::cursorReport:
                act(questions.answer(editor.reportedRow(), editor.reportedColumn(),
                                     editor.rowImage(), true, nowInMilliseconds()));
                return;
            case LineEditor::Event::listing:
                // For the window as it is: one that changed since the line
                // was drawn is taken first, as for any drawing.
                windowChecked();
                if (!questions.awaitingResize()) {
                    drawLine(inputStart < inputEnd || editor.hasPendingKeys() || inputWaiting());
                }
                return;
            default:
                return;
        }
    }

public:
    Terminal(bool utf8, const sigset_t& mask, WindowSize window, bool questionsAllowed)
        : editor(utf8), questions(window, questionsAllowed, answerDue), waitMask(mask) {
        const Lacking* const lacking = lackingOfTerm();
        editor.shiftCells(lacking == nullptr || !lacking->insertAndDelete);
        editor.attributes(lacking == nullptr ? Attributes::all() : lacking->shows);
        editor.signalKeys(signalKeys());
    }

    TokenReader::LineRead readLine(std::string& line, const LinePurpose& purpose) {
        editor.begin(purpose);
        questions.lineBegins();
        sigset_t interrupt;
        sigemptyset(&interrupt);
        sigaddset(&interrupt, SIGINT);
        sigset_t writing;
        sigprocmask(SIG_BLOCK, &interrupt, &writing);
        editLines(true);
        const TokenReader::LineRead read = editLine(line);
        editLines(false);
        sigprocmask(SIG_SETMASK, &writing, nullptr);
        return read;
    }

    // Asked before each pair is taken: an interrupt came while the table
    // was written. What was typed ahead is dropped, as the kernel's
    // interrupt would drop it.
    bool interruptedWriting() {
        if (!interruptCame()) {
            return false;
        }
        dropTypedAhead();
        standardOutput.writeAndFlush("^C\n");
        return true;
    }

    // At the end, on the program's own thread: an answer due may already be
    // among the bytes read and not taken, and is looked for there before the
    // terminal is read.
    void end() { releaseTerminal(answerReadAhead()); }

private:
    // An answer due found among the bytes read and not taken is not waited
    // for; what came of it, when it is not whole there.
    CursorReport answerReadAhead() {
        CursorReport report;
        for (std::size_t i = inputStart; i < inputEnd && questions.due(); ++i) {
            if (report.ends(static_cast<unsigned char>(input[i]))) {
                questions.answerReadOff();
            }
        }
        return report;
    }

    // The terminal's quit and suspend keys, for the process group as the
    // terminal sends them: a script that started the program is quit or
    // stopped with it. The stop's or the ending's handler reads the answer
    // due off, unless it was read already.
    void quitTheJob() {
        answerReadAhead();
        ::kill(0, SIGQUIT);
    }
    void stopTheJob() {
        answerReadAhead();
        ::stopTheJob();
    }

    // Edits a line until it is entered or dropped, or the input ends.
    TokenReader::LineRead editLine(std::string& line) {
        for (;;) {
            if (inputStart == inputEnd && !editor.hasPendingKeys()) {
                if (!inTheForeground()) {
                    fill(false);
                    continue;
                }
                takeSignals();
                if (interruptCame()) {
                    return interruptLine();
                }
                if (questions.askForTheRow(true, nowInMilliseconds())) {
                    standardOutput.writeAsIs(ecma48::askWhereTheCursorIs);
                }
                takeTerminal();
                // Drawn once all that came at once has been taken, and again
                // after a signal: a resize, or a continue after a stop.
                // A window narrowed since its signal was last taken would
                // wrap a drawing meant for the old one: its size is looked at
                // just before, and nothing is drawn while a resize's answer
                // is due.
                // Input already waiting (keys typed ahead, a paste still
                // coming) is taken first, and drawn once with them.
                windowChecked();
                if (!questions.awaitingResize() && !inputWaiting()) {
                    drawLine(false);
                }
                if (!waitForInput() || !fill(true)) {
                    continue;
                }
            }
            const std::size_t keysBefore = editor.keyCount();
            LineEditor::Event event = LineEditor::Event::none;
            inputStart += editor.feed({input + inputStart, inputEnd - inputStart}, event,
                                      questions.reportExpected());
            if (editor.keyCount() != keysBefore) {
                questions.inputCame();
            }
            if (!questions.reportExpected()) {
                editor.noAnswerComing();
            }
            switch (event) {
                case LineEditor::Event::entered:
                    // Drawn for the window as it is, its answer awaited or not.
                    questions.drawingEnds(0, windowSize());
                    leaveRow();
                    line = editor.releaseLine();
                    standardOutput.writeAndFlush("\n");
                    return TokenReader::LineRead::line;
                case LineEditor::Event::endOfInput:
                    // Only an empty line ends the input: nothing shows
                    // beside it.
                    return TokenReader::LineRead::ended;
                case LineEditor::Event::interrupt:
                    return interruptLine();
                case LineEditor::Event::quit:
                    leaveRowAsDrawn();
                    quitTheJob();
                    break;
                case LineEditor::Event::suspend:
                    leaveRowAsDrawn();
                    stopTheJob();
                    break;
                default:
                    handleEvent(event);
                    break;
            }
        }
    }

    // Ctrl-C, or an interrupt from elsewhere, while a line is edited: the
    // line is dropped, with `^C` where the cursor was, as a shell's is, and
    // the next begins on a row of its own. Input after it stays for that
    // line.
    TokenReader::LineRead interruptLine() {
        questions.drawingEnds(0, windowSize());
        leaveRow();
        standardOutput.writeAsIs(editor.interruptEcho(questions.drawingWidth()));
        standardOutput.writeAndFlush("\n");
        return TokenReader::LineRead::dropped;
    }

    // Drops what was read and not taken, and what the terminal holds that
    // no read has taken yet, as much as it holds now: what comes after is
    // typed after the interrupt. The keys go through the key reader all the
    // same, so that a paste cut short by the drop goes on as a paste, and
    // the answer to a question out is taken as ever.
    void dropTypedAhead() {
        std::size_t queued = 0;
        int waiting = 0;
        if (ioctl(STDIN_FILENO, FIONREAD, &waiting) == 0 && waiting > 0) {
            queued = static_cast<std::size_t>(waiting);
        }
        for (;;) {
            while (inputStart < inputEnd || editor.hasPendingKeys()) {
                const std::size_t keysBefore = editor.keyCount();
                LineEditor::Event event = LineEditor::Event::none;
                inputStart += editor.drop({input + inputStart, inputEnd - inputStart}, event,
                                          questions.reportExpected());
                if (editor.keyCount() != keysBefore) {
                    questions.inputCame();
                }
                handleEvent(event);
            }
            if (queued == 0) {
                return;
            }
            const ssize_t count = ::read(STDIN_FILENO, input, std::min(queued, sizeof input));
            if (count <= 0) {
                return;
            }
            inputStart = 0;
            inputEnd = static_cast<std::size_t>(count);
            queued -= inputEnd;
        }
    }
};

std::optional<Terminal> terminal;

// Every ending on the program's own thread: the end of input, the link
// check's, and an error's. Nothing here allocates.
void endOnThisThread() {
    if (terminal) {
        terminal->end();
    } else {
        releaseTerminal();
    }
}

// An error's message that cannot be written must not end the run by a
// signal instead of its status.
void endForError() {
    endOnThisThread();
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace

TerminalFacts findTerminalFacts() {
    TerminalFacts facts;
    facts.input = isatty(STDIN_FILENO) != 0;
    facts.output = isatty(STDOUT_FILENO) != 0;
    facts.error = isatty(STDERR_FILENO) != 0;
    const char* term = std::getenv("TERM");
    facts.capable = term != nullptr && *term != '\0' && std::strcmp(term, "dumb") != 0;
    return facts;
}

bool startLineEditing(bool utf8) {
    if (!readModes()) {
        return false;
    }
    // The resize and continue signals are taken only while waiting for a key,
    // where a redraw is safe. The wait lets them in even where the program
    // was started with them blocked.
    sigset_t held;
    sigemptyset(&held);
    sigaddset(&held, SIGWINCH);
    sigaddset(&held, SIGCONT);
    sigset_t waitMask;
    sigprocmask(SIG_BLOCK, &held, &waitMask);
    sigdelset(&waitMask, SIGWINCH);
    sigdelset(&waitMask, SIGCONT);
    terminal.emplace(utf8, waitMask, windowSize(), questionsComeBack());
    installHandlers();

    // Typed ahead or pasted at any moment, input arrives whole: the terminal
    // stays key by key until the run ends, however it ends.
    std::atexit(endOnThisThread);
    endingHook = endForError;
    takeTerminal();
    return true;
}

void runConsoleAtTerminal() {
    // One line at a time through the line editor; a read error ends the run.
    TokenReader input([](std::string& line,
                         const LinePurpose& purpose) { return terminal->readLine(line, purpose); },
                      [] { return terminal->interruptedWriting(); });
    runConsole<true>(input);
}
