#ifndef SYMTAB_CURSOR_REPORT_H
#define SYMTAB_CURSOR_REPORT_H

#include <cstddef>

// The terminal's answer to where the cursor is, ESC [ row ; column R, read a
// byte at a time: the one grammar of it, for the keys and for what an
// ending reads off. Each number is 1 to digitLimit digits; nothing else is a
// report, whatever a terminal could mean by it. It holds no bytes and
// allocates nothing, so that it serves in a signal handler.
class CursorReport {
public:
    // What the bytes taken so far are: the start of a report, a whole one,
    // or none (and the byte that showed it is not part of one).
    enum class Progress { partial, whole, none };

    // A window's size takes at most five digits.
    static constexpr std::size_t digitLimit = 5;
    // The most bytes a report takes.
    static constexpr std::size_t longest = 2 + digitLimit + 1 + digitLimit + 1;

    // Takes the next byte, the first of them an ESC. After a whole report or
    // none, it starts afresh with the next byte.
    Progress feed(unsigned char byte);

    // Takes the next byte of anything the terminal sends; whether it ends a
    // report. An ESC that breaks one begins the next.
    bool ends(unsigned char byte);

    unsigned row() const { return rowNumber; }
    unsigned column() const { return columnNumber; }

private:
    enum class Part { escape, bracket, row, column };

    Part part = Part::escape;
    std::size_t digits = 0;
    unsigned rowNumber = 0;
    unsigned columnNumber = 0;

    Progress restart(Progress progress);
};

#endif
