#ifndef SYMTAB_TERMINAL_H
#define SYMTAB_TERMINAL_H

// The terminal, as far as the rest of the program needs to know of it. Its
// modes, signals and window size stay inside terminal.cpp.

// Which standard streams are terminals, found once at start.
struct TerminalFacts {
    bool input = false;
    bool output = false;
    bool error = false;
    // TERM is set and is not "dumb".
    bool capable = false;

    // Lines are edited when a person types at a terminal that shows them.
    bool editsLines() const { return input && output && capable; }
};

TerminalFacts findTerminalFacts();

// Takes the terminal for the line editor until the run ends: key by key, no
// echo, and the person's own modes back at every way of ending. utf8: whether
// lines are read as UTF-8 in the locale. False when the terminal's modes
// cannot be read, and the input is then read as a stream.
bool startLineEditing(bool utf8);

// The console, its words read through the line editor, whose Tab completes
// the table's keys; once line editing has started. Here, out of the code
// that pipes run.
void runConsoleAtTerminal();

#endif
