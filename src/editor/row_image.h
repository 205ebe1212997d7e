#ifndef SYMTAB_ROW_IMAGE_H
#define SYMTAB_ROW_IMAGE_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "attribute.h"

// What one row of the screen shows from its start, as it was drawn: its
// pieces, each a glyph with the combining characters that follow it (a
// terminal joins one only to the character just written), as the screen
// shows them, and how each is shown; the cursor's column; and how far the
// terminal counts the row as written.
class RowImage {
public:
    void clear();
    // A piece that joins the one before takes its attribute.
    void add(std::string_view shown, std::size_t cells, bool joins,
             Attribute attribute = Attribute::plain);

    std::size_t pieces() const { return starts.size(); }
    std::string_view piece(std::size_t index) const;
    Attribute attributeOf(std::size_t index) const { return attributes[index]; }
    // Whether piece `index` shows as piece `otherIndex` of other does.
    bool sameAs(std::size_t index, const RowImage& other, std::size_t otherIndex) const {
        return attributes[index] == other.attributes[otherIndex] &&
               piece(index) == other.piece(otherIndex);
    }
    std::size_t columnOf(std::size_t index) const;
    // The piece that starts at column, or pieces() at the text's end and
    // wherever no piece starts.
    std::size_t pieceAt(std::size_t column) const;

    const std::string& text() const { return bytes; }
    // The columns the text fills.
    std::size_t cells() const { return filled; }

    // The blanks that stand between the line and what the row shows at its
    // right end (a hint), from piece gapStart up to gapEnd: a whole drawing
    // moves over them rather than writing them. None where the two are
    // equal.
    std::size_t gapStart = 0;
    std::size_t gapEnd = 0;
    // Whether the row shows a suggestion after the line.
    bool suggests = false;

    // A terminal that reflows counts a row as written as far as anything
    // was written on it since it was last erased from its first column, an
    // erased tail included.
    std::size_t written() const { return writtenTo; }
    void wroteTo(std::size_t column) { writtenTo = column; }

    // The cursor's column, and the columns of the row it was drawn for.
    std::size_t cursor = 0;
    std::size_t width = 0;

private:
    std::string bytes;
    std::vector<std::size_t> starts;
    std::vector<std::size_t> columns;
    std::vector<Attribute> attributes;
    std::size_t filled = 0;
    std::size_t writtenTo = 0;
};

#endif
