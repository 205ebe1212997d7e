#ifndef SYMTAB_TESTS_TERMINAL_EXPECT_H
#define SYMTAB_TESTS_TERMINAL_EXPECT_H

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <string>

#include "terminal_session.h"

// What the tests of the program at a terminal expect, and how long they wait
// for it.

// Long enough for a loaded machine and valgrind, short enough that a key the
// program never reacts to fails the test in tens of seconds instead of
// hanging the suite.
inline const std::chrono::milliseconds kPatience = patience(std::chrono::seconds(30));
// Ending takes longer under valgrind, which checks for leaks first.
inline const std::chrono::milliseconds kPatienceToEnd = patience(std::chrono::seconds(60));

inline constexpr char kLeft[] = "\x1b[D";
inline constexpr char kUp[] = "\x1b[A";
inline constexpr char kDown[] = "\x1b[B";
inline constexpr char kBackspace[] = "\x7f";

// A terminal turns each newline the program writes into a carriage return
// and a newline.
inline std::string onTerminal(std::string text) {
    for (std::size_t at = 0; (at = text.find('\n', at)) != std::string::npos; at += 2) {
        text.replace(at, 1, "\r\n");
    }
    return text;
}

inline testing::AssertionResult shows(TerminalSession& session, const std::string& text) {
    if (session.waitFor(text, kPatience)) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "waited for " << testing::PrintToString(text) << " among the bytes written"
           << "\nthe screen shows\n"
           << session.screen().dump();
}

// What the row shows once the program has drawn it, and where the cursor is.
inline testing::AssertionResult rowShows(TerminalSession& session, const std::string& text,
                                         std::size_t cursor) {
    session.waitForScreen(
        [&](const Screen& screen) {
            return screen.row(screen.cursorRow()) == text && screen.cursorColumn() == cursor;
        },
        kPatience);
    const TerminalSession::Row row = session.row();
    if (row.text == text && row.cursor == cursor) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "the row shows " << testing::PrintToString(row.text) << " with the cursor at "
           << row.cursor << ", not " << testing::PrintToString(text) << " at " << cursor
           << "; the screen shows\n"
           << session.screen().dump();
}

// A row that shows `hint` at its right end, in a window `columns` wide: the
// hint ends a column before the window's last.
inline std::string withHint(std::string row, const std::string& hint, std::size_t columns = 80) {
    row.resize(columns - 1 - hint.size(), ' ');
    return row + hint;
}

// Types keys once the line editor reads the terminal key by key, which it
// does from before its first prompt to the end of the run.
inline testing::AssertionResult typed(TerminalSession& session, const std::string& keys) {
    if (!session.waitForLineEditing(kPatience)) {
        return testing::AssertionFailure() << "the line editor never read the terminal";
    }
    session.type(keys);
    return testing::AssertionSuccess();
}

// Whether the program last set the terminal's bracketed paste mode on or
// off, among all it wrote; waits for the setting to come.
inline testing::AssertionResult pastesBracketed(TerminalSession& session, bool on) {
    const auto last = [&session] {
        const std::string& written = session.written();
        const std::size_t at = written.rfind("\x1b[?2004");
        return at == std::string::npos || at + 7 >= written.size() ? '-' : written[at + 7];
    };
    const char wanted = on ? 'h' : 'l';
    session.waitForScreen([&](const Screen&) { return last() == wanted; }, kPatience);
    if (last() == wanted) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "the last bracketed paste mode written is " << last() << ", not " << wanted;
}

#endif
