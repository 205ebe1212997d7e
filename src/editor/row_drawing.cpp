#include "row_drawing.h"

#include <algorithm>

#include "glyph.h"
#include "row_geometry.h"
#include "sequences.h"

namespace {

// A move of the cursor along the row, from column `from` to column `to`.
struct Move {
    std::size_t from;
    std::size_t to;
};

// The pieces of the row that a move passes over, written again to make it;
// empty when they are not known to make just that move, or cost more than
// `within` bytes.
std::string rewritten(const RowImage& row, Move move, std::size_t within) {
    std::string out;
    // The pieces from one that starts at move.from follow one another, so
    // each starts where the one before ends.
    std::size_t index = row.pieceAt(move.from);
    for (std::size_t column = move.from; column < move.to; ++index) {
        if (index >= row.pieces()) {
            return {};
        }
        const std::size_t next = row.columnOf(index + 1);
        const std::string_view piece = row.piece(index);
        // A piece of no width would join whatever was written before it, and
        // one shown otherwise than plain would need its attribute turned on.
        if (next == column || out.size() + piece.size() > within ||
            row.attributeOf(index) != Attribute::plain) {
            return {};
        }
        out += piece;
        column = next;
    }
    return out;
}

// The fewest bytes that move the cursor from column `from` to column `to`
// of the row as it stands: a backspace a column, a move by a count, a
// carriage return and a move forward, or the row's own pieces written again.
void moveCursor(std::string& out, const RowImage& row, Move move) {
    const auto [from, to] = move;
    if (from == to) {
        return;
    }
    std::string best(ecma48::carriageReturn);
    if (to > 0) {
        best += ecma48::cursorForward(to);
    }
    const auto consider = [&best](std::string candidate) {
        if (!candidate.empty() && candidate.size() < best.size()) {
            best = std::move(candidate);
        }
    };
    if (to < from) {
        if (from - to < best.size()) {
            std::string back;
            for (std::size_t column = to; column < from; ++column) {
                back += ecma48::backspace;
            }
            consider(back);
        }
        consider(ecma48::cursorBack(from - to));
    } else {
        consider(ecma48::cursorForward(to - from));
        consider(rewritten(row, move, best.size()));
    }
    if (to > 0 && best.size() > 1) {
        const std::string fromStart = rewritten(row, {0, to}, best.size() - 2);
        if (!fromStart.empty()) {
            consider(std::string(ecma48::carriageReturn) + fromStart);
        }
    }
    out += best;
}

// Whether piece `index` of row is a plain blank, which a move can pass
// over where the terminal's row is blank already.
bool isBlank(const RowImage& row, std::size_t index) {
    return row.attributeOf(index) == Attribute::plain && row.piece(index) == " ";
}

// The column from which the terminal's row is blank already.
struct BlankFrom {
    std::size_t column;
};

// The pieces of `row` from index `from` up to `to`, written from the cursor
// at column `at`: the move to where they start, then the pieces, each in its
// attribute, and all attributes off again after them. Blanks from `blank`
// on are moved over where that costs less. Returns the column the cursor is
// left in.
std::size_t writePieces(std::string& out, const RowImage& row, std::size_t at, std::size_t from,
                        std::size_t to, BlankFrom blank = {std::string_view::npos}) {
    moveCursor(out, row, {at, row.columnOf(from)});
    Attribute shown = Attribute::plain;
    for (std::size_t index = from; index < to;) {
        if (row.columnOf(index) >= blank.column && isBlank(row, index)) {
            std::size_t end = index;
            while (end < to && isBlank(row, end)) {
                ++end;
            }
            const std::size_t blanks = row.columnOf(end) - row.columnOf(index);
            const std::string over = ecma48::cursorForward(blanks);
            if (end < to && over.size() < blanks) {
                out += over;
                index = end;
                continue;
            }
        }
        if (row.attributeOf(index) != shown) {
            out += ecma48::graphicRendition({shown, row.attributeOf(index)});
            shown = row.attributeOf(index);
        }
        out += row.piece(index);
        ++index;
    }
    if (shown != Attribute::plain) {
        out += ecma48::attributesOff;
    }
    return row.columnOf(to);
}

// What stands for a character that a row of one column cannot show as it
// is: the first column of its visible form, or for a wide one, this.
constexpr char kStandIn = '?';

// How many pieces put in or taken out at one place a drawing looks for
// before it writes the rest of the row again: a few keys' worth.
constexpr std::size_t kShiftSearch = 8;

}  // namespace

struct RowDrawing::Row {
    // Columns that the line may take: those the row may write but what is
    // reserved (a kept lead, the signs).
    std::size_t usable;
    // Glyphs a walk may take on each side of the cursor.
    std::size_t sideLimit;
    // Text to keep in sight beyond the cursor on each side.
    std::size_t margin;

    Row(const RowGeometry& geometry, std::size_t reserved)
        : usable(geometry.writable() - reserved),
          sideLimit(glyphsWithin(geometry.columns())),
          margin(usable / 4) {}
};

// Cells counted along the row, no further than the row allows: the line's
// glyphs within the row's bound on one side of the cursor, a lead's as far
// as it goes.
struct RowDrawing::Walk {
    const Row& row;
    bool utf8;
    std::size_t cells = 0;
    std::size_t glyphs = 0;

    // Adds the cells of part, which starts and ends between glyphs; false
    // once they pass the usable columns or the walk passes its bound.
    bool add(std::string_view part, bool counted = true) {
        for (std::size_t pos = 0; pos < part.size(); glyphs += counted ? 1 : 0) {
            if (glyphs == row.sideLimit) {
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
    bool addLead(std::string_view lead) { return add(lead, false); }
};

std::size_t RowDrawing::reachOf(std::size_t width) {
    // Every glyph a walk takes is at most four bytes, and a cluster's start
    // is told by looking at most a cluster back.
    return 4 * (Row(RowGeometry(width), 0).sideLimit + combiningInACluster + 2);
}

void RowDrawing::reset() {
    scrolled = false;
    viewStart = 0;
    rowKnown = false;
    drawn = RowImage();
}

// A blank row with the cursor at its start, which the next drawing only
// writes its text on (unless the width changed meanwhile).
void RowDrawing::erased() {
    rowKnown = true;
    drawn.clear();
    drawn.wroteTo(0);
}

// The cells of the character under the cursor; at the end, the cursor's own
// cell.
std::size_t RowDrawing::cursorCells(const EditedLine& line) const {
    return line.cursor < line.text.size()
               ? std::max<std::size_t>(glyphAt(line.text, line.cursor, utf8).cells, 1)
               : 1;
}

// Whether a cursor at `column` is placed well: its character fits, and when
// the line goes on past the row, some of what follows shows too.
bool RowDrawing::placedWell(const Row& row, const EditedLine& line, std::size_t column) const {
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

bool RowDrawing::fitsFromStart(const Row& row, std::string_view lead,
                               const EditedLine& line) const {
    Walk walk{row, utf8};
    return walk.addLead(lead) && walk.add(line.text.substr(0, line.cursor)) &&
           placedWell(row, line, walk.cells);
}

// Whether the lead and the whole line fit, with a cell to spare for a
// cursor at the end.
bool RowDrawing::fitsWhole(const Row& row, std::string_view lead, std::string_view line) const {
    Walk walk{row, utf8};
    return walk.addLead(lead) && walk.add(line) && walk.cells < row.usable;
}

// Whether the row shows the lead and all of the line, the cursor placed
// well: then nothing is hidden.
bool RowDrawing::showsWhole(const Row& row, std::string_view lead, const EditedLine& line) const {
    Walk walk{row, utf8};
    return line.offset == 0 && walk.addLead(lead) && walk.add(line.text) &&
           fitsFromStart(row, lead, line);
}

bool RowDrawing::fitsFrom(const Row& row, const EditedLine& line, std::size_t from) const {
    if (from > line.cursor || !isClusterBoundary(line.text, from, utf8)) {
        return false;
    }
    Walk walk{row, utf8};
    return walk.add(line.text.substr(from, line.cursor - from)) &&
           (from == 0 || walk.cells >= row.margin) && placedWell(row, line, walk.cells);
}

// Where a row that puts the cursor in its middle starts: half a row before
// it, at the start of a cluster, never inside a wide character, and no more
// glyphs back than a walk may take, so that the cursor's own is shown.
std::size_t RowDrawing::scrollTo(const Row& row, const EditedLine& edited) const {
    const std::string_view line = edited.text;
    const std::size_t target = row.usable / 2;
    const std::size_t room = row.usable - std::min(row.usable, cursorCells(edited));
    std::size_t cells = 0;
    std::size_t pos = edited.cursor;
    std::size_t start = edited.cursor;
    for (std::size_t glyphs = 0; pos > 0 && cells < target && glyphs < row.sideLimit; ++glyphs) {
        const std::size_t before = glyphBefore(line, pos, utf8);
        const Glyph glyph = glyphAt(line, before, utf8);
        if (cells + glyph.cells > room) {
            break;
        }
        cells += glyph.cells;
        pos = before;
        if (isClusterBoundary(line, pos, utf8)) {
            start = pos;
        }
    }
    return start;
}

bool RowDrawing::fits(std::string_view lead, std::string_view line, std::size_t width) const {
    return fitsWhole(Row(RowGeometry(width), 0), lead, line);
}

std::size_t RowDrawing::roomForKeptLead(const EditedLine& line, std::size_t width) const {
    const std::size_t usable = Row(RowGeometry(width), 0).usable;
    const std::size_t forLine = std::max(cursorCells(line), std::min<std::size_t>(6, usable / 3));
    return usable - std::min(usable, forLine);
}

// As much of a kept lead as its room holds, cut between glyphs.
std::string_view RowDrawing::keptPart(std::string_view lead, const EditedLine& line,
                                      std::size_t width) const {
    return lead.substr(0, RowGeometry(width, utf8).startWithin(lead, roomForKeptLead(line, width)));
}

Drawing RowDrawing::draw(std::string_view lead, const EditedLine& line, std::size_t width,
                         bool keepLead, std::string_view hint) {
    const RowGeometry geometry(width, utf8);
    const std::size_t columns = geometry.columns();
    const Row whole(geometry, 0);
    const std::string_view kept = keepLead ? keptPart(lead, line, width) : std::string_view();
    // A new width, or a lead kept or not, chooses the view afresh.
    if (columns != drawn.width || keepLead != leadKept) {
        scrolled = false;
        viewStart = 0;
        rowKnown = false;
        leadKept = keepLead;
        // Cut or reflowed, no row holds more than the window's width.
        drawn.wroteTo(std::min(drawn.written(), columns));
    }
    Walk keptWalk{whole, utf8};
    keptWalk.addLead(kept);
    const Row row(geometry, keptWalk.cells);
    const std::string_view scrollingLead = keepLead ? std::string_view() : lead;
    // A line that does not fit shows where text is hidden, as readline's
    // horizontal scrolling does: `<` in the first column after the kept
    // lead, `>` in the last one the row writes, each where text is hidden
    // on its side. Their columns are kept from the line's view, so that the
    // cursor never stands on one; where the row has no room for both beside
    // the cursor's character and one more, they give way.
    const bool signs =
        row.usable >= 2 + cursorCells(line) + 1 && !showsWhole(row, scrollingLead, line);
    const Row fromStart(geometry, keptWalk.cells + (signs ? 1 : 0));
    const Row scrolledRow(geometry, keptWalk.cells + (signs ? 2 : 0));
    // The view stays put while the cursor is placed well in it. Its start
    // in the part of the line given, if the part holds it.
    std::size_t from = viewStart >= line.offset && viewStart - line.offset <= line.text.size()
                           ? viewStart - line.offset
                           : std::string_view::npos;
    if (!scrolled || !fitsFrom(scrolledRow, line, from)) {
        scrolled = !fitsFromStart(fromStart, scrollingLead, line);
        if (scrolled) {
            from = scrollTo(scrolledRow, line);
        }
    }
    if (scrolled && (line.offset + from == 0 || fitsWhole(row, scrollingLead, line.text)) &&
        fitsFromStart(fromStart, scrollingLead, line)) {
        scrolled = false;
    }
    if (!scrolled) {
        from = 0;
    }
    viewStart = line.offset + from;
    std::string_view shownLead = scrolled ? std::string_view() : lead;
    if (keepLead) {
        shownLead = kept;
    }
    RowImage next;
    if (columns == 1) {
        renderOneColumn(line, next);
    } else {
        render(whole, shownLead, line, from, next, signs && scrolled, signs);
        if (!keepLead && showsWhole(row, scrollingLead, line)) {
            renderBeside(geometry, line, hint, next);
        }
    }
    next.width = columns;

    Drawing drawing;
    // How far the drawing put anything on the row: a shift moves the tail
    // further than the new text reaches before it is erased.
    std::size_t reached = next.cells();
    if (rowKnown) {
        reached = std::max(reached, update(drawing.bytes, next));
    } else {
        drawing.bytes = wholeDrawing(next);
    }
    // A blank written where the row shows nothing counts as written too.
    next.wroteTo(std::max({drawn.written(), reached, std::size_t{1}}));
    drawn = std::move(next);
    rowKnown = true;
    return drawing;
}

// The bytes that take the row from what it shows to next: the pieces from
// the first that differs written again, or, where the rest of the row only
// moved sideways and that costs less, moved by the terminal itself; returns
// how far the row then held anything before it was erased.
std::size_t RowDrawing::update(std::string& out, const RowImage& next) const {
    const std::size_t common = std::min(drawn.pieces(), next.pieces());
    std::size_t same = 0;
    while (same < common && drawn.sameAs(same, next, same)) {
        ++same;
    }
    std::string rewritten;
    std::size_t column = drawn.cursor;
    if (same < next.pieces() || next.cells() < drawn.cells()) {
        // The pieces before `same` are the same on both rows.
        column =
            writePieces(rewritten, next, column, same, next.pieces(), BlankFrom{drawn.cells()});
        if (next.cells() < drawn.cells()) {
            eraseFrom(rewritten, column);
        }
    }
    moveCursor(rewritten, next, {column, next.cursor});
    if (next.cells() == drawn.cells() && same < next.pieces()) {
        // Where the row keeps its width, the pieces at its end that stay
        // are not written again: only those between, as when two words
        // change places.
        const std::size_t most = common - same;
        std::size_t tail = 0;
        while (tail < most &&
               drawn.sameAs(drawn.pieces() - 1 - tail, next, next.pieces() - 1 - tail)) {
            ++tail;
        }
        // What lies between must take cells: a combining character written alone, with no
        // character just before it, stands in whatever cell it lands on.
        if (tail > 0 && next.columnOf(next.pieces() - tail) > next.columnOf(same)) {
            std::string between;
            const std::size_t end =
                writePieces(between, next, drawn.cursor, same, next.pieces() - tail);
            moveCursor(between, next, {end, next.cursor});
            if (between.size() < rewritten.size()) {
                rewritten = std::move(between);
            }
        }
    }
    std::string shifted;
    const std::size_t reached = shiftsCells ? shift(shifted, next, same) : 0;
    if (reached != 0 && shifted.size() < rewritten.size()) {
        out += shifted;
        return reached;
    }
    out += rewritten;
    return 0;
}

// Where next is the row with pieces put in at `same`, or taken out there,
// and the rest as it was: the terminal's insert or delete of cells moves
// the rest, and only what is new is written. Returns how far the row held
// anything before the erase at its end, or 0 where no shift serves.
std::size_t RowDrawing::shift(std::string& out, const RowImage& next, std::size_t same) const {
    const std::size_t imageRest = drawn.pieces() - same;
    // The pieces put in (positive) or taken out (negative) at `same`, and
    // how many pieces then stay the same, moved.
    std::size_t count = 0;
    std::size_t moved = 0;
    bool inserted = false;
    // How many pieces of `shorter` from `same` on stand in `longer` `by`
    // pieces further on, to where either ends; 0 where one differs.
    const auto matching = [&](const RowImage& longer, const RowImage& shorter, std::size_t by) {
        const std::size_t longerRest = longer.pieces() - same;
        const std::size_t rest =
            by <= longerRest ? std::min(longerRest - by, shorter.pieces() - same) : 0;
        for (std::size_t i = 0; i < rest; ++i) {
            if (!longer.sameAs(same + by + i, shorter, same + i)) {
                return std::size_t{0};
            }
        }
        return rest;
    };
    for (std::size_t by = 1; by <= kShiftSearch && count == 0; ++by) {
        if (const std::size_t afterInsert = matching(next, drawn, by); afterInsert > 0) {
            count = by;
            moved = afterInsert;
            inserted = true;
        } else if (const std::size_t afterDelete = matching(drawn, next, by); afterDelete > 0) {
            count = by;
            moved = afterDelete;
        }
    }
    const std::size_t start = next.columnOf(same);
    const std::size_t cells = (inserted ? next : drawn).columnOf(same + count) - start;
    // Pieces of no width (a combining character before the row's first character) take no
    // cells to move, and an insert or delete of 0 cells is one of 1.
    if (count == 0 || cells == 0) {
        return 0;
    }
    moveCursor(out, next, {drawn.cursor, start});
    std::size_t column = start;
    std::size_t reached = next.cells();
    if (inserted) {
        out += ecma48::insertCells(cells);
        column = writePieces(out, next, start, same, same + count);
        // What the insert moved past the new row's end, to the row's edge.
        reached = std::max(reached, std::min(drawn.cells() + cells, next.width));
    } else {
        out += ecma48::deleteCells(cells);
    }
    // Pieces the moved ones do not cover, at the row's end, are written.
    const std::size_t firstNew = same + (inserted ? count : 0) + moved;
    if (firstNew < next.pieces()) {
        column = writePieces(out, next, column, firstNew, next.pieces());
    }
    // Moved pieces past the new row's end, and anything an insert pushed
    // into the row's last column, are erased.
    if (reached > next.cells() || (!inserted && imageRest - count > moved)) {
        moveCursor(out, next, {column, next.cells()});
        column = next.cells();
        eraseFrom(out, column);
    }
    moveCursor(out, next, {column, next.cursor});
    return reached;
}

// An erase from the row's first column would end the row's link to the one
// above that a terminal's reflow continued (in tmux, on the screen's top
// row, whose continued part went into the scrollback and comes back, joined,
// when the window widens again): a blank is written there first.
void RowDrawing::eraseFrom(std::string& out, std::size_t& column) {
    if (column == 0) {
        out += ' ';
        column = 1;
    }
    out += ecma48::eraseToRowEnd;
}

// The row from its start, and an erase of what the row held after the text;
// the cursor then goes back from the text's end as it would after any
// drawing, which at the end is nowhere. Text that fills a row of one column
// leaves the cursor waiting to wrap, which the carriage return back ends.
// A terminal whose width has changed unseen still gets the cursor after
// the text it wrapped.
// A gap before the row's right end is erased and moved over, not written.
std::string RowDrawing::wholeDrawing(const RowImage& next) {
    std::string out(ecma48::carriageReturn);
    const bool gap = next.gapStart < next.gapEnd;
    std::size_t column = writePieces(out, next, 0, 0, gap ? next.gapStart : next.pieces());
    if (gap) {
        eraseFrom(out, column);
        column = writePieces(out, next, column, next.gapEnd, next.pieces());
    } else if (column < next.width) {
        eraseFrom(out, column);
    }
    moveCursor(out, next, {column, next.cursor});
    return out;
}

void RowDrawing::render(const Row& row, std::string_view lead, const EditedLine& edited,
                        std::size_t from, RowImage& out, bool leftSign, bool rightSign) const {
    const std::string_view line = edited.text;
    const std::size_t point = edited.cursor;
    out.clear();
    std::size_t column = 0;
    // The columns text may take, the right sign's aside.
    const std::size_t limit = row.usable - (rightSign ? 1 : 0);
    bool cursorSeen = false;
    std::string shownGlyph;
    // Shows the glyphs of part from `pos` on, as many as fit, and on each
    // side of the cursor no more than a walk may take.
    const auto show = [&](std::string_view part, std::size_t pos, bool isLine) {
        for (std::size_t glyphs = 0; pos < part.size(); ++glyphs) {
            if (isLine && pos == point) {
                out.cursor = column;
                cursorSeen = true;
                glyphs = 0;
            }
            const Glyph glyph = glyphAt(part, pos, utf8);
            if (column + glyph.cells > limit || (isLine && glyphs == row.sideLimit)) {
                return false;
            }
            shownGlyph.clear();
            appendShown(shownGlyph, part, pos, glyph);
            const bool marked = isLine && pos >= edited.regionStart && pos < edited.regionEnd;
            out.add(shownGlyph, glyph.cells, glyph.isCombining(),
                    marked ? Attribute::standout : Attribute::plain);
            column += glyph.cells;
            pos += glyph.size;
        }
        return true;
    };
    if (show(lead, 0, false)) {
        if (leftSign) {
            out.add("<", 1, false);
            ++column;
        }
        if (!show(line, from, true) && rightSign) {
            if (!cursorSeen) {
                out.cursor = column;
                cursorSeen = true;
            }
            for (; column < limit; ++column) {
                out.add(" ", 1, false);
            }
            out.add(">", 1, false);
        }
    }
    if (!cursorSeen) {
        out.cursor = column;
    }
}

void RowDrawing::renderBeside(const RowGeometry& geometry, const EditedLine& edited,
                              std::string_view hint, RowImage& out) const {
    const std::size_t end = out.cells();
    // A blank at least between the line's end, where the cursor may stand,
    // and the hint.
    const std::size_t hintCells = geometry.cellsOf(hint, geometry.writable());
    const bool hinted = !hint.empty() && end + 2 + hintCells <= geometry.writable();
    const std::size_t hintStart = hinted ? geometry.writable() - hintCells : geometry.writable();
    std::string shown;
    const auto add = [&](std::string_view text) {
        for (std::size_t pos = 0; pos < text.size();) {
            const Glyph glyph = glyphAt(text, pos, utf8);
            shown.clear();
            appendShown(shown, text, pos, glyph);
            out.add(shown, glyph.cells, glyph.isCombining(), Attribute::dim);
            pos += glyph.size;
        }
    };
    std::string_view suggestion = edited.cursor == edited.text.size() ? edited.suggestion : "";
    // Cut to the row's end, but never into the hint's gap: there the
    // suggestion shows whole or gives way.
    const std::size_t room = hintStart - end - (hinted ? 1 : 0);
    const std::size_t cut = geometry.startWithin(suggestion, room);
    suggestion = hinted && cut < suggestion.size() ? "" : suggestion.substr(0, cut);
    add(suggestion);
    out.suggests = !suggestion.empty();
    if (!hinted) {
        return;
    }
    out.gapStart = out.pieces();
    for (std::size_t column = out.cells(); column < hintStart; ++column) {
        out.add(" ", 1, false);
    }
    out.gapEnd = out.pieces();
    add(hint);
}

// The cursor's character in the one column, as it is when it fits, else a
// stand-in; a blank at the line's end.
void RowDrawing::renderOneColumn(const EditedLine& edited, RowImage& out) const {
    out.clear();
    const std::string_view line = edited.text;
    if (edited.cursor >= line.size()) {
        out.add(" ", 1, false);
        return;
    }
    const Glyph glyph = glyphAt(line, edited.cursor, utf8);
    if (glyph.look == Glyph::Look::asIs && glyph.cells == 1) {
        const std::size_t end = clusterEnd(line, edited.cursor, utf8);
        out.add(line.substr(edited.cursor, end - edited.cursor), 1, false);
        return;
    }
    std::string visible;
    appendShown(visible, line, edited.cursor, glyph);
    out.add(glyph.look == Glyph::Look::asIs ? std::string_view(&kStandIn, 1)
                                            : std::string_view(visible).substr(0, 1),
            1, false);
}
