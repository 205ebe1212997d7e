#ifndef SYMTAB_CHECKED_OUTPUT_H
#define SYMTAB_CHECKED_OUTPUT_H

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string_view>

// Ends the run with status 1 after one line on standard error, naming the
// system's reason when there is one.
[[noreturn]] inline void exitWithError(const char* what) {
    const int error = errno;
    std::cerr << "symtab: " << what;
    if (error != 0) {
        std::cerr << ": " << std::strerror(error);
    }
    std::cerr << '\n';
    std::exit(EXIT_FAILURE);
}

// Every line and every prompt is flushed as soon as it is written, so a person
// sees it before the program waits; a write that fails ends the run, because
// lost output must never end in success.
inline void writeAndFlush(std::string_view text) {
    errno = 0;
    std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!std::cout.flush()) {
        exitWithError("write error");
    }
}

#endif
