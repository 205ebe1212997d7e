#ifndef SYMTAB_ROW_DRAWING_H
#define SYMTAB_ROW_DRAWING_H

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "glyph.h"

// What a drawing wrote: its bytes, and the column it left the cursor in.
struct Drawing {
    std::string bytes;
    std::size_t cursorColumn = 0;
};

// The line being edited and the cursor's place in it, in bytes.
struct EditedLine {
    std::string_view text;
    std::size_t cursor;
};

// Draws the line being edited on one row of the screen, after a lead (the
// text the row showed before the prompt was answered). A line too long for
// the row scrolls sideways: the cursor's character and text on both sides
// of it stay in sight, and the view jumps by half a row, not a column at a
// time. It uses only carriage return, erase to the end of the row and
// cursor-forward, and never writes into the row's last column, so no
// terminal wraps it. The work is bounded by the row, not the line: even
// characters of no width count against it.
class RowDrawing {
public:
    explicit RowDrawing(bool utf8) : utf8(utf8) {}

    // A new line: shown from its start again.
    void reset() {
        scrolled = false;
        first = 0;
    }

    Drawing draw(std::string_view lead, const EditedLine& line, std::size_t width) {
        const Row row(width);
        // The view stays put while the cursor is placed well in it.
        if (!scrolled || !fitsFrom(row, line, first)) {
            scrolled = !fitsFromStart(row, lead, line);
            if (scrolled) {
                scrollTo(row, line);
            }
        }
        if (scrolled && first == 0 && fitsFromStart(row, lead, line)) {
            scrolled = false;
        }
        return render(row, scrolled ? std::string_view() : lead, line, scrolled ? first : 0);
    }

private:
    struct Row {
        std::size_t columns;
        // Columns that may be written: all but the last.
        std::size_t usable;
        // Steps a walk may take, whatever their widths.
        std::size_t glyphLimit;
        // Text to keep in sight beyond the cursor on each side.
        std::size_t margin;

        explicit Row(std::size_t width)
            : columns(width == 0 ? 80 : std::min<std::size_t>(width, 65535)),
              usable(columns - 1),
              glyphLimit(2 * columns + 8),
              margin(usable / 4) {}
    };

    bool utf8;
    // Whether the row shows the line from `first` on, without the lead.
    bool scrolled = false;
    std::size_t first = 0;

    // The cells of the character under the cursor; at the end, the cursor's
    // own cell.
    std::size_t cursorCells(const EditedLine& line) const {
        return line.cursor < line.text.size()
                   ? std::max<std::size_t>(glyphAt(line.text, line.cursor, utf8).cells, 1)
                   : 1;
    }

    // Cells counted along the row, no further than the row allows.
    struct Walk {
        const Row& row;
        bool utf8;
        std::size_t cells = 0;
        std::size_t glyphs = 0;

        // Adds the cells of part, which starts and ends between glyphs; false
        // once they pass the usable columns or the walk passes its bound.
        bool add(std::string_view part) {
            for (std::size_t pos = 0; pos < part.size(); ++glyphs) {
                if (glyphs == row.glyphLimit) {
                    return false;
                }
                const Glyph glyph = glyphAt(part, pos, utf8);
                cells += glyph.cells;
                if (cells > row.usable) {
                    return false;
                }
                pos += glyph.size;
            }
            return true;
        }
    };

    // Whether a cursor at `column` is placed well: its character fits, and
    // when the line goes on past the row, some of what follows shows too.
    bool placedWell(const Row& row, const EditedLine& line, std::size_t column) const {
        const std::size_t end = column + cursorCells(line);
        if (end > row.usable) {
            return false;
        }
        Walk rest{row, utf8, end};
        const std::size_t after = line.cursor < line.text.size()
                                      ? line.cursor + glyphAt(line.text, line.cursor, utf8).size
                                      : line.text.size();
        return rest.add(line.text.substr(after)) || end + row.margin <= row.usable;
    }

    bool fitsFromStart(const Row& row, std::string_view lead, const EditedLine& line) const {
        Walk walk{row, utf8};
        return walk.add(lead) && walk.add(line.text.substr(0, line.cursor)) &&
               placedWell(row, line, walk.cells);
    }

    bool fitsFrom(const Row& row, const EditedLine& line, std::size_t from) const {
        if (from > line.cursor || !isClusterBoundary(line.text, from, utf8)) {
            return false;
        }
        Walk walk{row, utf8};
        return walk.add(line.text.substr(from, line.cursor - from)) &&
               (from == 0 || walk.cells >= row.margin) && placedWell(row, line, walk.cells);
    }

    // Puts the cursor in the middle of the row: the row starts half a row
    // before it, at the start of a step, never inside a wide character.
    void scrollTo(const Row& row, const EditedLine& edited) {
        scrolled = true;
        const std::string_view line = edited.text;
        const std::size_t target = row.usable / 2;
        const std::size_t room = row.usable - std::min(row.usable, cursorCells(edited));
        std::size_t cells = 0;
        std::size_t pos = edited.cursor;
        first = edited.cursor;
        for (std::size_t steps = 0; pos > 0 && cells < target && steps < row.glyphLimit; ++steps) {
            const std::size_t before = glyphBefore(line, pos, utf8);
            const Glyph glyph = glyphAt(line, before, utf8);
            if (cells + glyph.cells > room) {
                break;
            }
            cells += glyph.cells;
            pos = before;
            if (!glyph.isMark() || pos == 0) {
                first = pos;
            }
        }
    }

    Drawing render(const Row& row, std::string_view lead, const EditedLine& edited,
                   std::size_t from) const {
        const std::string_view line = edited.text;
        const std::size_t point = edited.cursor;
        Drawing drawing;
        std::string& out = drawing.bytes;
        out = "\r";
        std::size_t column = 0;
        std::size_t glyphs = 0;
        bool cursorSeen = false;
        // Shows the glyphs of part from `pos` on, as many as fit.
        const auto show = [&](std::string_view part, std::size_t pos, bool isLine) {
            for (; pos < part.size(); ++glyphs) {
                if (isLine && pos == point) {
                    drawing.cursorColumn = column;
                    cursorSeen = true;
                }
                const Glyph glyph = glyphAt(part, pos, utf8);
                if (column + glyph.cells > row.usable || glyphs == row.glyphLimit) {
                    return false;
                }
                appendShown(out, part, pos, glyph);
                column += glyph.cells;
                pos += glyph.size;
            }
            return true;
        };
        if (show(lead, 0, false)) {
            show(line, from, true);
        }
        if (!cursorSeen) {
            drawing.cursorColumn = column;
        }
        out += "\x1b[K\r";
        if (drawing.cursorColumn > 0) {
            out += "\x1b[" + std::to_string(drawing.cursorColumn) + "C";
        }
        return drawing;
    }
};

#endif
