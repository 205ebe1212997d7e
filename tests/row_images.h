#ifndef SYMTAB_TESTS_ROW_IMAGES_H
#define SYMTAB_TESTS_ROW_IMAGES_H

#include <cstddef>
#include <string>

#include "row_image.h"

// Rows as drawn, for the tests of what a terminal makes of them: each ASCII
// character one cell and each other character two (the tests use CJK
// only, three bytes each), the cursor in column `cursor`, and the whole row
// counted as written.
inline RowImage rowOf(const std::string& text, std::size_t cursor) {
    RowImage row;
    for (std::size_t pos = 0; pos < text.size();) {
        const bool ascii = static_cast<unsigned char>(text[pos]) < 0x80;
        const std::size_t size = ascii ? 1 : 3;
        row.add(text.substr(pos, size), ascii ? 1 : 2, false);
        pos += size;
    }
    row.cursor = cursor;
    row.wroteTo(row.cells());
    return row;
}

// The same row, where the terminal counts `written` cells as written.
inline RowImage writtenTo(RowImage row, std::size_t written) {
    row.wroteTo(written);
    return row;
}

#endif
