#include "listing.h"

#include <algorithm>
#include <utility>

#include "glyph.h"
#include "sequences.h"

namespace {

constexpr std::string_view more = "--More--";

// A pause's row is erased where the listing goes on, and written over.
constexpr std::string_view rowErased = "\r\x1b[K";

}  // namespace

Listing::Listing(std::vector<std::string_view> _keys, bool _utf8)
    : keys(std::move(_keys)), utf8(_utf8) {
    std::sort(keys.begin(), keys.end());
    pending = "\r\n";
    if (keys.size() >= askFrom) {
        state = State::asking;
        questionAt = pending.size();
        questionFor = state;
    } else {
        state = State::rowsDue;
    }
}

// Never into the row's last column, where a terminal would wrap.
std::size_t Listing::cellsOf(std::size_t columns) { return std::max<std::size_t>(columns, 2) - 1; }

// Cut to the row, as the keys are.
std::string Listing::question(State of) const {
    std::string text = of == State::asking ? "Display all " + std::to_string(keys.size()) +
                                                 " possibilities? (y or n)"
                                           : std::string(more);
    text.resize(std::min(text.size(), cellsOf(columns)));
    return text;
}

std::string Listing::write(Window window) {
    columns = window.columns;
    std::string out = std::move(pending);
    pending.clear();
    if (questionAt != std::string::npos) {
        // Cut to the row as it now is.
        out.insert(questionAt, question(questionFor));
        questionAt = std::string::npos;
    }
    if (state != State::rowsDue) {
        return out;
    }
    if (laidOut && columns != laidOutFor) {
        // The window's width changed in a pause: the keys not yet shown
        // are laid out afresh for the new one.
        std::vector<std::string_view> rest;
        for (std::size_t index = 0; index < keys.size(); ++index) {
            if (index % rowCount >= nextRow) {
                rest.push_back(keys[index]);
            }
        }
        keys = std::move(rest);
        laidOut = false;
    }
    if (!laidOut) {
        layOut();
    }
    // A screenful is the window's rows but the one the pause is written on.
    const std::size_t page = window.rows > 1 ? window.rows - 1 : window.rows;
    std::size_t left = allowance != 0 ? allowance : page;
    while (nextRow < rowCount) {
        if (page != 0 && left == 0) {
            state = State::paused;
            out += question(state);
            return out;
        }
        writeRow(out);
        ++nextRow;
        left -= left != 0 ? 1 : 0;
    }
    state = State::done;
    return out;
}

void Listing::layOut() {
    laidOut = true;
    laidOutFor = columns;
    nextRow = 0;
    cellsLimit = cellsOf(columns);
    std::size_t widest = 0;
    for (const std::string_view key : keys) {
        widest = std::max(widest, show(key, nullptr));
    }
    // As readline counts: each column as wide as the widest key and two
    // more, and one column fewer where they would fill the row exactly.
    columnWidth = widest + 2;
    perRow = columns / columnWidth;
    if (perRow != 1 && perRow * columnWidth == columns) {
        --perRow;
    }
    perRow = std::max<std::size_t>(perRow, 1);
    rowCount = (keys.size() + perRow - 1) / perRow;
}

std::size_t Listing::show(std::string_view key, std::string* out) const {
    std::size_t cells = 0;
    std::size_t pos = 0;
    for (std::size_t glyphs = 0; pos < key.size() && glyphs < glyphsWithin(cellsLimit); ++glyphs) {
        const Glyph glyph = glyphAt(key, pos, utf8);
        if (cells + glyph.cells > cellsLimit) {
            break;
        }
        if (out != nullptr) {
            appendShown(*out, key, pos, glyph);
        }
        cells += glyph.cells;
        pos += glyph.size;
    }
    return cells;
}

// The keys of a row, running down the columns, with nothing after the last.
void Listing::writeRow(std::string& out) const {
    for (std::size_t index = nextRow; index < keys.size(); index += rowCount) {
        const std::size_t cells = show(keys[index], &out);
        if (index + rowCount < keys.size()) {
            out.append(columnWidth - cells, ' ');
        }
    }
    out += ecma48::carriageReturn;
    out += '\n';
}

bool Listing::answer(const Key& key) {
    const bool text = key.kind == Key::Kind::text;
    const bool press =
        key.kind == Key::Kind::press && key.name == Key::Name::character && key.modifiers == 0;
    const unsigned char byte = text ? static_cast<unsigned char>(key.text.front()) : key.byte;
    const bool yes = text && (byte == 'y' || byte == 'Y' || byte == ' ');
    const bool no = (text && (byte == 'n' || byte == 'N')) ||
                    (press && (byte == 0x7F || byte == 0x08 || byte == 0x07));  // Backspace, Ctrl-G
    if (state == State::asking) {
        if (!yes && !no) {
            return false;
        }
        pending += "\r\n";
        state = yes ? State::rowsDue : State::done;
        return true;
    }
    const bool oneMore = press && (byte == '\r' || byte == '\n');
    const bool quit = no || (text && (byte == 'q' || byte == 'Q'));
    if (!yes && !oneMore && !quit) {
        return false;
    }
    pending += rowErased;
    state = quit ? State::done : State::rowsDue;
    allowance = oneMore ? 1 : 0;
    return true;
}

void Listing::stop() {
    if (state == State::asking) {
        pending += "\r\n";
    } else if (state == State::paused) {
        pending += rowErased;
    }
    state = State::done;
}

void Listing::askAgain() {
    if (waiting()) {
        pending += rowErased;
        questionAt = pending.size();
        questionFor = state;
    }
}
