#ifndef SYMTAB_TOKEN_READER_H
#define SYMTAB_TOKEN_READER_H

#include <iostream>
#include <string>
#include <string_view>
#include <system_error>

#include "checked_output.h"

// Standard input as a series of words, each asked for with a prompt. A word
// is read as the standard stream reads a string: white space before it is
// skipped, and it ends before the next white space.
class TokenReader {
public:
    TokenReader() {
        // A failed read then says why, from the read itself; running out of
        // memory inside a read shows as std::bad_alloc instead of as a bad
        // stream.
        std::cin.exceptions(std::ios::badbit);
    }

    // Writes prompt, then reads the next word into token; false at the end of
    // the input. A read error ends the run.
    bool read(std::string_view prompt, std::string& token) {
        writeAndFlush(prompt);
        try {
            return static_cast<bool>(std::cin >> token);
        } catch (const std::ios_base::failure& failure) {
            const std::error_code code = failure.code();
            const bool fromSystem = code.category() == std::generic_category() ||
                                    code.category() == std::system_category();
            exitWithError("read error", fromSystem ? code.value() : 0);
        }
    }
};

#endif
