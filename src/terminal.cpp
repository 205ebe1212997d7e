#include "terminal.h"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "checked_output.h"
#include "line_editor.h"

namespace {

// The person's modes and the editor's, set once when the editor takes the
// terminal; the signal handlers and the exit read them.
termios personModes;
termios editorModes;
struct sigaction stopAction;

// Set by the resize handler, taken by the editor at its next safe point.
volatile std::sig_atomic_t resized = 0;

void applyModes(const termios& modes) {
    while (tcsetattr(STDIN_FILENO, TCSANOW, &modes) != 0 && errno == EINTR) {
    }
}

void restorePersonModes() { applyModes(personModes); }

// SIGINT, SIGQUIT, SIGTERM, SIGHUP: the program still ends by the signal, and
// the signal reaches the program alone, but the terminal is left as the
// person had it. SA_RESETHAND has made the action the default again; the
// signal raised here is taken as soon as the handler returns.
void onEnding(int signo) {
    restorePersonModes();
    std::raise(signo);
}

// Ctrl-Z: the person's modes while stopped, the editor's again after.
void onStop(int /*signo*/) {
    const int saved = errno;
    restorePersonModes();
    struct sigaction byDefault = {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    sigaction(SIGTSTP, &byDefault, nullptr);
    kill(getpid(), SIGTSTP);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    // The program stops here, until it is continued.
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    sigaction(SIGTSTP, &stopAction, nullptr);
    applyModes(editorModes);
    errno = saved;
}

// Continued after a stop that the program did not see coming (SIGSTOP).
void onContinue(int /*signo*/) {
    const int saved = errno;
    applyModes(editorModes);
    errno = saved;
}

void onResize(int /*signo*/) { resized = 1; }

void handle(int signo, void (*handler)(int), int flags) {
    struct sigaction action = {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    sigaction(signo, &action, nullptr);
}

bool isDefault(int signo) {
    struct sigaction current = {};
    return sigaction(signo, nullptr, &current) == 0 && current.sa_handler == SIG_DFL;
}

// Sets the locale from which each character takes its width, and says
// whether lines are read as UTF-8. A locale of C, POSIX or none says nothing
// of bytes above 127, and UTF-8 is then the likeliest reading; any other
// encoding but UTF-8 is shown a byte at a time.
bool setLocaleForLines() {
    const char* name = std::setlocale(LC_CTYPE, "");
    if (name == nullptr || std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0) {
        if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) {
            std::setlocale(LC_CTYPE, "C");
        }
        return true;
    }
    return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

std::size_t windowWidth() {
    winsize size = {};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) {
        return 0;
    }
    return size.ws_col;
}

// The line editor at the terminal: reads bytes, hands them to the editing
// core, and draws what it says through standard output.
class Terminal {
    LineEditor editor;
    std::size_t width;
    // Bytes read and not yet taken: what follows a line's Enter is the start
    // of the next line.
    char input[4096] = {};
    std::size_t inputStart = 0;
    std::size_t inputEnd = 0;
    // The signal mask to wait for input with: the one that lets the resize
    // and continue signals in, which are held back everywhere else.
    sigset_t waitMask;

    void drawLine() { standardOutput.writeAsIs(editor.draw(standardOutput.currentRow(), width)); }

    // Waits until input can be read; false when a signal came first.
    bool waitForInput() {
        pollfd fd = {STDIN_FILENO, POLLIN, 0};
        if (ppoll(&fd, 1, nullptr, &waitMask) >= 0) {
            return true;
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
    Terminal(bool utf8, const sigset_t& mask)
        : editor(utf8), width(windowWidth()), waitMask(mask) {}

    bool readLine(std::string& line) {
        editor.begin();
        for (;;) {
            if (resized != 0) {
                resized = 0;
                width = windowWidth();
            }
            if (inputStart == inputEnd) {
                // Drawn once all that came at once has been taken, and again
                // after a signal: a resize, or a continue after a stop.
                drawLine();
                if (!waitForInput()) {
                    continue;
                }
                fill();
            }
            LineEditor::Event event = LineEditor::Event::none;
            inputStart += editor.feed({input + inputStart, inputEnd - inputStart}, event);
            switch (event) {
                case LineEditor::Event::entered:
                    drawLine();
                    line = editor.takeLine();
                    standardOutput.writeAndFlush("\n");
                    return true;
                case LineEditor::Event::endOfInput:
                    return false;
                case LineEditor::Event::clearScreen:
                    standardOutput.writeAsIs("\x1b[H\x1b[2J");
                    break;
                case LineEditor::Event::none:
                    break;
            }
        }
    }
};

std::optional<Terminal> terminal;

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

bool startLineEditing() {
    if (tcgetattr(STDIN_FILENO, &personModes) != 0) {
        return false;
    }
    editorModes = personModes;
    // Key by key and without echo; the signal keys and the output processing
    // stay as the person had them. Every byte typed arrives as it was typed.
    editorModes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    editorModes.c_iflag &= ~static_cast<tcflag_t>(ISTRIP | INLCR | IGNCR | ICRNL);
    editorModes.c_cc[VMIN] = 1;
    editorModes.c_cc[VTIME] = 0;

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
    terminal.emplace(setLocaleForLines(), waitMask);

    // A signal that the caller ignores, as under nohup, stays ignored.
    for (const int signo : {SIGINT, SIGQUIT, SIGTERM, SIGHUP}) {
        if (isDefault(signo)) {
            handle(signo, onEnding, SA_RESETHAND);
        }
    }
    if (isDefault(SIGTSTP)) {
        handle(SIGTSTP, onStop, 0);
        sigaction(SIGTSTP, nullptr, &stopAction);
    }
    handle(SIGCONT, onContinue, 0);
    handle(SIGWINCH, onResize, 0);

    // Typed ahead or pasted at any moment, input arrives whole: the terminal
    // stays key by key until the run ends, however it ends.
    std::atexit(restorePersonModes);
    applyModes(editorModes);
    return true;
}

bool readEditedLine(std::string& line) { return terminal->readLine(line); }
