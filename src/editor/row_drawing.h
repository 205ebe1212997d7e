#ifndef SYMTAB_ROW_DRAWING_H
#define SYMTAB_ROW_DRAWING_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// What a drawing wrote: its bytes, and the column it left the cursor in.
struct Drawing {
    std::string bytes;
    std::size_t cursorColumn = 0;
};

// The line being edited, or the part of it around the cursor that starts
// at `offset` in it, and the cursor's place in that part, in bytes. A part
// must hold the line as far as reachOf(width) bytes on each side of the
// cursor, more than any walk of the row takes, so that the row is the same
// as for the whole line.
struct EditedLine {
    std::string_view text;
    std::size_t cursor;
    std::size_t offset = 0;
};

// What one row of the screen shows from its start: its pieces, each a glyph
// with the marks of no width that follow it (a terminal joins a mark only to
// the character just written), as the screen shows them.
class RowImage {
public:
    void clear();
    void add(std::string_view shown, std::size_t cells, bool joins);

    std::size_t pieces() const { return starts.size(); }
    std::string_view piece(std::size_t index) const;
    std::size_t columnOf(std::size_t index) const;
    // The piece that starts at column, or pieces() at the text's end and
    // wherever no piece starts.
    std::size_t pieceAt(std::size_t column) const;

    const std::string& text() const { return bytes; }
    // The columns the text fills.
    std::size_t cells() const { return filled; }

    std::size_t cursor = 0;

private:
    std::string bytes;
    std::vector<std::size_t> starts;
    std::vector<std::size_t> columns;
    std::size_t filled = 0;
};

// Draws the line being edited on one row of the screen, after a lead (the
// text the row showed before the prompt was answered). A line too long for
// the row scrolls sideways: the cursor's character and text on both sides
// of it stay in sight, and the view jumps by half a row, not a column at a
// time. It never writes into the row's last column, so no terminal wraps
// it, and the work is bounded by the row, not the line: even characters of
// no width count against it.
// It remembers what the row shows, and writes only what differs from it:
// the pieces from the first one that differs, an erase only when the row
// gets shorter, and the cheapest move of the cursor it knows to be right.
class RowDrawing {
public:
    explicit RowDrawing(bool _utf8) : utf8(_utf8) {}

    // A new line: shown from its start again, on a row whose cells are not
    // known.
    void reset();

    // The row's cells are not known (the screen was cleared, resized, or
    // written by another): the next drawing draws it whole.
    void forget() { known = false; }

    // keepLead: the lead stays in sight even when the line must scroll.
    Drawing draw(std::string_view lead, const EditedLine& line, std::size_t width,
                 bool keepLead = false);

    // What a whole drawing of the row as last drawn writes: the same row,
    // and the cursor in the same place, on a row that showed anything.
    Drawing redrawn() const;

    // Whether the lead and the whole line fit a row `width` columns wide.
    bool fits(std::string_view lead, std::string_view line, std::size_t width) const;

    // The columns of a row `width` wide (0: not known).
    static std::size_t columnsOf(std::size_t width);
    // How many bytes of the line on each side of the cursor a row `width`
    // wide may read.
    static std::size_t reachOf(std::size_t width);

private:
    bool utf8;
    // Whether the row shows the line from `first` (a place in the whole
    // line) on: without the lead, or (when the lead is kept) after it.
    bool scrolled = false;
    std::size_t first = 0;
    // What the row shows, when known, and the width it was drawn for.
    RowImage shown;
    bool known = false;
    std::size_t drawnWidth = 0;
    bool leadKept = false;

    struct Row;
    struct Walk;
    std::size_t cursorCells(const EditedLine& line) const;
    bool placedWell(const Row& row, const EditedLine& line, std::size_t column) const;
    bool fitsFromStart(const Row& row, std::string_view lead, const EditedLine& line) const;
    bool fitsWhole(const Row& row, std::string_view lead, std::string_view line) const;
    bool fitsFrom(const Row& row, const EditedLine& line, std::size_t from) const;
    std::size_t scrollTo(const Row& row, const EditedLine& edited) const;
    void render(const Row& row, std::string_view lead, const EditedLine& edited, std::size_t from,
                RowImage& image) const;
    void update(std::string& out, const RowImage& image) const;
    static std::string wholeDrawing(const RowImage& image);
};

#endif
