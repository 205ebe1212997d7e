#ifndef SYMTAB_LINE_EDITOR_H
#define SYMTAB_LINE_EDITOR_H

#include <memory>
#include <string>

#if SYMTAB_LINE_EDITING

#include <histedit.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <locale>

#include "checked_output.h"

// The terminal's modes before the editor first changed them. libedit puts back
// modes of its own making after each line and when a signal interrupts it;
// these are what the person had, and signal handlers need them at hand.
inline termios modesAtStart;

inline void restoreModes() { tcsetattr(STDIN_FILENO, TCSANOW, &modesAtStart); }

// A signal that ends the program still ends it, by that signal, but leaves
// the terminal as the program found it.
inline void restoreModesAndEnd(int signo) {
    restoreModes();
    std::raise(signo);
}

// Lines typed at a terminal, read through libedit: a line can be edited before
// it is entered, and the lines entered in this run come back with Up and Down,
// from memory only. Words are split from the lines by the same white space as
// the standard stream's, so a line can hold a key and its value, or nothing.
class LineEditor {
    static constexpr int endingSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};

    EditLine* editor = nullptr;
    History* entered = nullptr;
    const char* prompt = "";
    struct sigaction previous[std::size(endingSignals)] = {};
    const std::ctype<char>& ctype = std::use_facet<std::ctype<char>>(std::locale::classic());
    std::string line;
    std::size_t next = 0;

    static char* showPrompt(EditLine* editor) {
        LineEditor* self = nullptr;
        el_get(editor, EL_CLIENTDATA, &self);
        return const_cast<char*>(self->prompt);
    }

    bool lineHoldsWord() {
        while (next < line.size() && ctype.is(std::ctype_base::space, line[next])) {
            ++next;
        }
        return next < line.size();
    }

    // Reads lines until one holds a word, the prompt shown for each; false at
    // the end of input.
    bool readLineWithWord() {
        do {
            int count = 0;
            errno = 0;
            const char* text = el_gets(editor, &count);
            const int error = errno;
            restoreModes();
            if (text == nullptr) {
                if (count < 0 && error == ENOMEM) {
                    exitWithError("out of memory");
                }
                if (count < 0) {
                    exitWithError("read error", error);
                }
                return false;
            }
            line.assign(text, static_cast<std::size_t>(count));
            next = 0;
            outputMidLine = line.empty() || line.back() != '\n';
        } while (!lineHoldsWord());
        HistEvent event;
        ::history(entered, &event, H_ENTER, line.c_str());
        return true;
    }

public:
    // An editor when standard input and standard output are both terminals
    // that can be edited on; none otherwise.
    static std::unique_ptr<LineEditor> open() {
        const char* term = std::getenv("TERM");
        if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0 || term == nullptr ||
            *term == '\0' || std::strcmp(term, "dumb") == 0) {
            return nullptr;
        }
        return std::make_unique<LineEditor>();
    }

    LineEditor() {
        tcgetattr(STDIN_FILENO, &modesAtStart);
        // Multibyte characters are edited as the person's locale has them.
        std::setlocale(LC_CTYPE, "");
        entered = history_init();
        editor = el_init("symtab", stdin, stdout, stderr);
        if (entered == nullptr || editor == nullptr) {
            exitWithError("out of memory");
        }
        HistEvent event;
        ::history(entered, &event, H_SETSIZE, 1000);
        el_set(editor, EL_CLIENTDATA, this);
        el_set(editor, EL_PROMPT, &LineEditor::showPrompt);
        el_set(editor, EL_EDITOR, "emacs");
        el_set(editor, EL_HIST, ::history, entered);
        // libedit stops on Ctrl-Z and redraws on resuming; the signals that
        // end the program pass through restoreModesAndEnd.
        el_set(editor, EL_SIGNAL, 1);
        // The person's own settings, from $EDITRC or ~/.editrc.
        el_source(editor, nullptr);
        restoreModes();

        struct sigaction ending = {};
        ending.sa_handler = restoreModesAndEnd;
        ending.sa_flags = SA_RESETHAND;
        sigemptyset(&ending.sa_mask);
        for (std::size_t i = 0; i < std::size(endingSignals); ++i) {
            sigaction(endingSignals[i], nullptr, &previous[i]);
            // An ignored signal, as under nohup, stays ignored.
            if (previous[i].sa_handler == SIG_DFL) {
                sigaction(endingSignals[i], &ending, nullptr);
            }
        }
    }

    LineEditor(const LineEditor&) = delete;
    LineEditor& operator=(const LineEditor&) = delete;

    ~LineEditor() {
        el_end(editor);
        history_end(entered);
        restoreModes();
        for (std::size_t i = 0; i < std::size(endingSignals); ++i) {
            sigaction(endingSignals[i], &previous[i], nullptr);
        }
    }

    // Reads the next word into token. When the line already read holds it,
    // the prompt is written as it stands; otherwise the editor shows it, so
    // that its redraws keep it in place. False at the end of input.
    bool readWord(const char* wordPrompt, std::string& token) {
        if (lineHoldsWord()) {
            writeAndFlush(wordPrompt);
        } else {
            prompt = wordPrompt;
            outputMidLine = true;
            if (!readLineWithWord()) {
                return false;
            }
        }
        const std::size_t start = next;
        while (next < line.size() && !ctype.is(std::ctype_base::space, line[next])) {
            ++next;
        }
        token.assign(line, start, next - start);
        return true;
    }
};

#else

// Built without line editing: a terminal is read like any other input.
class LineEditor {
public:
    static std::unique_ptr<LineEditor> open() { return nullptr; }
    bool readWord(const char* /*wordPrompt*/, std::string& /*token*/) { return false; }
};

#endif

#endif
