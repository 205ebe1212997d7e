#include "modes.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <initializer_list>
#include <string_view>

#include "sequences.h"

AnswerDue answerDue;

namespace {

// The person's own modes, and the editor's: while a line is edited, with
// every key a byte for the editor, and while the table is written, with the
// person's signal and flow-control keys.
enum Modes : int { unknownModes = -1, personsModes, editingModes, writingModes };

termios modes[3];

// Which modes the editor wants, which are on the terminal now, and whether
// the run is ending, when only the person's may go on. The signal handlers
// read the first and the last, and they and the program both keep the
// second true.
volatile std::sig_atomic_t wanted = writingModes;
volatile std::sig_atomic_t current = personsModes;
volatile std::sig_atomic_t ending = 0;

// Set by the handlers, taken by the editor at its next safe point.
volatile std::sig_atomic_t continued = 0;
volatile std::sig_atomic_t interrupted = 0;

// Ctrl-Z read by the editor, whose stop stops the rest of the job too; and
// whether the program's own handler takes the stop at all.
volatile std::sig_atomic_t stoppingTheJob = 0;
bool stopsItself = false;

// How long an ending waits for room to write the paste mode's reset: a
// pseudo-terminal's buffer may still be full when output starts again.
constexpr long long patienceAtTheEnd = 100;

// Set by a signal that stops or ends the run, which may have come in the
// middle of a drawing.
volatile std::sig_atomic_t signalCame = 0;

// Controls written to the terminal, in one write, only where they go within
// `patience` milliseconds: output that Ctrl-S paused must never keep a
// signal from stopping or ending the run. Nothing here allocates.
void writeWithin(std::initializer_list<std::string_view> controls, long long patience) {
    char joined[64];
    std::size_t size = 0;
    for (const std::string_view control : controls) {
        const std::size_t taken = std::min(control.size(), sizeof joined - size);
        std::memcpy(joined + size, control.data(), taken);
        size += taken;
    }
    std::string_view control(joined, size);
    const long long deadline = nowInMilliseconds() + patience;
    while (!control.empty()) {
        pollfd fd = {STDOUT_FILENO, POLLOUT, 0};
        const long long left = deadline - nowInMilliseconds();
        const int ready = poll(&fd, 1, static_cast<int>(left > 0 ? left : 0));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready != 1 || (fd.revents & POLLOUT) == 0) {
            return;
        }
        const ssize_t written = ::write(STDOUT_FILENO, control.data(), control.size());
        if (written < 0 && errno != EINTR) {
            return;
        }
        control.remove_prefix(written > 0 ? static_cast<std::size_t>(written) : 0);
    }
}

// Pastes are bracketed while the editor's modes are on, and only then. At
// an ending, output that Ctrl-S stopped starts again, so that the reset
// reaches the terminal and no paste into the shell after is bracketed.
void apply(int which) {
    if (current == which || !inForeground()) {
        return;
    }
    const bool editing = which > personsModes;
    const bool wasEditing = current > personsModes;
    // Set first: a signal that comes before the modes are set then puts
    // the person's back all the same.
    current = which;
    if (!editing) {
        if (ending != 0) {
            // Linux starts output that Ctrl-S stopped when IXON goes off,
            // and tcflow's restart only output that a program stopped.
            tcflow(STDOUT_FILENO, TCOON);
            while (tcsetattr(STDIN_FILENO, TCSANOW, &modes[editingModes]) != 0 && errno == EINTR) {
            }
        }
        // After a signal, a sequence it cut short is ended and whatever
        // attribute it left on is turned off first.
        const std::string_view cancel = signalCame != 0 ? ecma48::cancel : "";
        const std::string_view plain = signalCame != 0 ? ecma48::attributesOff : "";
        writeWithin({cancel, plain, ecma48::stopBracketingPastes},
                    ending != 0 ? patienceAtTheEnd : 0);
    }
    while (tcsetattr(STDIN_FILENO, TCSANOW, &modes[which]) != 0 && errno == EINTR) {
    }
    if (editing && !wasEditing) {
        writeWithin({ecma48::bracketPastes}, 0);
    }
}

// The answer still due, read off a byte at a time up to its end, and by its
// deadline at the latest. Only while the editor's modes are on, in which a
// byte can be read alone; every signal is held meanwhile, so that none,
// such as a stop, can change them between the wait and the read.
void readOffAnswer(CursorReport report) {
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &before);
    const long long deadline =
        static_cast<long long>(answerDue.deadlineSeconds) * 1000 + answerDue.deadlineMilliseconds;
    bool going = answerDue.due != 0 && current > personsModes && inForeground();
    while (going) {
        const long long left = deadline - nowInMilliseconds();
        pollfd fd = {STDIN_FILENO, POLLIN, 0};
        unsigned char byte = 0;
        going = left > 0 && poll(&fd, 1, static_cast<int>(left)) > 0 &&
                ::read(STDIN_FILENO, &byte, 1) == 1 && !report.ends(byte);
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

// After a stop: while stopped, the shell set the modes it wanted.
void modesAgain() {
    current = unknownModes;
    takeTerminal();
}

// Every signal that ends the program by default: the program still ends by
// it, as it would have, and the terminal is left as the person had it. The
// handler stays in place and every signal is held while it runs: a second
// signal that came just after the first, as a Ctrl-C does after a kill,
// would otherwise find the default action, which ends the run before the
// modes are back. The signal raised here is taken, by default, as soon as
// the handler returns; a crash signal's core dump with it.
void onEnding(int signo) {
    signalCame = 1;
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
    signalCame = 1;
    readOffAnswer({});
    apply(personsModes);
    signalCame = 0;
    std::signal(signo, SIG_DFL);
    if (stoppingTheJob != 0) {
        // The rest of the job stops as the program does, once its modes are
        // the person's: a shell that saw a script stop first, and was told
        // fg before the program had stopped, would leave it stopped.
        stoppingTheJob = 0;
        ::kill(0, signo);
    }
    std::raise(signo);
    // cppcheck-suppress unreachableCode ; the signal is held until unblocked here
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, signo);
    // The program stops here, until it is continued. A group that no shell
    // would continue discards the stop, and the program goes on at once.
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    sigaction(signo, &stopAction, nullptr);
    // The continue that ended the stop is told by its own handler, once the
    // editor waits again; a stop that was discarded had none.
    modesAgain();
    errno = saved;
}

// After any stop, the one seen coming too: others may have written to the
// screen meanwhile.
void onContinue(int /*signo*/) {
    const int saved = errno;
    continued = 1;
    modesAgain();
    errno = saved;
}

// A resize only ends the wait for keys: the window is looked at then.
void onResize(int /*signo*/) {}

void onInterrupt(int /*signo*/) { interrupted = 1; }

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

// The crash signals' handler runs on a stack of its own: the one that
// crashed may be the one that overflowed.
alignas(16) char crashStack[64 * 1024];

}  // namespace

long long nowInMilliseconds() {
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

bool inForeground() { return tcgetpgrp(STDIN_FILENO) == getpgrp(); }

bool readModes() {
    termios& person = modes[personsModes];
    if (tcgetattr(STDIN_FILENO, &person) != 0) {
        return false;
    }
    // Key by key and without echo, from the first prompt to the end; the
    // output processing stays as the person had it. Every byte typed
    // arrives as it was typed: without IEXTEN, which on the BSDs would take
    // Ctrl-V and Ctrl-O and suspend at Ctrl-Y.
    // A read never waits: the editor waits before it reads, and what it
    // found may be gone by the read, taken by a stop or discarded at Ctrl-Z.
    // While the table is written, the signal and flow-control keys are the
    // person's, and an interrupt leaves the output already written to reach
    // the screen, and what was typed ahead for the editor to drop.
    termios& writing = modes[writingModes];
    writing = person;
    writing.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
    writing.c_lflag |= NOFLSH;
    writing.c_iflag &= ~static_cast<tcflag_t>(ISTRIP | INLCR | IGNCR | ICRNL);
    writing.c_cc[VMIN] = 0;
    writing.c_cc[VTIME] = 0;
    // While a line is edited every byte is the editor's, a paste's too: it
    // reads the signal keys itself, and Ctrl-S and Ctrl-Q are its keys.
    termios& editing = modes[editingModes];
    editing = writing;
    editing.c_lflag &= ~static_cast<tcflag_t>(ISIG);
    editing.c_iflag &= ~static_cast<tcflag_t>(IXON);
    return true;
}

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
    for (const int signo :
         {SIGHUP, SIGQUIT, SIGTERM, SIGALRM, SIGUSR1, SIGUSR2, SIGPIPE, SIGXFSZ, SIGXCPU, SIGVTALRM,
          SIGPROF, SIGIO, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS}) {
        install(signo);
    }
    // At the terminal an interrupt ends no run: it drops the line, or what
    // the line entered still holds.
    if (isDefault(SIGINT)) {
        const struct sigaction interruptAction = actionOf(onInterrupt, SA_RESTART);
        sigaction(SIGINT, &interruptAction, nullptr);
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
            stopsItself = stopsItself || signo == SIGTSTP;
        }
    }
    const struct sigaction continueAction = actionOf(onContinue, 0);
    sigaction(SIGCONT, &continueAction, nullptr);
    const struct sigaction resizeAction = actionOf(onResize, 0);
    sigaction(SIGWINCH, &resizeAction, nullptr);
}

void stopTheJob() {
    if (stopsItself) {
        stoppingTheJob = 1;
        std::raise(SIGTSTP);
    } else {
        ::kill(0, SIGTSTP);
    }
}

SignalKeys signalKeys() {
    const auto key = [](int which) {
        const cc_t set = modes[personsModes].c_cc[which];
        return set == _POSIX_VDISABLE ? SignalKeys::none : set;
    };
    return {key(VINTR), key(VQUIT), key(VSUSP)};
}

void editLines(bool editing) {
    wanted = editing ? editingModes : writingModes;
    takeTerminal();
}

// Modes are put back after a stop only while the run goes on.
void takeTerminal() {
    if (ending == 0) {
        apply(wanted);
    }
}

void releaseTerminal(CursorReport partial) {
    ending = 1;
    readOffAnswer(partial);
    // For good: an ending that comes after this one, as the exit's after an
    // error's, has no answer to wait for.
    answerDue.due = 0;
    apply(personsModes);
}

bool interruptCame() {
    const bool came = interrupted != 0;
    interrupted = 0;
    return came;
}

bool continueCame() {
    const bool came = continued != 0;
    continued = 0;
    return came;
}
