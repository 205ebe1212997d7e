#ifndef SYMTAB_TOKEN_READER_H
#define SYMTAB_TOKEN_READER_H

#include <iostream>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "line_purpose.h"
#include "standard_output.h"
#include "white_space.h"

// Standard input as a series of words, each asked for with a prompt. A word
// is read as the standard stream reads a string: white space before it is
// skipped, and it ends before the next white space. At a terminal the words
// come from the lines that the line editor reads; elsewhere from the stream.
class TokenReader {
public:
    // Reads the next line at the terminal into its argument; false at the
    // end of input.
    using LineReader = bool (*)(std::string& line, const LinePurpose& purpose);

    // readLine: null when the input is not read through the line editor.
    explicit TokenReader(LineReader readLine = nullptr) : readLine(readLine) {
        // A failed read then says why, from the read itself; running out of
        // memory inside a read shows as std::bad_alloc instead of as a bad
        // stream.
        std::cin.exceptions(std::ios::badbit);
    }

    // The keys a word in a key's place may complete at the terminal.
    void offerKeys(KeysStartingWith keys) { keysHeld = std::move(keys); }

    // What a word read stands for: at the terminal, a word in a key's place
    // may be completed from the keys offered.
    enum class Word { key, value };

    // Shows prompt, then reads the next word into token; false at the end of
    // the input. A read error ends the run.
    bool read(const char* prompt, std::string& token, Word word) {
        standardOutput.writeAndFlush(prompt);
        const bool found =
            readLine != nullptr ? readFromLines(prompt, word, token) : readFromStream(token);
        if (!found && standardOutput.atTerminal()) {
            // The next shell prompt starts on a line of its own.
            standardOutput.writeAndFlush("\n");
        }
        return found;
    }

private:
    LineReader readLine;
    KeysStartingWith keysHeld;
    std::string line;
    std::size_t next = 0;

    bool readFromStream(std::string& token) {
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

    bool lineHoldsWord() {
        while (next < line.size() && isWordSpace(line[next])) {
            ++next;
        }
        return next < line.size();
    }

    // A line can hold a key and its value, or more; a line without a word
    // brings the same prompt again. Out of line, as only a terminal comes
    // here: the console's loop, which writes the table, stays as small as it
    // is on pipes.
    [[gnu::noinline]] bool readFromLines(const char* prompt, Word word, std::string& token) {
        while (!lineHoldsWord()) {
            if (!readLine(line, {word == Word::key, &keysHeld})) {
                return false;
            }
            next = 0;
            if (!lineHoldsWord()) {
                standardOutput.writeAndFlush(prompt);
            }
        }
        const std::size_t start = next;
        while (next < line.size() && !isWordSpace(line[next])) {
            ++next;
        }
        token.assign(line, start, next - start);
        return true;
    }
};

#endif
