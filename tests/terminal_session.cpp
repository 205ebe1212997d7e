#include "terminal_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace {

// In the session's first process: starts the program as a job control
// shell would, in its own foreground process group, then waits for it and
// ends as it ended.
[[noreturn]] void runAsJob(int go, const std::vector<std::string>& command) {
    const pid_t job = ::fork();
    if (job < 0) {
        ::_exit(126);
    }
    if (job == 0) {
        sigset_t ttou;
        sigemptyset(&ttou);
        sigaddset(&ttou, SIGTTOU);
        sigprocmask(SIG_BLOCK, &ttou, nullptr);
        ::setpgid(0, 0);
        ::tcsetpgrp(STDIN_FILENO, ::getpid());
        sigprocmask(SIG_UNBLOCK, &ttou, nullptr);
        char byte = 0;
        if (::read(go, &byte, 1) != 1) {
            ::_exit(126);
        }
        execute(command);
    }
    ::close(go);
    int status = 0;
    while (::waitpid(job, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status)) {
        std::signal(WTERMSIG(status), SIG_DFL);
        std::raise(WTERMSIG(status));
    }
    ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 126);
}

}  // namespace

TerminalSession::TerminalSession(const TerminalOptions& options)
    : display(24, options.columns),
      answersByItself(options.answers),
      answersTwice(options.answersTwice) {
    // The child waits on this pipe until the test has read the modes it starts with.
    int go[2] = {-1, -1};
    check(::pipe(go) == 0, "pipe");
    winsize size{};
    size.ws_row = 24;
    size.ws_col = options.columns;
    pid = ::forkpty(&master, nullptr, options.modes, &size);
    check(pid >= 0, "forkpty");
    if (pid == 0) {
        ::close(go[1]);
        ::setenv("TERM", "xterm", 1);
        for (const char* name : {"LANG", "LANGUAGE", "LC_ALL", "LC_CTYPE"}) {
            ::unsetenv(name);
        }
        // No core files from the signals that end a run.
        // The hard limit stays, for a test that wants the dump.
        rlimit noCore{0, 0};
        ::getrlimit(RLIMIT_CORE, &noCore);
        noCore.rlim_cur = 0;
        ::setrlimit(RLIMIT_CORE, &noCore);
        if (options.beforeExec) {
            options.beforeExec();
        }
        if (options.asJob) {
            runAsJob(go[0], options.command);
        }
        char byte = 0;
        if (::read(go[0], &byte, 1) != 1) {
            ::_exit(126);
        }
        ::close(go[0]);
        execute(options.command);
    }
    ::close(go[0]);
    slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
    check(slave >= 0, "open");
    check(::tcgetattr(master, &startModes) == 0, "tcgetattr");
    check(::fcntl(master, F_SETFL, O_NONBLOCK) == 0, "fcntl");
    check(::write(go[1], "", 1) == 1, "write");
    ::close(go[1]);
}

TerminalSession::~TerminalSession() {
    if (master >= 0) {
        // A job runs in a process group of its own, the terminal's foreground
        // one unless it is stopped; the session's own group is ended below.
        const pid_t foreground = ::tcgetpgrp(master);
        if (foreground > 0 && foreground != pid) {
            ::kill(-foreground, SIGKILL);
        }
        ::close(master);
    }
    if (slave >= 0) {
        ::close(slave);
    }
    killAndCollect(pid);
}

void TerminalSession::stopOutput() { check(::tcflow(slave, TCOOFF) == 0, "tcflow"); }

void TerminalSession::startOutput() { check(::tcflow(slave, TCOON) == 0, "tcflow"); }

void TerminalSession::type(std::string_view keys) {
    // Keys for a program that has ended go nowhere.
    while (!keys.empty() && !ended) {
        const ssize_t n = ::write(master, keys.data(), keys.size());
        if (n > 0) {
            keys.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        check(n < 0 && (errno == EINTR || errno == EAGAIN), "write");
        // The terminal is full: let the program's output through meanwhile.
        pumpUntil(Clock::now() + std::chrono::milliseconds(1));
    }
}

bool TerminalSession::pumpUntil(Clock::time_point deadline) {
    for (;;) {
        char buffer[65536];
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n > 0) {
            shown.append(buffer, static_cast<std::size_t>(n));
            display.feed({buffer, static_cast<std::size_t>(n)});
            if (answersByItself) {
                answer();
            } else {
                display.takeAnswers();
            }
            return true;
        }
        if ((n < 0 && errno != EAGAIN && errno != EINTR) || ended) {
            // EIO: the terminal hung up. Or the program had ended, and this
            // read took whatever the terminal still held of what it wrote.
            ended = true;
            return false;
        }
        if (programEnded()) {
            ended = true;
            continue;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd fd{master, POLLIN, 0};
        const int ready = ::poll(&fd, 1, static_cast<int>(std::min<long long>(left.count(), 50)));
        check(ready >= 0 || errno == EINTR, "poll");
    }
}

bool TerminalSession::waitFor(std::string_view text, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        const std::size_t at = shown.find(text, seen);
        if (at != std::string::npos) {
            seen = at + text.size();
            return true;
        }
        if (!pumpUntil(deadline)) {
            return false;
        }
    }
}

bool TerminalSession::waitForLineEditing(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while ((modesNow().c_lflag & (ICANON | ISIG)) != 0) {
        if (Clock::now() >= deadline || ended) {
            return false;
        }
        // Keeps the program from waiting on a full terminal meanwhile.
        pumpUntil(Clock::now() + std::chrono::milliseconds(1));
    }
    return true;
}

void TerminalSession::answer() {
    std::string answers = display.takeAnswers();
    if (answersTwice) {
        answers += answers;
    }
    for (std::string_view rest = answers; !rest.empty() && master >= 0;) {
        const ssize_t n = ::write(master, rest.data(), rest.size());
        if (n > 0) {
            rest.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && errno != EINTR && errno != EAGAIN) {
            break;
        }
    }
}

TerminalSession::Row TerminalSession::row() const {
    return {display.row(display.cursorRow()), display.cursorColumn()};
}

bool TerminalSession::waitForScreen(const std::function<bool(const Screen&)>& shown,
                                    std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (!shown(display)) {
        if (!pumpUntil(deadline)) {
            return shown(display);
        }
    }
    return true;
}

void TerminalSession::writeAsShell(std::string_view text) {
    const int terminal = ::open(::ptsname(master), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    check(terminal >= 0, "open");
    const bool whole =
        ::write(terminal, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(terminal);
    check(whole, "write");
}

termios TerminalSession::modesNow() const {
    termios modes{};
    check(::tcgetattr(master, &modes) == 0, "tcgetattr");
    return modes;
}

void TerminalSession::setModes(const termios& modes) {
    check(::tcsetattr(master, TCSANOW, &modes) == 0, "tcsetattr");
}

pid_t TerminalSession::program() const {
    const pid_t group = ::tcgetpgrp(master);
    return group > 0 ? group : pid;
}

void TerminalSession::resize(unsigned short columns) {
    // What the program wrote before is shown before the window changes, as
    // on a terminal.
    while (pumpUntil(Clock::now())) {
    }
    // A window has at least one column; 0 tells the program only that the
    // width is not known.
    display.resize(24, std::max<unsigned short>(columns, 1));
    winsize size{};
    size.ws_row = 24;
    size.ws_col = columns;
    check(::ioctl(master, TIOCSWINSZ, &size) == 0, "ioctl");
}

std::size_t TerminalSession::inputWaiting() {
    // Counted whole only where the terminal does not wait for whole lines.
    const termios before = modesNow();
    termios raw = before;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON);
    setModes(raw);
    const int terminal = ::open(::ptsname(master), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    check(terminal >= 0, "open");
    int waiting = 0;
    const bool counted = ::ioctl(terminal, FIONREAD, &waiting) == 0;
    ::close(terminal);
    setModes(before);
    check(counted, "ioctl");
    return static_cast<std::size_t>(waiting);
}

void TerminalSession::hangUp() {
    ::close(master);
    master = -1;
    ended = true;
}

bool TerminalSession::programEnded() {
    int status = 0;
    if (!ending && pid > 0 && ::waitpid(pid, &status, WNOHANG) == pid) {
        ending = exitStatusOf(status);
        pid = -1;
    }
    return ending.has_value();
}

ExitStatus TerminalSession::finish(std::chrono::milliseconds timeout) {
    // The program may be waiting to write to the terminal meanwhile; all it
    // wrote is read once it has ended.
    const auto deadline = Clock::now() + timeout;
    while (!ended && Clock::now() < deadline) {
        pumpUntil(deadline);
    }
    if (!ending) {
        ending = waitForExit(pid, deadline, [] {});
    }
    return *ending;
}

bool sameModes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::equal(a.c_cc, a.c_cc + NCCS, b.c_cc);
}

bool isStopped(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // pid (name) state ...: the name may hold anything but ends at the last ')'.
    const std::size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'T';
}

bool waitsInAWrite(pid_t pid) {
    std::ifstream call("/proc/" + std::to_string(pid) + "/syscall");
    long number = -1;
    return static_cast<bool>(call >> number) && number == SYS_write;
}

bool waitsInAPoll(pid_t pid) {
    std::ifstream call("/proc/" + std::to_string(pid) + "/syscall");
    long number = -1;
    return static_cast<bool>(call >> number) && number == SYS_poll;
}

std::vector<pid_t> childrenOf(pid_t pid) {
    std::ifstream list("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) +
                       "/children");
    std::vector<pid_t> children;
    for (pid_t child = 0; list >> child;) {
        children.push_back(child);
    }
    return children;
}
