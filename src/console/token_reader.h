#ifndef SYMTAB_TOKEN_READER_H
#define SYMTAB_TOKEN_READER_H

#include <iostream>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "line_purpose.h"
#include "parse_value.h"
#include "standard_output.h"
#include "white_space.h"

// Standard input as a series of words, each asked for with a prompt. A word
// is read as the standard stream reads a string: white space before it is
// skipped, and it ends before the next white space. At a terminal the words
// come from the lines that the line editor reads; elsewhere from the stream.
class TokenReader {
public:
    // What reading a line at the terminal came to: a line, read into its
    // argument; a line dropped by an interrupt, with the key in hand; or
    // the end of input.
    enum class LineRead { line, dropped, ended };
    using LineReader = LineRead (*)(std::string& line, const LinePurpose& purpose);
    // Asked before each pair is taken from a line read: whether an
    // interrupt came while the table was written, which drops the rest of
    // the line.
    using Interrupted = bool (*)();

    // readLine: null when the input is not read through the line editor.
    explicit TokenReader(LineReader readLine = nullptr, Interrupted interrupted = nullptr)
        : readLine(readLine), interrupted(interrupted) {
        // A failed read then says why, from the read itself; running out of
        // memory inside a read shows as std::bad_alloc instead of as a bad
        // stream.
        std::cin.exceptions(std::ios::badbit);
    }

    // The keys a word in a key's place may complete at the terminal, and
    // the value each holds.
    void offerKeys(KeysStartingWith keys, HeldValue values) {
        keysHeld = std::move(keys);
        valuesHeld = std::move(values);
    }

    // Shows each prompt, then reads the next word after it into key and
    // value; false at the end of the input. A read error ends the run.
    bool readPair(const char* keyPrompt, std::string& key, const char* valuePrompt,
                  std::string& value) {
        if (readLine != nullptr) {
            return readPairFromLines(keyPrompt, key, valuePrompt, value);
        }
        return readFromStream(keyPrompt, key) && readFromStream(valuePrompt, value);
    }

private:
    // What a word read stands for: at the terminal, a word in a key's place
    // may be completed from the keys offered.
    enum class Word { key, value };

    LineReader readLine;
    Interrupted interrupted;
    KeysStartingWith keysHeld;
    HeldValue valuesHeld;
    std::string line;
    std::size_t next = 0;

    // At the end of the input, at a terminal, the next shell prompt starts
    // on a line of its own.
    static void inputEnded() {
        if (standardOutput.atTerminal()) {
            standardOutput.writeAndFlush("\n");
        }
    }

    bool readFromStream(const char* prompt, std::string& token) {
        standardOutput.writeAndFlush(prompt);
        if (readFromStream(token)) {
            return true;
        }
        inputEnded();
        return false;
    }

    // A line dropped while the value was awaited drops the key in hand too.
    // Out of line, as only a terminal comes here: the console's loop, which
    // writes the table, stays as small as it is on pipes.
    [[gnu::noinline]] bool readPairFromLines(const char* keyPrompt, std::string& key,
                                             const char* valuePrompt, std::string& value) {
        for (;;) {
            if (readFromLines(keyPrompt, Word::key, key) == LineRead::ended) {
                return false;
            }
            const LineRead valueRead = readFromLines(valuePrompt, Word::value, value);
            if (valueRead != LineRead::dropped) {
                return valueRead == LineRead::line;
            }
        }
    }

    void dropLine() {
        line.clear();
        next = 0;
    }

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

    // Shows prompt, then reads the next word into token. A line can hold a
    // key and its value, or more; a line without a word brings the same
    // prompt again, and a line dropped brings the key's. Before a key, what
    // the line still holds is dropped where an interrupt came.
    LineRead readFromLines(const char* prompt, Word word, std::string& token) {
        if (word == Word::key && interrupted != nullptr && interrupted()) {
            dropLine();
        }
        standardOutput.writeAndFlush(prompt);
        while (!lineHoldsWord()) {
            const LineRead read =
                readLine(line, {word == Word::key, &keysHeld, &valuesHeld, &parseValue});
            next = 0;
            if (read != LineRead::line) {
                dropLine();
                if (read == LineRead::ended) {
                    inputEnded();
                }
                if (read == LineRead::ended || word == Word::value) {
                    return read;
                }
            }
            if (!lineHoldsWord()) {
                standardOutput.writeAndFlush(prompt);
            }
        }
        const std::size_t start = next;
        while (next < line.size() && !isWordSpace(line[next])) {
            ++next;
        }
        token.assign(line, start, next - start);
        return LineRead::line;
    }
};

#endif
