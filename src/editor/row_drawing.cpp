#include "row_drawing.h"

#include <algorithm>

#include "glyph.h"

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

namespace {

std::string moveBy(std::size_t count, char direction) {
    return "\x1b[" + std::to_string(count) + direction;
}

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
        // A piece of no width would join whatever was written before it.
        if (next == column || out.size() + piece.size() > within) {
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
void moveCursor(std::string& out, const RowImage& row, std::size_t from, std::size_t to) {
    if (from == to) {
        return;
    }
    std::string best = "\r";
    if (to > 0) {
        best += moveBy(to, 'C');
    }
    const auto consider = [&best](std::string candidate) {
        if (!candidate.empty() && candidate.size() < best.size()) {
            best = std::move(candidate);
        }
    };
    if (to < from) {
        if (from - to < best.size()) {
            consider(std::string(from - to, '\b'));
        }
        consider(moveBy(from - to, 'D'));
    } else {
        consider(moveBy(to - from, 'C'));
        consider(rewritten(row, {from, to}, best.size()));
    }
    if (to > 0 && best.size() > 1) {
        const std::string fromStart = rewritten(row, {0, to}, best.size() - 2);
        if (!fromStart.empty()) {
            consider("\r" + fromStart);
        }
    }
    out += best;
}

}  // namespace

struct RowDrawing::Row {
    // Columns that may be written: all but the last, and those a kept lead
    // takes.
    std::size_t usable;
    // Glyphs a walk may take, whatever their widths: twice the row and one
    // whole step of the cursor more, at any width.
    std::size_t glyphLimit;
    // Text to keep in sight beyond the cursor on each side.
    std::size_t margin;

    Row(std::size_t columns, std::size_t reserved)
        : usable(columns - 1 - reserved),
          glyphLimit(2 * columns + 8 + marksInAStep + 1),
          margin(usable / 4) {}
};

// Cells counted along the row, no further than the row allows.
struct RowDrawing::Walk {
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

std::size_t RowDrawing::reachOf(std::size_t width) {
    // Every glyph a walk takes is at most four bytes, and a step's start is
    // told by looking at most a step back.
    return 4 * (Row(columnsOf(width), 0).glyphLimit + marksInAStep + 2);
}

std::size_t RowDrawing::columnsOf(std::size_t width) {
    return width == 0 ? 80 : std::min<std::size_t>(width, 65535);
}

void RowDrawing::reset() {
    scrolled = false;
    first = 0;
    known = false;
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
    return walk.add(lead) && walk.add(line.text.substr(0, line.cursor)) &&
           placedWell(row, line, walk.cells);
}

// Whether the lead and the whole line fit, with a cell to spare for a
// cursor at the end.
bool RowDrawing::fitsWhole(const Row& row, std::string_view lead, std::string_view line) const {
    Walk walk{row, utf8};
    return walk.add(lead) && walk.add(line) && walk.cells < row.usable;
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
// it, at the start of a step, never inside a wide character.
std::size_t RowDrawing::scrollTo(const Row& row, const EditedLine& edited) const {
    const std::string_view line = edited.text;
    const std::size_t target = row.usable / 2;
    const std::size_t room = row.usable - std::min(row.usable, cursorCells(edited));
    std::size_t cells = 0;
    std::size_t pos = edited.cursor;
    std::size_t start = edited.cursor;
    for (std::size_t steps = 0; pos > 0 && cells < target && steps < row.glyphLimit; ++steps) {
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
    return fitsWhole(Row(columnsOf(width), 0), lead, line);
}

Drawing RowDrawing::draw(std::string_view lead, const EditedLine& line, std::size_t width,
                         bool keepLead) {
    const std::size_t columns = columnsOf(width);
    const Row whole(columns, 0);
    std::size_t leadCells = 0;
    if (keepLead) {
        Walk walk{whole, utf8};
        // A lead that leaves no room for the line is not kept.
        keepLead = walk.add(lead) && walk.cells + 2 < whole.usable;
        leadCells = walk.cells;
    }
    // A new width, or a lead kept or not, chooses the view afresh.
    if (columns != drawnWidth || keepLead != leadKept) {
        scrolled = false;
        first = 0;
        known = false;
        drawnWidth = columns;
        leadKept = keepLead;
    }
    const Row row(columns, keepLead ? leadCells : 0);
    const std::string_view scrollingLead = keepLead ? std::string_view() : lead;
    // The view stays put while the cursor is placed well in it. Its start
    // in the part of the line given, if the part holds it.
    std::size_t from = first >= line.offset && first - line.offset <= line.text.size()
                           ? first - line.offset
                           : std::string_view::npos;
    if (!scrolled || !fitsFrom(row, line, from)) {
        scrolled = !fitsFromStart(row, scrollingLead, line);
        if (scrolled) {
            from = scrollTo(row, line);
        }
    }
    if (scrolled && (line.offset + from == 0 || fitsWhole(row, scrollingLead, line.text)) &&
        fitsFromStart(row, scrollingLead, line)) {
        scrolled = false;
    }
    if (!scrolled) {
        from = 0;
    }
    first = line.offset + from;
    const std::string_view shownLead = scrolled && !keepLead ? std::string_view() : lead;
    RowImage image;
    render(whole, shownLead, line, from, image);

    Drawing drawing;
    drawing.cursorColumn = image.cursor;
    if (known) {
        update(drawing.bytes, image);
    } else {
        drawing.bytes = wholeDrawing(image);
    }
    shown = std::move(image);
    known = true;
    return drawing;
}

// The bytes that take the row from what it shows to image.
void RowDrawing::update(std::string& out, const RowImage& image) const {
    const std::size_t common = std::min(shown.pieces(), image.pieces());
    std::size_t same = 0;
    while (same < common && shown.piece(same) == image.piece(same)) {
        ++same;
    }
    std::size_t column = shown.cursor;
    if (same < image.pieces() || image.cells() < shown.cells()) {
        // The pieces before `same` are the same on both rows.
        moveCursor(out, image, column, image.columnOf(same));
        for (std::size_t index = same; index < image.pieces(); ++index) {
            out += image.piece(index);
        }
        column = image.cells();
        if (image.cells() < shown.cells()) {
            out += "\x1b[K";
        }
    }
    moveCursor(out, image, column, image.cursor);
}

std::string RowDrawing::wholeDrawing(const RowImage& image) {
    std::string out = "\r";
    out += image.text();
    out += "\x1b[K\r";
    if (image.cursor > 0) {
        out += moveBy(image.cursor, 'C');
    }
    return out;
}

Drawing RowDrawing::redrawn() const {
    Drawing drawing;
    drawing.bytes = wholeDrawing(shown);
    drawing.cursorColumn = shown.cursor;
    return drawing;
}

void RowDrawing::render(const Row& row, std::string_view lead, const EditedLine& edited,
                        std::size_t from, RowImage& image) const {
    const std::string_view line = edited.text;
    const std::size_t point = edited.cursor;
    image.clear();
    std::size_t column = 0;
    std::size_t glyphs = 0;
    bool cursorSeen = false;
    std::string shownGlyph;
    // Shows the glyphs of part from `pos` on, as many as fit.
    const auto show = [&](std::string_view part, std::size_t pos, bool isLine) {
        for (; pos < part.size(); ++glyphs) {
            if (isLine && pos == point) {
                image.cursor = column;
                cursorSeen = true;
            }
            const Glyph glyph = glyphAt(part, pos, utf8);
            if (column + glyph.cells > row.usable || glyphs == row.glyphLimit) {
                return false;
            }
            shownGlyph.clear();
            appendShown(shownGlyph, part, pos, glyph);
            image.add(shownGlyph, glyph.cells, glyph.isMark());
            column += glyph.cells;
            pos += glyph.size;
        }
        return true;
    };
    if (show(lead, 0, false)) {
        show(line, from, true);
    }
    if (!cursorSeen) {
        image.cursor = column;
    }
}
