#include "row_geometry.h"

#include <algorithm>

#include "glyph.h"

std::size_t RowGeometry::cellsOf(std::string_view text, std::size_t most) const {
    std::size_t cells = 0;
    std::size_t pos = 0;
    for (std::size_t glyphs = 0; pos < text.size() && cells <= most; ++glyphs) {
        if (glyphs == glyphsWithin(most)) {
            return most + 1;
        }
        const Glyph glyph = glyphAt(text, pos, utf8);
        cells += glyph.cells;
        pos += glyph.size;
    }
    return cells;
}

std::size_t RowGeometry::startWithin(std::string_view text, std::size_t cells) const {
    std::size_t taken = 0;
    std::size_t pos = 0;
    for (std::size_t glyphs = 0; pos < text.size() && glyphs < glyphsWithin(cells); ++glyphs) {
        const Glyph glyph = glyphAt(text, pos, utf8);
        if (taken + glyph.cells > cells) {
            break;
        }
        taken += glyph.cells;
        pos += glyph.size;
    }
    return pos;
}

std::size_t RowGeometry::endWithin(std::string_view text, std::size_t cells) const {
    std::size_t taken = 0;
    std::size_t start = text.size();
    for (std::size_t glyphs = 0; start > 0 && glyphs < glyphsWithin(cells); ++glyphs) {
        const std::size_t before = glyphBefore(text, start, utf8);
        const std::size_t more = glyphAt(text, before, utf8).cells;
        if (taken + more > cells) {
            break;
        }
        taken += more;
        start = before;
    }
    return clusterBoundaryFrom(text, start, utf8);
}

// The row's cells fill the new rows one after another, a wide character
// whole on the next row where it would straddle the edge, and the erased
// tail that still counts as written as blanks. The cursor, which stands
// where a piece starts or at the text's end, lands where its cell does; at
// or beyond all that counts as written, after the last cell.
RowGeometry::Landing RowGeometry::reflowed(const RowImage& row) const {
    const std::size_t extent = std::max(row.written(), row.cells());
    Landing cursorAt{0, 0};
    Landing next{0, 0};
    const auto place = [&](std::size_t start, std::size_t cells) {
        if (next.column + cells > cols && next.column > 0) {
            ++next.rowsAbove;
            next.column = 0;
        }
        if (start == row.cursor) {
            cursorAt = next;
        }
        next.column += cells;
    };
    for (std::size_t index = 0; index < row.pieces(); ++index) {
        place(row.columnOf(index), row.columnOf(index + 1) - row.columnOf(index));
    }
    for (std::size_t column = row.cells(); column < extent; ++column) {
        place(column, 1);
    }
    if (row.cursor >= extent) {
        return next;
    }
    cursorAt.rowsBelow = next.rowsAbove - cursorAt.rowsAbove;
    return cursorAt;
}
