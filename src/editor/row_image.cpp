/*
 * Keeps a row's text in one string, with parallel lists of each piece's first byte and column, so
 * a piece ends where the next starts.
 */
#include "row_image.h"

#include <algorithm>

// Leaves written() and width as they were.
void RowImage::clear() {
    bytes.clear();
    starts.clear();
    columns.clear();
    attributes.clear();
    filled = 0;
    gapStart = 0;
    gapEnd = 0;
    suggests = false;
    cursor = 0;
}

void RowImage::add(std::string_view shown, std::size_t cells, bool joins, Attribute attribute) {
    // A joining glyph with no piece before it still starts one.
    if (!joins || starts.empty()) {
        starts.push_back(bytes.size());
        columns.push_back(filled);
        attributes.push_back(attribute);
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
    // Columns never decrease, so binary search works: with pieces 2 and 1 cells wide, column 1
    // gives pieces(), 2.
    const auto found = std::lower_bound(columns.begin(), columns.end(), column);
    return found != columns.end() && *found == column
               ? static_cast<std::size_t>(found - columns.begin())
               : pieces();
}
