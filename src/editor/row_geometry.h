#ifndef SYMTAB_ROW_GEOMETRY_H
#define SYMTAB_ROW_GEOMETRY_H

#include <cstddef>
#include <string_view>

#include "row_image.h"

// The rows the editor writes in a window so many columns wide, and the one
// place each rule of their geometry is written: how many columns a row has,
// which of them may be written, how many columns text takes on it and how
// much of a text so many columns hold, and where a terminal puts a drawn
// row's cursor when the window's width changes. The line's drawing, the
// listing and its question, the search's lead, the interrupt's echo and the
// handling of a resize all ask it.
class RowGeometry {
public:
    // Where the cursor of a drawn row stands once the window is this wide,
    // on a terminal that reflows long rows when it narrows, as tmux does:
    // the rows of the reflowed drawing above the cursor's and below it, and
    // its column, which is the width when it waits to wrap after a row
    // filled to the edge.
    struct Landing {
        std::size_t rowsAbove;
        std::size_t column;
        std::size_t rowsBelow = 0;
    };

    // width: the window's columns; 0 where the terminal does not tell,
    // which is taken as 80.
    explicit RowGeometry(std::size_t width, bool utf8 = true)
        : cols(width == 0       ? 80
               : width < widest ? width
                                : widest),
          utf8(utf8) {}

    std::size_t columns() const { return cols; }

    // The columns that text may take from the row's start: all but the
    // last, which nothing writes, so that no terminal wraps a row. A row of
    // one column has only that one, and its writer takes the cursor back
    // or ends the row itself once it is written.
    std::size_t writable() const { return cols > 1 ? cols - 1 : 1; }

    // The columns that may be written from `column` on.
    std::size_t roomAfter(std::size_t column) const {
        return column < writable() ? writable() - column : 0;
    }

    // The columns of text as the row shows it, counted no further than
    // past `most`: any count above it says that text is wider.
    std::size_t cellsOf(std::string_view text, std::size_t most) const;

    // How many bytes from text's start `cells` columns show: whole glyphs,
    // no more of them than so many columns may show.
    std::size_t startWithin(std::string_view text, std::size_t cells) const;

    // Where the end of text that `cells` columns show begins: the start of
    // a cluster, no more glyphs back than so many columns may show.
    std::size_t endWithin(std::string_view text, std::size_t cells) const;

    // Where the cursor of `row`, drawn for another width, stands now on a
    // terminal that reflows (tmux, most emulators), and its column on one
    // that cuts each row to the new width (xterm, the Linux console).
    Landing reflowed(const RowImage& row) const;
    std::size_t cutColumn(const RowImage& row) const {
        return row.cursor < cols - 1 ? row.cursor : cols - 1;
    }

private:
    static constexpr std::size_t widest = 65535;
    std::size_t cols;
    bool utf8;
};

#endif
