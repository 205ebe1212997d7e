/*
 * Runs, watches and ends the child processes of the tests. A forked child becomes the program
 * through execute; the parent polls it with waitForExit or drops it with killAndCollect. Both set
 * the caller's pid to -1 afterwards, so that a later killAndCollect on it does nothing.
 */
#include "process.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <stdexcept>

// Reads errno, so no other call may come between the one that failed and this.
void check(bool ok, const char* what) {
    if (!ok) {
        throw std::runtime_error(std::string(what) + " failed: " + std::strerror(errno));
    }
}

void execute(const std::vector<std::string>& command) {
    // Holds pointers into command's own strings, which must outlive the call to execv.
    std::vector<char*> argv;
    if (command.empty()) {
        argv.push_back(const_cast<char*>(SYMTAB_BINARY));
    }
    std::transform(command.begin(), command.end(), std::back_inserter(argv),
                   [](const std::string& word) { return const_cast<char*>(word.c_str()); });
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

// Every process that runs the program is the leader of a process group of
// its own: ending the group ends whatever it started too.
void killGroup(pid_t pid) {
    ::kill(-pid, SIGKILL);
    ::kill(pid, SIGKILL);
}

ExitStatus waitForExit(pid_t& pid, Clock::time_point deadline,
                       const std::function<void()>& meanwhile) {
    ExitStatus ending;
    int status = 0;
    // The child is looked at before the clock, so one that has already ended is not reported as
    // timed out.
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() >= deadline) {
            ending.timedOut = true;
            killGroup(pid);
            ::waitpid(pid, &status, 0);
            break;
        }
        meanwhile();
        ::usleep(1000);
    }
    pid = -1;
    // exitStatusOf builds a fresh result, so the flag has to be carried across.
    const bool timedOut = ending.timedOut;
    ending = exitStatusOf(status);
    ending.timedOut = timedOut;
    return ending;
}

ExitStatus exitStatusOf(int waitStatus) {
    ExitStatus ending;
    if (WIFEXITED(waitStatus)) {
        ending.exitCode = WEXITSTATUS(waitStatus);
    } else if (WIFSIGNALED(waitStatus)) {
        ending.signal = WTERMSIG(waitStatus);
        ending.coreDumped = WCOREDUMP(waitStatus);
    }
    return ending;
}

bool underValgrind() {
    const char* preloaded = std::getenv("LD_PRELOAD");
    return preloaded != nullptr && std::strstr(preloaded, "vgpreload") != nullptr;
}

bool coreDumpsAllowed() {
    rlimit limit{0, 0};
    return ::getrlimit(RLIMIT_CORE, &limit) == 0 && limit.rlim_max > 0;
}

std::chrono::milliseconds patience(std::chrono::seconds unloaded) {
    return underValgrind() ? unloaded * 4 : unloaded;
}

void killAndCollect(pid_t& pid) {
    // With -1, killGroup would signal process 1 and then, through kill(-1), every process the
    // tests may signal.
    if (pid > 0) {
        killGroup(pid);
        ::waitpid(pid, nullptr, 0);
        pid = -1;
    }
}
