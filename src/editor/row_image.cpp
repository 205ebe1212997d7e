#include "row_image.h"

#include <algorithm>

void RowImage::clear() {
    bytes.clear();
    starts.clear();
    columns.clear();
    filled = 0;
    cursor = 0;
}

void RowImage::add(std::string_view shown, std::size_t cells, bool joins) {
    if (!joins || starts.empty()) {
        starts.push_back(bytes.size());
        columns.push_back(filled);
    }
    bytes += shown;
    filled += cells;
}

std::string_view RowImage::piece(std::size_t index) const {
    const std::size_t end = index + 1 < starts.size() ? starts[index + 1] : bytes.size();
    return std::string_view(bytes).substr(starts[index], end - starts[index]);
}

std::size_t RowImage::columnOf(std::size_t index) const {
    return index < columns.size() ? columns[index] : filled;
}

std::size_t RowImage::pieceAt(std::size_t column) const {
    const auto found = std::lower_bound(columns.begin(), columns.end(), column);
    return found != columns.end() && *found == column
               ? static_cast<std::size_t>(found - columns.begin())
               : pieces();
}

// The row's cells fill the new rows one after another, a wide character
// whole on the next row where it would straddle the edge, and the erased
// tail that still counts as written as blanks. The cursor, which stands
// where a piece starts or at the text's end, lands where its cell does; at
// or beyond all that counts as written, after the last cell.
RowImage::Landing RowImage::reflowedTo(std::size_t width) const {
    const std::size_t edge = std::max<std::size_t>(width, 1);
    const std::size_t extent = std::max(writtenTo, filled);
    Landing cursorAt{0, 0};
    Landing next{0, 0};
    const auto place = [&](std::size_t start, std::size_t cells) {
        if (next.column + cells > edge && next.column > 0) {
            ++next.rowsAbove;
            next.column = 0;
        }
        if (start == cursor) {
            cursorAt = next;
        }
        next.column += cells;
    };
    for (std::size_t index = 0; index < pieces(); ++index) {
        place(columnOf(index), columnOf(index + 1) - columnOf(index));
    }
    for (std::size_t column = filled; column < extent; ++column) {
        place(column, 1);
    }
    if (cursor >= extent) {
        return next;
    }
    cursorAt.rowsBelow = next.rowsAbove - cursorAt.rowsAbove;
    return cursorAt;
}
