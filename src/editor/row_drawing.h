#ifndef SYMTAB_ROW_DRAWING_H
#define SYMTAB_ROW_DRAWING_H

#include <cstddef>
#include <string>
#include <string_view>

#include "row_geometry.h"
#include "row_image.h"

// What a drawing writes, and whether the bell rings with it; and whether it
// left the row the line was drawn on for rows written below it, or began
// the line's drawing anew on a row below them.
struct Drawing {
    std::string bytes;
    bool bell = false;
    bool rowLeft = false;
    bool rowBegins = false;
};

// The line being edited, or the part of it around the cursor that starts
// at `offset` in it, and the cursor's place in that part, in bytes. A part
// must hold the line as far as reachOf(width) bytes on each side of the
// cursor, more than any walk of the row takes, so that the row is the same
// as for the whole line.
// The active region, from regionStart up to regionEnd in the part, shows in
// standout. A suggestion, which is no part of the line, shows in dim after
// it where the cursor stands at its end.
struct EditedLine {
    std::string_view text;
    std::size_t cursor;
    std::size_t offset = 0;
    std::size_t regionStart = 0;
    std::size_t regionEnd = 0;
    std::string_view suggestion = {};
};

// Draws the line being edited on one row of the screen, after a lead (the
// text the row showed before the prompt was answered). A line too long for
// the row scrolls sideways: the cursor's character and text on both sides
// of it stay in sight, and the view jumps by half a row, not a column at a
// time. It never writes into the row's last column, so no terminal wraps
// it, but on a row of one column, where the cursor's character is written
// there and the cursor taken back; and the work is bounded by the row, not
// the line: even characters of no width count against it.
// It keeps what the row shows, and writes only what differs from it: the
// pieces from the first one that differs, an erase only when the row gets
// shorter, and the cheapest move of the cursor it knows to be right.
class RowDrawing {
public:
    explicit RowDrawing(bool _utf8) : utf8(_utf8) {}

    // Whether the terminal has ECMA-48's insert and delete of cells, with
    // which a change in the middle of the row moves the rest sideways in
    // place; without them the rest is written again.
    void shiftCells(bool has) { shiftsCells = has; }

    // A new line on a fresh row: shown from its start again.
    void reset();

    // The row's cells are not known (the screen was resized, or written by
    // another): the next drawing draws it whole.
    void forget() { rowKnown = false; }

    // The row was erased from its first column (the screen was cleared, or
    // a listing ended above it), and the cursor stands there: the next
    // drawing writes just its text.
    void erased();

    // The cursor was put back at the row's start, the row as it was.
    void cursorAtStart() { drawn.cursor = 0; }

    // keepLead: the lead stays in sight even when the line must scroll, as
    // much of it as roomForKeptLead gives. hint: shown in dim at the row's
    // right end, ending where the row's writable columns do, while the lead
    // and the whole line are in sight and leave a blank before it; whole or
    // not at all. A suggestion gives way to it.
    Drawing draw(std::string_view lead, const EditedLine& line, std::size_t width,
                 bool keepLead = false, std::string_view hint = {});

    // What the row shows, as last drawn.
    const RowImage& image() const { return drawn; }

    // Whether the lead and the whole line fit a row `width` columns wide.
    bool fits(std::string_view lead, std::string_view line, std::size_t width) const;

    // The columns a kept lead may take beside the line at `width`: all but
    // what the cursor's character and a little of the line around it need.
    std::size_t roomForKeptLead(const EditedLine& line, std::size_t width) const;

    // How many bytes of the line on each side of the cursor a row `width`
    // wide may read.
    static std::size_t reachOf(std::size_t width);

private:
    bool utf8;
    bool shiftsCells = true;
    // Whether the row shows the line from viewStart (a place in the whole
    // line) on: without the lead, or (when the lead is kept) after it.
    bool scrolled = false;
    std::size_t viewStart = 0;
    // What the row shows, whether that is known, and whether the lead was
    // kept in it.
    RowImage drawn;
    bool rowKnown = false;
    bool leadKept = false;

    struct Row;
    struct Walk;
    std::size_t cursorCells(const EditedLine& line) const;
    bool placedWell(const Row& row, const EditedLine& line, std::size_t column) const;
    bool fitsFromStart(const Row& row, std::string_view lead, const EditedLine& line) const;
    bool fitsWhole(const Row& row, std::string_view lead, std::string_view line) const;
    bool showsWhole(const Row& row, std::string_view lead, const EditedLine& line) const;
    bool fitsFrom(const Row& row, const EditedLine& line, std::size_t from) const;
    std::size_t scrollTo(const Row& row, const EditedLine& edited) const;
    std::string_view keptPart(std::string_view lead, const EditedLine& line,
                              std::size_t width) const;
    // leftSign: `<` before the line's view; rightSign: `>` in the last
    // column written where the line goes on past it.
    void render(const Row& row, std::string_view lead, const EditedLine& edited, std::size_t from,
                RowImage& out, bool leftSign, bool rightSign) const;
    // What a row that shows the whole line shows beside it: the
    // suggestion, and the hint after a gap.
    void renderBeside(const RowGeometry& geometry, const EditedLine& edited, std::string_view hint,
                      RowImage& out) const;
    void renderOneColumn(const EditedLine& edited, RowImage& out) const;
    std::size_t update(std::string& out, const RowImage& next) const;
    std::size_t shift(std::string& out, const RowImage& next, std::size_t same) const;
    static void eraseFrom(std::string& out, std::size_t& column);
    static std::string wholeDrawing(const RowImage& next);
};

#endif
