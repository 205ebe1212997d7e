#include "terminal_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wchar.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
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

TerminalSession::TerminalSession(const TerminalOptions& options) {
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
        const rlimit noCore{0, 0};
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
    check(::tcgetattr(master, &startModes) == 0, "tcgetattr");
    check(::fcntl(master, F_SETFL, O_NONBLOCK) == 0, "fcntl");
    check(::write(go[1], "", 1) == 1, "write");
    ::close(go[1]);
}

TerminalSession::~TerminalSession() {
    if (master >= 0) {
        ::close(master);
    }
    killAndCollect(pid);
}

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
    while (!ended) {
        char buffer[65536];
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n > 0) {
            shown.append(buffer, static_cast<std::size_t>(n));
            return true;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            // EIO: no process has the terminal open any more.
            ended = true;
            break;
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
    return false;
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

bool TerminalSession::waitForKeyByKey(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while ((modesNow().c_lflag & ICANON) != 0) {
        if (Clock::now() >= deadline || ended) {
            return false;
        }
        // Keeps the program from waiting on a full terminal meanwhile.
        pumpUntil(Clock::now() + std::chrono::milliseconds(1));
    }
    return true;
}

TerminalSession::Row TerminalSession::row() const {
    std::setlocale(LC_CTYPE, "C.UTF-8");
    // Cells of the row, each holding the character drawn in it; a wide
    // character leaves the cell after it empty.
    std::vector<std::string> cells;
    std::size_t column = 0;
    const std::size_t lineStart = shown.rfind('\n');
    const std::string_view bytes =
        std::string_view(shown).substr(lineStart == std::string::npos ? 0 : lineStart + 1);
    std::mbstate_t state{};
    for (std::size_t pos = 0; pos < bytes.size();) {
        if (bytes[pos] == '\r') {
            column = 0;
            ++pos;
            continue;
        }
        if (bytes.substr(pos, 2) == "\x1b[") {
            std::size_t end = pos + 2;
            while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7E)) {
                ++end;
            }
            const std::string parameters(bytes.substr(pos + 2, end - pos - 2));
            const char final = end < bytes.size() ? bytes[end] : '\0';
            if (final == 'K') {
                cells.resize(std::min(cells.size(), column));
            } else if (final == 'C') {
                column += parameters.empty() ? 1 : std::stoul(parameters);
            } else if (final == 'J') {
                cells.clear();
            } else if (final == 'H') {
                column = 0;
            }
            pos = end + 1;
            continue;
        }
        wchar_t character = 0;
        std::size_t length =
            std::mbrtowc(&character, bytes.data() + pos, bytes.size() - pos, &state);
        int width = 1;
        if (length == 0 || length > bytes.size() - pos) {
            length = 1;
            state = {};
        } else {
            width = std::max(0, ::wcwidth(character));
        }
        if (cells.size() < column + 1) {
            cells.resize(column + 1, " ");
        }
        cells[column] = std::string(bytes.substr(pos, length));
        for (int extra = 1; extra < width; ++extra) {
            if (cells.size() < column + 1 + static_cast<std::size_t>(extra)) {
                cells.resize(column + 1 + static_cast<std::size_t>(extra));
            }
            cells[column + static_cast<std::size_t>(extra)].clear();
        }
        column += static_cast<std::size_t>(width);
        pos += length;
    }
    Row drawn;
    for (const std::string& cell : cells) {
        drawn.text += cell;
    }
    drawn.cursor = column;
    return drawn;
}

bool TerminalSession::waitForRow(std::string_view text, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (row().text != text) {
        if (!pumpUntil(deadline)) {
            return false;
        }
    }
    return true;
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
    winsize size{};
    size.ws_row = 24;
    size.ws_col = columns;
    check(::ioctl(master, TIOCSWINSZ, &size) == 0, "ioctl");
}

void TerminalSession::hangUp() {
    ::close(master);
    master = -1;
    ended = true;
}

ExitStatus TerminalSession::finish(std::chrono::milliseconds timeout) {
    // The program may be waiting to write to the terminal meanwhile.
    const ExitStatus ending = waitForExit(pid, Clock::now() + timeout, [this] {
        pumpUntil(Clock::now() + std::chrono::milliseconds(10));
    });
    // What it wrote just before it ended.
    while (pumpUntil(Clock::now() + std::chrono::milliseconds(50))) {
    }
    return ending;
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
