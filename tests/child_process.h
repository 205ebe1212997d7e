#ifndef SYMTAB_TESTS_CHILD_PROCESS_H
#define SYMTAB_TESTS_CHILD_PROCESS_H

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "process.h"

// How a run of the program ended, with everything it wrote.
struct Outcome : ExitStatus {
    std::string out;
    std::string err;
};

// The real symtab binary, run as a child process. Standard input and output
// are pipes unless a descriptor is given to stand in for one of them;
// standard error is always a pipe. beforeExec, when given, runs in the child
// just before the program starts, to set limits or signal dispositions that
// the program inherits.
class ChildProcess {
public:
    explicit ChildProcess(int stdinFd = -1, int stdoutFd = -1,
                          const std::function<void()>& beforeExec = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Sends all of data to the program's standard input.
    void send(std::string_view data);

    // Waits until the program has written as many new bytes as `expected`
    // holds, or until the timeout passes, and returns what arrived.
    std::string receive(std::string_view expected, std::chrono::milliseconds timeout);

    // Closes standard input, collects the rest of the output and waits for
    // the program to end; kills it after the timeout.
    Outcome finish(std::chrono::milliseconds timeout);

private:
    void pump(Clock::time_point deadline, bool untilOutputEnds, std::size_t outputWanted);
    void closeInput();

    pid_t pid = -1;
    int inputFd = -1;
    int outputFd = -1;
    int errorFd = -1;
    std::string pending;
    std::size_t received = 0;
    Outcome outcome;
};

// Runs the program on `input` and returns how it ended.
Outcome runSymtab(std::string_view input, const std::function<void()>& beforeExec = {});

#endif
