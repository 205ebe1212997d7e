#ifndef SYMTAB_LISTING_H
#define SYMTAB_LISTING_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "key_reader.h"

// The keys a Tab lists below the line, as readline lists completions:
// sorted byte by byte, running down the columns, as many columns as the
// row holds, each key shown as the line shows it and cut to the row. With
// many keys, whether to list them is asked first; a listing longer than the
// window pauses after each screenful. It writes below the row the line was
// drawn on, and the line is drawn again below it once it is done.
class Listing {
public:
    // From so many keys on, whether to list them is asked first.
    static constexpr std::size_t askFrom = 100;

    Listing(std::vector<std::string_view> keys, bool utf8);

    // A window's columns, and its rows (0: not known, and the listing does
    // not pause).
    struct Window {
        std::size_t columns;
        std::size_t rows;
    };

    // What to write now, from the row the line was drawn on or the one the
    // listing last left the cursor on. Rows are laid out for the width they
    // are written at: where it changes in a pause, the keys still to come
    // are laid out afresh.
    std::string write(Window window);

    // Whether a key is awaited: the answer to the question, or the key that
    // goes on after a pause.
    bool waiting() const { return state == State::asking || state == State::paused; }

    // Whether rows are due, which the next write writes.
    bool rowsDue() const { return state == State::rowsDue; }

    // The listing is over: the line is to be drawn again on the row the
    // cursor stands on, which is blank.
    bool done() const { return state == State::done && pending.empty(); }

    // The key awaited; false for a key that is no answer, which rings the
    // bell and leaves the listing waiting still.
    bool answer(const Key& key);

    // The listing ends where it waits, as a pasted text or a stop ends it.
    void stop();

    // The row that the listing waits on was written over (the program was
    // stopped and continued): its question is written again.
    void askAgain();

private:
    enum class State { asking, rowsDue, paused, done };

    std::vector<std::string_view> keys;
    bool utf8;
    // The window's width at the last write.
    std::size_t columns = 0;
    State state;
    // What the next write begins with, and where in it the question goes,
    // written then for the row's width as it then is.
    std::string pending;
    std::size_t questionAt = std::string::npos;
    State questionFor = State::asking;
    // The layout, once the rows are first written, and the width it is for:
    // each key's columns, the columns a key and the room after it take, the
    // keys a row holds, how many rows there are, and which comes next.
    std::size_t laidOutFor = 0;
    std::size_t cellsLimit = 0;
    std::size_t columnWidth = 0;
    std::size_t perRow = 0;
    std::size_t rowCount = 0;
    std::size_t nextRow = 0;
    bool laidOut = false;
    // How many rows go before the next pause: one after Enter, a
    // screenful (0) after Space.
    std::size_t allowance = 0;

    // The columns a row may show.
    static std::size_t cellsOf(std::size_t columns);

    // What the listing waits on in a state, written on its own row.
    std::string question(State of) const;

    void layOut();

    // The key as the line shows it, in at most cellsLimit columns; returns
    // its columns. out may be null to count them only.
    std::size_t show(std::string_view key, std::string* out) const;

    void writeRow(std::string& out) const;
};

#endif
