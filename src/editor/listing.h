#ifndef SYMTAB_LISTING_H
#define SYMTAB_LISTING_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "key_reader.h"
#include "row_geometry.h"
#include "window_size.h"

// The keys a Tab lists below the line, as readline lists completions:
// sorted byte by byte, running down the columns, as many columns as the
// row holds, each key shown as the line shows it. A key wider than the row
// is shown whole over as many rows as it takes, each ended by the listing
// itself short of the row's last column, as the question and the pause are.
// With many keys, whether to list them is asked first; a listing longer
// than the window pauses after each screenful of rows, and only a key
// taller than a screenful is cut, with > in the last cell it writes. It
// writes below the row the line was drawn on, and the line is drawn again
// below it once it is done.
class Listing {
public:
    // From so many keys on, whether to list them is asked first.
    static constexpr std::size_t askFrom = 100;

    // keys: each starts with the same `shared` bytes. They are sorted only
    // when they are to be shown.
    Listing(std::vector<std::string_view> keys, std::size_t shared, bool utf8);

    // What to write now, for a window so large (rows 0: not known, and the
    // listing does not pause), from the row the line was drawn on or the one the
    // listing last left the cursor on. Rows are laid out for the width they
    // are written at: where it changes in a pause, the keys still to come
    // are laid out afresh.
    std::string write(WindowSize window);

    // Whether a key is awaited: the answer to the question, or the key that
    // goes on after a pause.
    bool waiting() const { return state == State::asking || state == State::paused; }

    // The listing is over: the line is to be drawn again on the row the
    // cursor stands on, which is blank.
    bool done() const { return state == State::done && pending.empty(); }

    // The key awaited; false for a key that is no answer, which rings the
    // bell and leaves the listing waiting still.
    bool answer(const Key& key);

    // The listing ends where it waits, as a pasted text or a stop ends it.
    void stop();

    // The column after the question or the pause it waits at.
    std::size_t column() const { return questionEnd; }

    // The row that the listing waits on was written over (the program was
    // stopped and continued): its question is written again.
    void askAgain();

private:
    enum class State { asking, rowsDue, paused, done };

    std::vector<std::string_view> keys;
    std::size_t shared;
    bool utf8;
    // The rows as wide as the window at the last write.
    RowGeometry geometry;
    State state;
    // What the next write begins with, and where in it the question goes,
    // written then for the row's width as it then is.
    std::string pending;
    std::size_t questionAt = std::string::npos;
    State questionFor = State::asking;
    // The rows the question or the pause was last written on, and the
    // cells of its last.
    std::size_t questionHeight = 1;
    std::size_t questionEnd = 0;
    // The layout, once the rows are first written, and the width it is for:
    // the columns a key and the room after it take, the keys a row holds,
    // how many rows there are, and which comes next.
    std::size_t laidOutFor = 0;
    std::size_t columnWidth = 0;
    std::size_t perRow = 0;
    std::size_t rowCount = 0;
    std::size_t nextRow = 0;
    bool laidOut = false;
    // Whether the next screenful is one row of the listing, after Enter,
    // or a screenful of rows, after Space.
    bool oneMore = false;

    // What the listing waits on in a state, written from its own row on,
    // wrapped as a key is; its rows are remembered for its erasing.
    std::string question(State of);

    // Where the pause was: its rows erased, for what comes next.
    void erasePause();

    void layOut();

    // The key as the line shows it over rows of the columns a row may write,
    // at most `most` of them, each row but the last ended; cut with > in
    // the last cell where it needs more. Returns the rows it takes; out may
    // be null to count them only.
    std::size_t show(std::string_view key, std::size_t most, std::string* out) const;

    // The rows the listing's next row takes, and that row written.
    std::size_t heightOfRow(std::size_t most) const;
    void writeRow(std::string& out, std::size_t most) const;
};

#endif
