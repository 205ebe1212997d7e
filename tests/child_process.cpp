#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace {

void closeFd(int& fd) {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

// Makes fd the child's descriptor `target`, open across exec. When the test
// runs with a standard stream closed, a pipe may already be that descriptor.
bool inherit(int fd, int target) {
    if (fd == target) {
        return ::fcntl(fd, F_SETFD, 0) == 0;
    }
    return ::dup2(fd, target) == target;
}

}  // namespace

ChildProcess::ChildProcess(int stdinFd, int stdoutFd, const std::function<void()>& beforeExec) {
    // The program may end before it has read all its input; that must show
    // in the outcome, not kill the test.
    std::signal(SIGPIPE, SIG_IGN);

    int inPipe[2] = {-1, -1};
    int outPipe[2] = {-1, -1};
    int errPipe[2] = {-1, -1};
    if (stdinFd < 0) {
        check(::pipe2(inPipe, O_CLOEXEC) == 0, "pipe2");
        stdinFd = inPipe[0];
        inputFd = inPipe[1];
        // A partial write lets the test read output meanwhile, so neither side blocks the other.
        check(::fcntl(inputFd, F_SETFL, O_NONBLOCK) == 0, "fcntl");
    }
    if (stdoutFd < 0) {
        check(::pipe2(outPipe, O_CLOEXEC) == 0, "pipe2");
        stdoutFd = outPipe[1];
        outputFd = outPipe[0];
    }
    check(::pipe2(errPipe, O_CLOEXEC) == 0, "pipe2");
    errorFd = errPipe[0];

    pid = ::fork();
    check(pid >= 0, "fork");
    if (pid == 0) {
        // A group of its own, which the test ends whole.
        ::setpgid(0, 0);
        std::signal(SIGPIPE, SIG_DFL);
        if (!inherit(stdinFd, STDIN_FILENO) || !inherit(stdoutFd, STDOUT_FILENO) ||
            !inherit(errPipe[1], STDERR_FILENO)) {
            ::_exit(126);
        }
        if (beforeExec) {
            beforeExec();
        }
        execute({});
    }
    for (int fd : {inPipe[0], outPipe[1], errPipe[1]}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

ChildProcess::~ChildProcess() {
    closeFd(inputFd);
    closeFd(outputFd);
    closeFd(errorFd);
    killAndCollect(pid);
}

void ChildProcess::send(std::string_view data) {
    pending.append(data);
    pump(Clock::now() + patience(std::chrono::seconds(30)), false, 0);
}

std::string ChildProcess::receive(std::string_view expected, std::chrono::milliseconds timeout) {
    pump(Clock::now() + timeout, false, received + expected.size());
    std::string arrived = outcome.out.substr(received);
    received = outcome.out.size();
    return arrived;
}

Outcome ChildProcess::finish(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    pump(deadline, true, 0);
    closeFd(inputFd);
    closeFd(outputFd);
    closeFd(errorFd);
    const bool outputTimedOut = outcome.timedOut;
    static_cast<ExitStatus&>(outcome) = waitForExit(pid, deadline, [] {});
    outcome.timedOut = outcome.timedOut || outputTimedOut;
    return outcome;
}

void ChildProcess::closeInput() { closeFd(inputFd); }

// Moves bytes between the test and the program until the pending input is
// written and either the program's output has ended (untilOutputEnds) or
// standard output holds outputWanted bytes, whichever is asked; gives up at
// the deadline.
void ChildProcess::pump(Clock::time_point deadline, bool untilOutputEnds,
                        std::size_t outputWanted) {
    for (;;) {
        if (pending.empty() && untilOutputEnds) {
            closeInput();
        }
        const bool outputDone =
            untilOutputEnds ? (outputFd < 0 && errorFd < 0) : outcome.out.size() >= outputWanted;
        if (pending.empty() && outputDone) {
            return;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            outcome.timedOut = true;
            return;
        }
        pollfd fds[3] = {{inputFd, POLLOUT, 0}, {outputFd, POLLIN, 0}, {errorFd, POLLIN, 0}};
        if (pending.empty()) {
            fds[0].fd = -1;
        }
        const int ready = ::poll(fds, 3, static_cast<int>(std::min<long long>(left.count(), 100)));
        if (ready < 0 && errno != EINTR) {
            check(false, "poll");
        }
        if (ready <= 0) {
            continue;
        }
        if (fds[0].revents != 0) {
            const ssize_t n = ::write(inputFd, pending.data(), pending.size());
            if (n > 0) {
                pending.erase(0, static_cast<std::size_t>(n));
            } else if (errno != EINTR && errno != EAGAIN) {
                // The program stopped reading; what it never read is dropped.
                pending.clear();
                closeInput();
            }
        }
        std::pair<int*, std::string*> readers[] = {{&outputFd, &outcome.out},
                                                   {&errorFd, &outcome.err}};
        for (int i = 0; i < 2; ++i) {
            if (fds[i + 1].revents == 0) {
                continue;
            }
            char buffer[65536];
            const ssize_t n = ::read(*readers[i].first, buffer, sizeof buffer);
            if (n > 0) {
                readers[i].second->append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
                closeFd(*readers[i].first);
            }
        }
    }
}

Outcome runSymtab(std::string_view input, const std::function<void()>& beforeExec) {
    ChildProcess child(-1, -1, beforeExec);
    child.send(input);
    return child.finish(patience(std::chrono::seconds(60)));
}
