#ifndef SYMTAB_BENCH_PSEUDO_TERMINAL_H
#define SYMTAB_BENCH_PSEUDO_TERMINAL_H

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// A program on a pseudo-terminal of its own, 80 columns wide and 24 rows
// high, with TERM=xterm and the given environment, for the benchmarks that
// drive a line editor as a person would. What the program writes is read as
// it comes, so that it never waits on the terminal.
class PseudoTerminal {
public:
    PseudoTerminal(const std::vector<std::string>& command,
                   const std::vector<std::pair<std::string, std::string>>& environment) {
        winsize size{};
        size.ws_row = 24;
        size.ws_col = 80;
        pid = forkpty(&master, nullptr, nullptr, &size);
        if (pid < 0) {
            fail("forkpty");
        }
        if (pid == 0) {
            setenv("TERM", "xterm", 1);
            for (const auto& [name, value] : environment) {
                setenv(name.c_str(), value.c_str(), 1);
            }
            std::vector<char*> argv(command.size() + 1, nullptr);
            std::transform(command.begin(), command.end(), argv.begin(),
                           [](const std::string& word) { return const_cast<char*>(word.c_str()); });
            execv(argv[0], argv.data());
            _exit(127);
        }
        if (fcntl(master, F_SETFL, O_NONBLOCK) != 0) {
            fail("fcntl");
        }
    }

    ~PseudoTerminal() {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        close(master);
    }

    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    [[noreturn]] static void fail(const char* what) {
        std::fprintf(stderr, "bench: %s: %s\n", what, std::strerror(errno));
        std::exit(1);
    }

    // Writes bytes as the terminal takes them, reading what the program
    // writes meanwhile; returns the bytes read.
    std::size_t write(const std::string& bytes) {
        std::size_t count = 0;
        for (std::size_t sent = 0; sent < bytes.size();) {
            pollfd fds[1] = {{master, POLLOUT | POLLIN, 0}};
            poll(fds, 1, 1000);
            if ((fds[0].revents & POLLIN) != 0) {
                count += drain();
            }
            if ((fds[0].revents & POLLOUT) != 0) {
                const ssize_t n = ::write(master, bytes.data() + sent, bytes.size() - sent);
                if (n < 0 && errno != EAGAIN && errno != EINTR) {
                    fail("write");
                }
                sent += n > 0 ? static_cast<std::size_t>(n) : 0;
            }
        }
        return count;
    }

    // Reads until nothing more comes for a while: the first bytes within
    // `first` milliseconds, the rest each within `quiet` of the last.
    std::size_t settle(int first, int quiet) {
        std::size_t count = 0;
        for (int wait = first;; wait = quiet) {
            pollfd fd{master, POLLIN, 0};
            if (poll(&fd, 1, wait) <= 0) {
                return count;
            }
            const std::size_t n = drain();
            if (n == 0) {
                return count;
            }
            count += n;
        }
    }

    // The CPU time the program has used, in microseconds.
    double cpuMicroseconds() const {
        clockid_t clock = 0;
        timespec used{};
        if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &used) != 0) {
            fail("clock_getcpuclockid");
        }
        return static_cast<double>(used.tv_sec) * 1e6 + static_cast<double>(used.tv_nsec) / 1e3;
    }

private:
    pid_t pid = -1;
    int master = -1;

    std::size_t drain() {
        std::size_t count = 0;
        char buffer[65536];
        for (ssize_t n; (n = read(master, buffer, sizeof buffer)) > 0;) {
            count += static_cast<std::size_t>(n);
        }
        return count;
    }
};

#endif
