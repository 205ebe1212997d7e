#ifndef SYMTAB_TOKEN_READER_H
#define SYMTAB_TOKEN_READER_H

#include <iostream>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

#include "checked_output.h"
#include "line_editor.h"

// Standard input as a series of words, each asked for with a prompt. A word
// is read as the standard stream reads a string: white space before it is
// skipped, and it ends before the next white space. At a terminal a line
// editor, when there is one, reads the lines that the words come from.
class TokenReader {
    std::unique_ptr<LineEditor> editor;
    bool outputIsTerminal;

    bool readFromStream(const char* prompt, std::string& token) {
        writeAndFlush(prompt);
        int error = 0;
        try {
            return static_cast<bool>(std::cin >> token);
        } catch (const std::ios_base::failure& failure) {
            const std::error_code code = failure.code();
            const bool fromSystem = code.category() == std::generic_category() ||
                                    code.category() == std::system_category();
            error = fromSystem ? code.value() : 0;
        }
        // Outside the handler, so that no exception is left alive at the exit.
        exitWithError("read error", error);
    }

public:
    TokenReader(std::unique_ptr<LineEditor> lineEditor, bool outputIsTerminal)
        : editor(std::move(lineEditor)), outputIsTerminal(outputIsTerminal) {
        // A failed read then says why, from the read itself; running out of
        // memory inside a read shows as std::bad_alloc instead of as a bad
        // stream.
        std::cin.exceptions(std::ios::badbit);
    }

    // Shows prompt, then reads the next word into token; false at the end of
    // the input. A read error ends the run.
    bool read(const char* prompt, std::string& token) {
        const bool found =
            editor != nullptr ? editor->readWord(prompt, token) : readFromStream(prompt, token);
        if (!found && outputIsTerminal) {
            // The next shell prompt starts on a line of its own.
            writeAndFlush("\n");
        }
        return found;
    }
};

#endif
