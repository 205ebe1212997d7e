#ifndef SYMTAB_TESTS_PROCESS_H
#define SYMTAB_TESTS_PROCESS_H

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

// What the tests that start the real program share: how a child process
// ended, and waiting for that with a deadline, so that a fault fails a test
// in seconds instead of hanging the suite.

using Clock = std::chrono::steady_clock;

struct ExitStatus {
    int exitCode = -1;  // -1 unless it exited by itself
    int signal = 0;     // the signal that ended it, if one did
    bool coreDumped = false;
    bool timedOut = false;
};

// Whether the tests run under valgrind, which follows every program they
// start and makes each many times slower.
bool underValgrind();

// Whether the hard limit on core files lets a child that raises its own
// limit leave a core dump.
bool coreDumpsAllowed();

// How long a test waits for what a passing run does at once: a deadline that
// only a failing run meets, on a loaded machine and under valgrind too.
std::chrono::milliseconds patience(std::chrono::seconds unloaded);

// Throws, with the system's reason, unless ok.
void check(bool ok, const char* what);

// In a child after fork: runs command (the symtab binary when empty); exits
// with 127 when it cannot.
[[noreturn]] void execute(const std::vector<std::string>& command);

// How a child ended, from what waitpid said of it.
ExitStatus exitStatusOf(int waitStatus);

// Waits until pid has ended, doing `meanwhile` between looks (it may return
// at once); past the deadline kills it and its process group. pid is then -1.
ExitStatus waitForExit(pid_t& pid, Clock::time_point deadline,
                       const std::function<void()>& meanwhile);

// Kills pid and its process group, if they are still there, and collects it.
void killAndCollect(pid_t& pid);

#endif
