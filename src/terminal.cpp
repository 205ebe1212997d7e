#include "terminal.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string_view>

#include "checked_output.h"
#include "line_editor.h"

namespace {

// The modes the terminal can be in while the program runs: the person's
// own, the editor's, and the editor's with the signal and flow-control keys
// let through as bytes for the one key after Ctrl-V.
enum Modes : int { unknownModes = -1, personsModes, editorsModes, literalModes };

termios modes[3];

// Which modes the editor wants, which are on the terminal now, and whether
// the run is ending, when only the person's may go on. The signal handlers
// read the first and the last, and they and the program both keep the
// second true.
volatile std::sig_atomic_t wanted = editorsModes;
volatile std::sig_atomic_t current = personsModes;
volatile std::sig_atomic_t ending = 0;

// Set by the handlers, taken by the editor at its next safe point.
volatile std::sig_atomic_t resized = 0;
volatile std::sig_atomic_t continued = 0;

// Only a job in the foreground may change the terminal's modes; one in the
// background that tried would be stopped, and must leave them to the job
// that has the terminal.
bool inForeground() { return tcgetpgrp(STDIN_FILENO) == getpgrp(); }

void apply(int which) {
    if (current == which || !inForeground()) {
        return;
    }
    // Marked first: a signal that comes before the modes are set then puts
    // the person's back all the same.
    current = which;
    while (tcsetattr(STDIN_FILENO, TCSANOW, &modes[which]) != 0 && errno == EINTR) {
    }
}

// At every ending, and before any message of it: the person's modes back,
// for good.
void releaseTerminal() {
    ending = 1;
    apply(personsModes);
}

// Modes are put back after a stop only while the run goes on.
void takeTerminal() {
    if (ending == 0) {
        apply(wanted);
    }
}

// SIGINT, SIGQUIT, SIGTERM, SIGHUP: the program still ends by the signal, and
// the terminal is left as the person had it. The handler stays in place and
// all four are held while it runs: a second signal that came just after the
// first, as a Ctrl-C does after a kill, would otherwise find the default
// action, which ends the run before the modes are back. The signal raised
// here is taken, by default, as soon as the handler returns.
void onEnding(int signo) {
    releaseTerminal();
    std::signal(signo, SIG_DFL);
    std::raise(signo);
}

struct sigaction stopAction;

// Ctrl-Z: the person's modes while stopped, the editor's again after, if the
// program is then in the foreground.
void onStop(int /*signo*/) {
    const int saved = errno;
    apply(personsModes);
    std::signal(SIGTSTP, SIG_DFL);
    std::raise(SIGTSTP);
    // cppcheck-suppress unreachableCode ; SIGTSTP is held until unblocked here
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    // The program stops here, until it is continued.
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    sigaction(SIGTSTP, &stopAction, nullptr);
    continued = 1;
    // While stopped, the shell set the modes it wanted.
    current = unknownModes;
    takeTerminal();
    errno = saved;
}

// Continued after a stop that the program did not see coming (SIGSTOP), or
// brought to the foreground after it stopped in the background.
void onContinue(int /*signo*/) {
    const int saved = errno;
    continued = 1;
    current = unknownModes;
    takeTerminal();
    errno = saved;
}

void onResize(int /*signo*/) { resized = 1; }

struct sigaction actionOf(void (*handler)(int), int flags) {
    struct sigaction action = {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    return action;
}

bool isDefault(int signo) {
    struct sigaction now = {};
    return sigaction(signo, nullptr, &now) == 0 && now.sa_handler == SIG_DFL;
}

winsize windowSize() {
    winsize size = {};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) {
        return {};
    }
    return size;
}

long long nowInMilliseconds() {
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Where the cursor stands: a row from 1, a column from 0.
struct Place {
    std::size_t row;
    std::size_t column;
};

// The line editor at the terminal: reads bytes, hands them to the editing
// core, and draws what it says through standard output.
class Terminal {
    // How long an answer to where the cursor is may take before the editor
    // goes on without it.
    static constexpr long long answerPatience = 200;

    LineEditor editor;
    std::size_t width;
    std::size_t height;
    // Bytes read and not yet taken: what follows a line's Enter is the start
    // of the next line.
    char input[4096] = {};
    std::size_t inputStart = 0;
    std::size_t inputEnd = 0;
    // The signal mask to wait for input with: the one that lets the resize
    // and continue signals in, which are held back everywhere else.
    sigset_t waitMask;

    // What the last drawing left on the screen: the row it is on (1-based,
    // 0 when not known) and the cursor's column.
    std::size_t drawingRow = 0;
    std::size_t drawnColumn = 0;

    // Questions of where the cursor is, counted as they are asked and
    // answered; the terminal answers them in order. The one asked when a
    // drawing begins finds its row; the one asked after a resize is waited
    // for, until the deadline, before the line is drawn again.
    unsigned long asked = 0;
    unsigned long answered = 0;
    unsigned long rowQuestion = 0;
    bool rowWanted = false;
    unsigned long resizeQuestion = 0;
    long long resizeDeadline = 0;
    std::size_t resizedWidth = 0;
    std::size_t resizedHeight = 0;
    // A terminal that never answers is asked no more.
    bool answers = true;
    // Whether this terminal reflows rows when it narrows, once a resize has
    // shown it.
    enum class Narrowing { unknown, reflows, cuts } narrowing = Narrowing::unknown;

    bool awaitingResize() const { return resizeQuestion != 0; }

    // Whether the row must be drawn again though no key came: a new line, a
    // signal, a cleared screen; and the keys taken when it was last drawn.
    bool redraw = true;
    std::size_t drawnAfterKeys = 0;

    void drawLine() {
        redraw = false;
        drawnAfterKeys = editor.keyCount();
        const Drawing drawing = editor.draw(standardOutput.currentRow(), width);
        standardOutput.writeAsIs(drawing.bytes);
        drawnColumn = drawing.cursorColumn;
        if (editor.takeBell()) {
            standardOutput.writeAsIs("\a");
        }
    }

    unsigned long ask() {
        standardOutput.writeAsIs("\x1b[6n");
        editor.expectCursorReport();
        return ++asked;
    }

    // A drawing begins on the row the cursor stands on; which row that is
    // is asked once the program has the terminal, unless an answer is still
    // to come.
    void beginDrawing() {
        redraw = true;
        drawingRow = 0;
        rowQuestion = 0;
        rowWanted = true;
    }

    void askForTheRow() {
        if (rowWanted && answers && editor.cursorReportsExpected() == 0) {
            rowQuestion = ask();
        }
        rowWanted = false;
    }

    void startResize(const winsize& size) {
        redraw = true;
        resizedWidth = size.ws_col;
        resizedHeight = size.ws_row;
        if (answered < rowQuestion) {
            // Answered after the resize or before it: which, no one knows.
            rowQuestion = 0;
        }
        if (resizedWidth == width || !answers) {
            width = resizedWidth;
            height = resizedHeight;
            return;
        }
        if (!awaitingResize()) {
            resizeQuestion = ask();
            resizeDeadline = nowInMilliseconds() + answerPatience;
        }
    }

    // No answer in time: the row the cursor is on is drawn again, as it
    // would be without asking.
    void giveUpOnTheAnswer() {
        if (answered == 0) {
            answers = false;
        }
        resizeQuestion = 0;
        drawingRow = 0;
        width = resizedWidth;
        height = resizedHeight;
    }

    // After a change of width, the old drawing may have been cut to the row
    // (xterm, the Linux console) or reflowed over several rows (tmux, most
    // emulators). Where the cursor now stands, against where it was, tells
    // which, and from which row the old drawing is to be cleared.
    void finishResize(const Place& now) {
        const std::size_t row = now.row;
        const std::size_t column = now.column;
        resizeQuestion = 0;
        const std::size_t newWidth = std::max<std::size_t>(resizedWidth, 1);
        const bool sameHeight = resizedHeight == height;
        const std::size_t above = drawnColumn / newWidth;
        const bool reflowedColumn = column == drawnColumn % newWidth;
        const bool cutColumn = column == std::min(drawnColumn, newWidth - 1);
        const bool rowMoved = drawingRow != 0 && sameHeight && row != drawingRow;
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
        width = resizedWidth;
        height = resizedHeight;
        drawingRow = first;
        standardOutput.writeAsIs("\x1b[" + std::to_string(first) + ";1H\x1b[J");
    }

    void takeReport() {
        ++answered;
        const std::size_t row = editor.reportedRow();
        const std::size_t column = editor.reportedColumn();
        if (answered == rowQuestion) {
            drawingRow = row;
        } else if (answered == resizeQuestion && row > 0 && column > 0) {
            finishResize({row, column - 1});
        }
    }

    // What the handlers saw: a continue means that someone else may have
    // written to the screen, and the line is drawn afresh where the cursor
    // now is, for the window as it now is.
    void takeSignals() {
        if (continued != 0) {
            continued = 0;
            resized = 0;
            const winsize size = windowSize();
            width = size.ws_col;
            height = size.ws_row;
            resizeQuestion = 0;
            beginDrawing();
        } else if (resized != 0) {
            resized = 0;
            startResize(windowSize());
        }
    }

    // A program in the background stops when it would read, as every
    // program does, and goes on when it is brought to the foreground.
    void waitForTheForeground() {
        while (!inForeground() && isDefault(SIGTTIN)) {
            std::raise(SIGTTIN);
        }
        takeTerminal();
    }

    // Waits until input can be read; false when a signal or the deadline
    // came first.
    bool waitForInput() {
        pollfd fd = {STDIN_FILENO, POLLIN, 0};
        timespec patience = {};
        const timespec* timeout = nullptr;
        if (awaitingResize()) {
            const long long left = std::max(resizeDeadline - nowInMilliseconds(), 0LL);
            patience.tv_sec = static_cast<time_t>(left / 1000);
            patience.tv_nsec = static_cast<long>(left % 1000) * 1000000;
            timeout = &patience;
        }
        const int ready = ppoll(&fd, 1, timeout, &waitMask);
        if (ready > 0) {
            return true;
        }
        if (ready == 0) {
            giveUpOnTheAnswer();
            return false;
        }
        if (errno != EINTR) {
            exitWithError("read error", errno);
        }
        return false;
    }

    // Reads what the terminal has for the editor. Read key by key, a
    // terminal ends its input only with Ctrl-D, a key like any other; nothing
    // to read means the terminal has gone away.
    void fill() {
        for (;;) {
            const ssize_t count = ::read(STDIN_FILENO, input, sizeof input);
            if (count > 0) {
                inputStart = 0;
                inputEnd = static_cast<std::size_t>(count);
                return;
            }
            if (count == 0) {
                exitWithError("read error", EIO);
            }
            if (errno != EINTR) {
                exitWithError("read error", errno);
            }
        }
    }

public:
    // At the end, by Ctrl-D or an error: the terminal's answers still to come
    // are read off here, so that they do not reach whatever reads the
    // terminal next. Read on without the editor, which allocates nothing, and
    // until they have come or the patience is over: a byte 'R' after an ESC
    // ends one.
    void takeAnswersAtTheEnd() {
        std::size_t expected = editor.cursorReportsExpected();
        if (!answers || !inForeground()) {
            return;
        }
        bool afterEscape = false;
        const auto scan = [&](std::size_t from, std::size_t to) {
            for (std::size_t i = from; i < to && expected > 0; ++i) {
                const bool ends = afterEscape && input[i] == 'R';
                afterEscape = input[i] == '\x1b' || (afterEscape && !ends);
                expected -= ends ? 1 : 0;
            }
        };
        scan(inputStart, inputEnd);
        const long long deadline = nowInMilliseconds() + answerPatience;
        while (expected > 0) {
            const long long left = deadline - nowInMilliseconds();
            pollfd fd = {STDIN_FILENO, POLLIN, 0};
            if (left <= 0 || poll(&fd, 1, static_cast<int>(left)) <= 0) {
                return;
            }
            const ssize_t count = ::read(STDIN_FILENO, input, sizeof input);
            if (count <= 0) {
                return;
            }
            scan(0, static_cast<std::size_t>(count));
        }
    }

    Terminal(bool utf8, const sigset_t& mask) : editor(utf8), waitMask(mask) {
        const winsize size = windowSize();
        width = size.ws_col;
        height = size.ws_row;
    }

    bool readLine(std::string& line) {
        editor.begin();
        beginDrawing();
        for (;;) {
            if (inputStart == inputEnd && !editor.hasPendingKeys()) {
                waitForTheForeground();
                takeSignals();
                askForTheRow();
                wanted = editor.awaitsLiteralKey() ? literalModes : editorsModes;
                takeTerminal();
                // Drawn once all that came at once has been taken, and again
                // after a signal: a resize, or a continue after a stop.
                if (!awaitingResize() && (redraw || editor.keyCount() != drawnAfterKeys)) {
                    drawLine();
                }
                if (!waitForInput()) {
                    continue;
                }
                fill();
            }
            LineEditor::Event event = LineEditor::Event::none;
            inputStart += editor.feed({input + inputStart, inputEnd - inputStart}, event);
            switch (event) {
                case LineEditor::Event::entered:
                    if (awaitingResize()) {
                        giveUpOnTheAnswer();
                    }
                    drawLine();
                    line = editor.takeLine();
                    standardOutput.writeAndFlush("\n");
                    return true;
                case LineEditor::Event::endOfInput:
                    takeAnswersAtTheEnd();
                    return false;
                case LineEditor::Event::clearScreen:
                    if (awaitingResize()) {
                        giveUpOnTheAnswer();
                    }
                    standardOutput.writeAsIs("\x1b[H\x1b[2J");
                    drawingRow = 1;
                    redraw = true;
                    break;
                case LineEditor::Event::cursorReport:
                    takeReport();
                    break;
                case LineEditor::Event::none:
                    break;
            }
        }
    }
};

std::optional<Terminal> terminal;

// An ending with an error: the person's modes first; the terminal's answers
// still to come are taken, so that they do not reach whatever reads the
// terminal next; and a message that cannot be written must not end the run by
// a signal instead of its status. Nothing here allocates.
void releaseTerminalForError() {
    releaseTerminal();
    terminal->takeAnswersAtTheEnd();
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
    termios& person = modes[personsModes];
    if (tcgetattr(STDIN_FILENO, &person) != 0) {
        return false;
    }
    // Key by key and without echo; the signal keys and the output processing
    // stay as the person had them. Every byte typed arrives as it was typed.
    termios& editing = modes[editorsModes];
    editing = person;
    editing.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    editing.c_iflag &= ~static_cast<tcflag_t>(ISTRIP | INLCR | IGNCR | ICRNL);
    editing.c_cc[VMIN] = 1;
    editing.c_cc[VTIME] = 0;
    termios& literal = modes[literalModes];
    literal = editing;
    literal.c_lflag &= ~static_cast<tcflag_t>(ISIG | IEXTEN);
    literal.c_iflag &= ~static_cast<tcflag_t>(IXON);

    // The resize and continue signals are taken only while waiting for a key,
    // where a redraw is safe.
    sigset_t held;
    sigemptyset(&held);
    sigaddset(&held, SIGWINCH);
    sigaddset(&held, SIGCONT);
    sigset_t waitMask;
    sigprocmask(SIG_BLOCK, &held, &waitMask);
    sigdelset(&waitMask, SIGWINCH);
    sigdelset(&waitMask, SIGCONT);
    terminal.emplace(utf8, waitMask);

    // A signal that the caller ignores, as under nohup, stays ignored. Each
    // action is whole before it is installed.
    struct sigaction endingAction = actionOf(onEnding, 0);
    for (const int signo : {SIGINT, SIGQUIT, SIGTERM, SIGHUP}) {
        sigaddset(&endingAction.sa_mask, signo);
    }
    for (const int signo : {SIGINT, SIGQUIT, SIGTERM, SIGHUP}) {
        if (isDefault(signo)) {
            sigaction(signo, &endingAction, nullptr);
        }
    }
    stopAction = actionOf(onStop, 0);
    if (isDefault(SIGTSTP)) {
        sigaction(SIGTSTP, &stopAction, nullptr);
    }
    const struct sigaction continueAction = actionOf(onContinue, 0);
    sigaction(SIGCONT, &continueAction, nullptr);
    const struct sigaction resizeAction = actionOf(onResize, 0);
    sigaction(SIGWINCH, &resizeAction, nullptr);

    // Typed ahead or pasted at any moment, input arrives whole: the terminal
    // stays key by key until the run ends, however it ends.
    std::atexit(releaseTerminal);
    endingHook = releaseTerminalForError;
    takeTerminal();
    return true;
}

bool readEditedLine(std::string& line) { return terminal->readLine(line); }
