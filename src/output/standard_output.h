#ifndef SYMTAB_STANDARD_OUTPUT_H
#define SYMTAB_STANDARD_OUTPUT_H

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>

#include "glyph.h"

// The one way the program reports a failure: one line on standard error, with
// the system's reason for `error` when it is not 0, then status 1. Nothing
// here allocates, so it also serves when memory has run out.
[[noreturn]] inline void exitWithError(const char* what, int error = 0);

// What must happen at an ending before its message is written: set by the
// terminal's code when it takes the terminal, which then has the terminal's
// answers to read off and its modes to give back.
inline void (*endingHook)() = nullptr;

// Standard output, which only this writes, and what it knows of the screen
// when standard output is a terminal. Every write is checked: a write that
// fails ends the run, because lost output must never end in success.
class StandardOutput {
    bool terminal = false;
    bool errorsOnTerminal = false;
    bool utf8 = true;
    bool midLine = false;
    // The tail of what the screen's current row shows, which a redraw of a
    // line being edited must show again before the prompt's answer.
    static constexpr std::size_t rowTailLimit = 256;
    char rowTail[rowTailLimit] = {};
    std::size_t rowTailSize = 0;

    void put(std::string_view text) {
        if (text.empty()) {
            return;
        }
        errno = 0;
        std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
        if (!std::cout) {
            exitWithError("write error", errno);
        }
    }

    // Text written at a terminal: the part after its last newline is what the
    // row now shows, as far as the row's tail is kept.
    void putShown(std::string_view text) {
        put(text);
        const std::size_t newline = text.rfind('\n');
        if (newline != std::string_view::npos) {
            rowTailSize = 0;
            text.remove_prefix(newline + 1);
        }
        // The row before an answer is at most "key? value ? "; past the limit
        // only the newest text is kept, which is all a redraw could show.
        if (text.size() >= rowTailLimit) {
            text.remove_prefix(text.size() - rowTailLimit);
            rowTailSize = 0;
        } else if (rowTailSize + text.size() > rowTailLimit) {
            rowTailSize = 0;
        }
        std::memcpy(rowTail + rowTailSize, text.data(), text.size());
        rowTailSize += text.size();
    }

    // At a terminal a character of the program's text that the screen would
    // not show as it is, which could only come from a key, is shown as the
    // line editor shows it (^A, \x9b, \u009b) instead of being sent: a key
    // must not command the terminal. Kept out of line, so that the way
    // through write that pipes take stays small where the table's lines are
    // assembled.
    [[gnu::noinline]] void writeShown(std::string_view text) {
        std::size_t start = 0;
        std::string escaped;
        for (std::size_t i = 0; i < text.size();) {
            const auto byte = static_cast<unsigned char>(text[i]);
            if ((byte >= 0x20 && byte < 0x7F) || byte == '\n') {
                ++i;
                continue;
            }
            const Glyph glyph = glyphAt(text, i, utf8);
            if (glyph.look != Glyph::Look::asIs) {
                putShown(text.substr(start, i - start));
                escaped.clear();
                appendShown(escaped, text, i, glyph);
                putShown(escaped);
                start = i + glyph.size;
            }
            i += glyph.size;
        }
        putShown(text.substr(start));
    }

public:
    // Told once at start which of standard output and standard error are
    // terminals, and whether text is read as UTF-8 there.
    void setTerminals(bool outputIsTerminal, bool errorIsTerminal, bool textIsUtf8) {
        terminal = outputIsTerminal;
        errorsOnTerminal = errorIsTerminal;
        utf8 = textIsUtf8;
    }

    bool atTerminal() const { return terminal; }

    // The program's text: at a terminal as it is shown, elsewhere every byte
    // as it is.
    void write(std::string_view text) {
        if (text.empty()) {
            return;
        }
        midLine = text.back() != '\n';
        if (terminal) {
            writeShown(text);
        } else {
            put(text);
        }
    }

    // Every line and every prompt is flushed as soon as it is written, so a
    // person sees it before the program waits.
    void flush() {
        errno = 0;
        if (!std::cout.flush()) {
            exitWithError("write error", errno);
        }
    }

    void writeAndFlush(std::string_view text) {
        write(text);
        flush();
    }

    // Writes what the line editor draws over the current row, terminal
    // sequences and all, as it is, and flushes it; what the row is known to
    // show before the line stays as it was.
    void writeAsIs(std::string_view sequence) {
        put(sequence);
        flush();
    }

    std::string_view currentRow() const { return {rowTail, rowTailSize}; }

    // An error message on the same terminal must not trail a prompt.
    bool needsFreshLine() const { return terminal && errorsOnTerminal && midLine; }
};

inline StandardOutput standardOutput;

[[noreturn]] inline void exitWithError(const char* what, int error) {
    if (endingHook != nullptr) {
        endingHook();
    }
    char line[512];
    std::snprintf(line, sizeof line, "%ssymtab: %s%s%s\n",
                  standardOutput.needsFreshLine() ? "\n" : "", what, error != 0 ? ": " : "",
                  error != 0 ? std::strerror(error) : "");
    std::fputs(line, stderr);
    std::exit(EXIT_FAILURE);
}

#endif
