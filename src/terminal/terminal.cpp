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

#include "standard_output.h"
#include "cursor_questions.h"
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

// Whether the terminal's answer to a question is due, and its deadline on the
// monotonic clock, as the editor publishes them for the endings that come by
// a signal: they read these and nothing else of its.
volatile std::sig_atomic_t answerDue = 0;
volatile std::sig_atomic_t answerDeadlineSeconds = 0;
volatile std::sig_atomic_t answerDeadlineMilliseconds = 0;

long long nowInMilliseconds() {
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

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

// The answer still due, read off so that it reaches neither the shell nor a
// key: a byte at a time up to its end, and by its deadline at the latest.
// Only while the editor's modes are on, in which a byte can be read alone;
// every signal is held meanwhile, so that none, such as a stop, can change
// them between the wait and the read. Safe in a signal handler.
void readOffAnswer(AnswerScanner scanner) {
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &before);
    const long long deadline =
        static_cast<long long>(answerDeadlineSeconds) * 1000 + answerDeadlineMilliseconds;
    bool going = answerDue != 0 && current > personsModes && inForeground();
    while (going) {
        const long long left = deadline - nowInMilliseconds();
        pollfd fd = {STDIN_FILENO, POLLIN, 0};
        unsigned char byte = 0;
        going = left > 0 && poll(&fd, 1, static_cast<int>(left)) > 0 &&
                ::read(STDIN_FILENO, &byte, 1) == 1 && !scanner.ends(byte);
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

// At every ending, and before any message of it: the answer due read off,
// then the person's modes back, for good. Safe in a signal handler.
void releaseTerminal(AnswerScanner scanner = {}) {
    ending = 1;
    readOffAnswer(scanner);
    answerDue = 0;
    apply(personsModes);
}

// Modes are put back after a stop only while the run goes on.
void takeTerminal() {
    if (ending == 0) {
        apply(wanted);
    }
}

// Every signal that ends the program by default: the program still ends by
// it, as it would have, and the terminal is left as the person had it. The
// handler stays in place and every signal is held while it runs: a second
// signal that came just after the first, as a Ctrl-C does after a kill,
// would otherwise find the default action, which ends the run before the
// modes are back. The signal raised here is taken, by default, as soon as
// the handler returns; a crash signal's core dump with it.
void onEnding(int signo) {
    releaseTerminal();
    std::signal(signo, SIG_DFL);
    std::raise(signo);
}

// Each stop signal's action, to put back after the stop.
struct sigaction stopAction;

// Ctrl-Z, and SIGTTIN or SIGTTOU: the person's modes while stopped, the
// editor's again after, if the program is then in the foreground.
void onStop(int signo) {
    const int saved = errno;
    readOffAnswer({});
    apply(personsModes);
    std::signal(signo, SIG_DFL);
    std::raise(signo);
    // cppcheck-suppress unreachableCode ; the signal is held until unblocked here
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, signo);
    // The program stops here, until it is continued. A group that no shell
    // would continue discards the stop, and the program goes on at once.
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    sigaction(signo, &stopAction, nullptr);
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

// Whether both standard input and standard output are this session's
// controlling terminal: only then does the answer to a question written to
// the one come back on the other. /dev/tty has a device of its own, so the
// terminal's own word tells, not the device: it tells its foreground process
// group only to a process it is the controlling terminal of.
bool questionsComeBack() { return tcgetpgrp(STDIN_FILENO) >= 0 && tcgetpgrp(STDOUT_FILENO) >= 0; }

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
    // and continue signals in, which are held back everywhere else.
    sigset_t waitMask;

    // Whether the row must be drawn again though no key came: a new line, a
    // signal, a cleared screen; and the keys taken when it was last drawn.
    bool redraw = true;
    std::size_t drawnAfterKeys = 0;
    // What the last wait found: the terminal hung up.
    bool hungUp = false;

    // The endings that come by a signal know of the question due only what
    // is published for them, after every change.
    void publish() {
        answerDue = 0;
        if (!questions.due()) {
            return;
        }
        answerDeadlineSeconds = static_cast<std::sig_atomic_t>(questions.deadline() / 1000);
        answerDeadlineMilliseconds = static_cast<std::sig_atomic_t>(questions.deadline() % 1000);
        answerDue = 1;
    }

    // Published first: an ending that comes as soon as the question is out
    // must know that its answer is due.
    void act(const CursorQuestions::Next& next) {
        publish();
        if (next.clearFrom > 1) {
            standardOutput.writeAsIs("\x1b[" + std::to_string(next.clearFrom) + ";1H\x1b[J");
        } else if (next.clearFrom == 1) {
            // Cleared from the screen's home, the whole screen would go into
            // the scrollback in tmux (its scroll-on-clear), as for a clear
            // screen; and the top row erased from its start would no longer
            // continue the row that tmux's reflow moved into the scrollback,
            // which widening brings back to be drawn over. The rows below
            // are cleared from the next, and the drawing writes over the top.
            standardOutput.writeAsIs(questions.drawingHeight() > 1 ? "\x1b[2H\x1b[J\x1b[H"
                                                                   : "\x1b[H");
        }
        if (next.redraw) {
            redraw = true;
        }
        if (next.ask) {
            standardOutput.writeAsIs("\x1b[6n");
        }
    }

    void drawLine() {
        if (redraw) {
            editor.forgetRow();
        }
        redraw = false;
        drawnAfterKeys = editor.keyCount();
        const Drawing drawing = editor.draw(standardOutput.currentRow(), questions.drawingWidth());
        standardOutput.writeAsIs(drawing.bytes);
        questions.drawn(drawing.cursorColumn);
        if (editor.takeBell()) {
            standardOutput.writeAsIs("\a");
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
            questions.continued({size.ws_col, size.ws_row});
            redraw = true;
            publish();
        } else if (resized != 0) {
            resized = 0;
            windowChecked();
        }
    }

    // Takes a change of the window's size, told by its signal or found
    // before a drawing; a size already known is no change.
    void windowChecked() {
        const winsize size = windowSize();
        if (!questions.knows({size.ws_col, size.ws_row})) {
            act(questions.resized({size.ws_col, size.ws_row}, true, nowInMilliseconds()));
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

    void take(LineEditor::Event event) {
        switch (event) {
            case LineEditor::Event::clearScreen:
                standardOutput.writeAsIs("\x1b[H\x1b[2J");
                questions.drawingEnds(1);
                redraw = true;
                publish();
                return;
            case LineEditor::Event::cursorReport:
                act(questions.answer(editor.reportedRow(), editor.reportedColumn(), true,
                                     nowInMilliseconds()));
                return;
            default:
                return;
        }
    }

public:
    Terminal(bool utf8, const sigset_t& mask, const winsize& size, bool questionsAllowed)
        : editor(utf8), questions({size.ws_col, size.ws_row}, questionsAllowed), waitMask(mask) {}

    bool readLine(std::string& line) {
        editor.begin();
        questions.lineBegins();
        redraw = true;
        for (;;) {
            if (inputStart == inputEnd && !editor.hasPendingKeys()) {
                if (!inTheForeground()) {
                    fill(false);
                    continue;
                }
                takeSignals();
                if (questions.askForTheRow(true, nowInMilliseconds())) {
                    act({true, false, 0});
                }
                wanted = editor.awaitsLiteralKey() ? literalModes : editorsModes;
                takeTerminal();
                // Drawn once all that came at once has been taken, and again
                // after a signal: a resize, or a continue after a stop.
                // A window narrowed since its signal was last taken would
                // wrap a drawing meant for the old one: its size is looked at
                // just before, and nothing is drawn while a resize's answer
                // is due.
                if (redraw || editor.keyCount() != drawnAfterKeys) {
                    windowChecked();
                    if (!questions.awaitingResize()) {
                        drawLine();
                    }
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
            switch (event) {
                case LineEditor::Event::entered:
                    questions.drawingEnds(0);
                    publish();
                    drawLine();
                    line = editor.takeLine();
                    standardOutput.writeAndFlush("\n");
                    return true;
                case LineEditor::Event::endOfInput:
                    return false;
                default:
                    take(event);
                    break;
            }
        }
    }

    // At the end, on the program's own thread: an answer due may already be
    // among the bytes read and not taken, and is looked for there before the
    // terminal is read.
    void end() {
        AnswerScanner scanner;
        for (std::size_t i = inputStart; i < inputEnd && answerDue != 0; ++i) {
            if (scanner.ends(static_cast<unsigned char>(input[i]))) {
                answerDue = 0;
            }
        }
        releaseTerminal(scanner);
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

// The crash signals' handler runs on a stack of its own: the one that
// crashed may be the one that overflowed.
alignas(16) char crashStack[64 * 1024];

void installHandlers() {
    // A signal that the caller ignores, as under nohup, stays ignored; one
    // that a runtime has taken (a sanitizer's SIGSEGV) stays with it. Each
    // action is whole before it is installed.
    struct sigaction endingAction = actionOf(onEnding, SA_ONSTACK);
    sigfillset(&endingAction.sa_mask);
    const auto install = [&endingAction](int signo) {
        if (isDefault(signo)) {
            sigaction(signo, &endingAction, nullptr);
        }
    };
    for (const int signo : {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM,   SIGALRM, SIGUSR1, SIGUSR2,
                            SIGPIPE, SIGXFSZ, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,   SIGABRT,
                            SIGSEGV, SIGBUS,  SIGFPE,  SIGILL,    SIGTRAP, SIGSYS}) {
        install(signo);
    }
#ifdef SIGPWR
    install(SIGPWR);
#endif
#ifdef SIGSTKFLT
    install(SIGSTKFLT);
#endif
    for (int signo = SIGRTMIN; signo <= SIGRTMAX; ++signo) {
        install(signo);
    }
    stack_t stack = {};
    stack.ss_sp = crashStack;
    stack.ss_size = sizeof crashStack;
    sigaltstack(&stack, nullptr);

    stopAction = actionOf(onStop, 0);
    for (const int signo : {SIGTSTP, SIGTTIN, SIGTTOU}) {
        if (isDefault(signo)) {
            sigaction(signo, &stopAction, nullptr);
        }
    }
    const struct sigaction continueAction = actionOf(onContinue, 0);
    sigaction(SIGCONT, &continueAction, nullptr);
    const struct sigaction resizeAction = actionOf(onResize, 0);
    sigaction(SIGWINCH, &resizeAction, nullptr);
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
    // stay as the person had them. Every byte typed arrives as it was typed:
    // without IEXTEN, which on the BSDs would take Ctrl-V and Ctrl-O and
    // suspend at Ctrl-Y.
    // A read never waits: the editor waits before it reads, and what it
    // found may be gone by the read, taken by a stop or discarded at Ctrl-Z.
    termios& editing = modes[editorsModes];
    editing = person;
    editing.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
    editing.c_iflag &= ~static_cast<tcflag_t>(ISTRIP | INLCR | IGNCR | ICRNL);
    editing.c_cc[VMIN] = 0;
    editing.c_cc[VTIME] = 0;
    termios& literal = modes[literalModes];
    literal = editing;
    literal.c_lflag &= ~static_cast<tcflag_t>(ISIG);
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
    terminal.emplace(utf8, waitMask, windowSize(), questionsComeBack());
    installHandlers();

    // Typed ahead or pasted at any moment, input arrives whole: the terminal
    // stays key by key until the run ends, however it ends.
    std::atexit(endOnThisThread);
    endingHook = endForError;
    takeTerminal();
    return true;
}

bool readEditedLine(std::string& line) { return terminal->readLine(line); }
