#ifndef SYMTAB_CHECKED_OUTPUT_H
#define SYMTAB_CHECKED_OUTPUT_H

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string_view>

// Whether standard output was last left in the middle of a line, as at a
// prompt. Standard output is one per process, and so is this.
inline bool outputMidLine = false;

// The one way the program reports a failure: one line on standard error, with
// the system's reason for `error` when it is not 0, then status 1. Nothing
// here allocates, so it also serves when memory has run out.
[[noreturn]] inline void exitWithError(const char* what, int error = 0) {
    // On a terminal, the message must not trail a prompt.
    const bool freshLine = outputMidLine && isatty(STDOUT_FILENO) && isatty(STDERR_FILENO);
    char line[512];
    std::snprintf(line, sizeof line, "%ssymtab: %s%s%s\n", freshLine ? "\n" : "", what,
                  error != 0 ? ": " : "", error != 0 ? std::strerror(error) : "");
    std::fputs(line, stderr);
    std::exit(EXIT_FAILURE);
}

// Hands text to standard output; a write that fails ends the run, because lost
// output must never end in success.
inline void checkedWrite(std::string_view text) {
    if (text.empty()) {
        return;
    }
    errno = 0;
    std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!std::cout) {
        exitWithError("write error", errno);
    }
    outputMidLine = text.back() != '\n';
}

// Every line and every prompt is flushed as soon as it is written, so a person
// sees it before the program waits.
inline void writeAndFlush(std::string_view text) {
    checkedWrite(text);
    errno = 0;
    if (!std::cout.flush()) {
        exitWithError("write error", errno);
    }
}

#endif
