#include "terminal_session.h"

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace {

void check(bool ok, const char* what) {
    if (!ok) {
        throw std::runtime_error(std::string(what) + " failed: " + std::strerror(errno));
    }
}

}  // namespace

TerminalSession::TerminalSession(const termios* modes, const std::function<void()>& beforeExec) {
    // The child waits on this pipe until the test has read the modes it starts with.
    int go[2] = {-1, -1};
    check(::pipe(go) == 0, "pipe");
    winsize size{};
    size.ws_row = 24;
    size.ws_col = 80;
    pid = ::forkpty(&master, nullptr, modes, &size);
    check(pid >= 0, "forkpty");
    if (pid == 0) {
        ::close(go[1]);
        ::setenv("TERM", "xterm", 1);
        ::setenv("EDITRC", "/dev/null", 1);
        if (beforeExec) {
            beforeExec();
        }
        char byte = 0;
        if (::read(go[0], &byte, 1) != 1) {
            ::_exit(126);
        }
        ::close(go[0]);
        char* const argv[] = {const_cast<char*>(SYMTAB_BINARY), nullptr};
        ::execv(SYMTAB_BINARY, argv);
        ::_exit(127);
    }
    ::close(go[0]);
    check(::tcgetattr(master, &startModes) == 0, "tcgetattr");
    check(::write(go[1], "", 1) == 1, "write");
    ::close(go[1]);
}

TerminalSession::~TerminalSession() {
    if (master >= 0) {
        ::close(master);
    }
    if (pid > 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
}

void TerminalSession::type(std::string_view keys) {
    while (!keys.empty()) {
        const ssize_t n = ::write(master, keys.data(), keys.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        check(n > 0, "write");
        keys.remove_prefix(static_cast<std::size_t>(n));
    }
}

bool TerminalSession::pumpUntil(Clock::time_point deadline) {
    while (!ended) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd fd{master, POLLIN, 0};
        const int ready = ::poll(&fd, 1, static_cast<int>(std::min<long long>(left.count(), 50)));
        if (ready <= 0) {
            if (ready < 0 && errno != EINTR) {
                check(false, "poll");
            }
            continue;
        }
        char buffer[4096];
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n > 0) {
            shown.append(buffer, static_cast<std::size_t>(n));
            return true;
        }
        // EIO: no process has the terminal open any more.
        ended = n == 0 || errno != EINTR;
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
        if (Clock::now() >= deadline) {
            return false;
        }
        // Keeps the program from waiting on a full terminal meanwhile.
        pumpUntil(Clock::now() + std::chrono::milliseconds(1));
    }
    return true;
}

termios TerminalSession::modesNow() const {
    termios modes{};
    check(::tcgetattr(master, &modes) == 0, "tcgetattr");
    return modes;
}

void TerminalSession::hangUp() {
    ::close(master);
    master = -1;
    ended = true;
}

TerminalSession::Ending TerminalSession::finish(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    Ending ending;
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            break;
        }
        if (Clock::now() >= deadline) {
            ending.timedOut = true;
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        // The program may be waiting to write to the terminal.
        if (!pumpUntil(std::min(deadline, Clock::now() + std::chrono::milliseconds(10))) && ended) {
            ::usleep(1000);
        }
    }
    pid = -1;
    // What it wrote just before it ended.
    while (pumpUntil(Clock::now() + std::chrono::milliseconds(50))) {
    }
    if (WIFEXITED(status)) {
        ending.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        ending.signal = WTERMSIG(status);
    }
    return ending;
}

bool sameModes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::equal(a.c_cc, a.c_cc + NCCS, b.c_cc);
}
