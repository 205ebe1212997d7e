#include "listing.h"

#include <algorithm>
#include <utility>

#include "glyph.h"
#include "sequences.h"

namespace {

constexpr std::string_view more = "--More--";

// A row the listing itself ends, short of the row's last column, where a
// terminal would wrap.
void endRow(std::string& out) {
    out += ecma48::carriageReturn;
    out += ecma48::lineFeed;
}

}  // namespace

Listing::Listing(std::vector<std::string_view> _keys, std::size_t _shared, bool _utf8)
    : keys(std::move(_keys)), shared(_shared), utf8(_utf8), geometry(0, _utf8) {
    endRow(pending);
    if (keys.size() >= askFrom) {
        state = State::asking;
        questionAt = pending.size();
        questionFor = state;
    } else {
        state = State::rowsDue;
    }
}

// Wrapped as a key is: it is ASCII, a byte a cell.
std::string Listing::question(State of) {
    const std::string text = of == State::asking ? "Display all " + std::to_string(keys.size()) +
                                                       " possibilities? (y or n)"
                                                 : std::string(more);
    std::string out;
    questionHeight = 0;
    for (std::size_t at = 0; at < text.size();) {
        if (at > 0) {
            endRow(out);
        }
        const std::size_t end = at + geometry.startWithin(text.substr(at), geometry.writable());
        out.append(text, at, end - at);
        questionEnd = end - at;
        at = end;
        ++questionHeight;
    }
    return out;
}

// The listing goes on from the pause's first row.
void Listing::erasePause() {
    pending += ecma48::carriageReturn;
    if (questionHeight > 1) {
        pending += ecma48::cursorUp(questionHeight - 1);
        pending += ecma48::eraseBelow;
    } else {
        pending += ecma48::eraseToRowEnd;
    }
}

std::string Listing::write(WindowSize window) {
    geometry = RowGeometry(window.columns, utf8);
    std::string out = std::move(pending);
    pending.clear();
    if (questionAt != std::string::npos) {
        // Wrapped for the row as it now is.
        out.insert(questionAt, question(questionFor));
        questionAt = std::string::npos;
    }
    if (state != State::rowsDue) {
        return out;
    }
    if (laidOut && geometry.columns() != laidOutFor) {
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
    // A screenful is the window's rows but those the pause is written on.
    const std::size_t pauseHeight = (more.size() + geometry.writable() - 1) / geometry.writable();
    const std::size_t page = window.rows == 0            ? 0
                             : window.rows > pauseHeight ? window.rows - pauseHeight
                                                         : 1;
    std::size_t left = oneMore && page != 0 && nextRow < rowCount ? heightOfRow(page) : page;
    while (nextRow < rowCount) {
        const std::size_t height = heightOfRow(page);
        if (page != 0 && height > left) {
            state = State::paused;
            out += question(state);
            return out;
        }
        writeRow(out, page);
        ++nextRow;
        left -= page != 0 ? height : 0;
    }
    state = State::done;
    return out;
}

void Listing::layOut() {
    if (laidOutFor == 0) {
        // Sorted only now that they are shown, past the bytes all share.
        std::sort(keys.begin(), keys.end(), [this](std::string_view a, std::string_view b) {
            return a.substr(std::min(shared, a.size())) < b.substr(std::min(shared, b.size()));
        });
    }
    const std::size_t columns = geometry.columns();
    laidOut = true;
    laidOutFor = columns;
    nextRow = 0;
    std::size_t widest = 0;
    for (const std::string_view key : keys) {
        widest = std::max(widest, geometry.cellsOf(key, columns));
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

std::size_t Listing::show(std::string_view key, std::size_t most, std::string* out) const {
    const std::size_t cells = geometry.writable();
    std::size_t rows = 1;
    // On the last row it may take, a key that does not end there keeps its
    // last cell for the >.
    bool cut = most == 1 && geometry.cellsOf(key, cells) > cells;
    std::size_t taken = 0;
    for (std::size_t pos = 0; pos < key.size();) {
        const std::size_t room = (cut ? cells - 1 : cells) - taken;
        const std::string_view part = key.substr(pos, geometry.startWithin(key.substr(pos), room));
        if (out != nullptr) {
            for (std::size_t at = 0; at < part.size();) {
                const Glyph glyph = glyphAt(part, at, utf8);
                appendShown(*out, part, at, glyph);
                at += glyph.size;
            }
        }
        taken += geometry.cellsOf(part, room);
        pos += part.size();
        if (pos == key.size()) {
            break;
        }
        const Glyph next = glyphAt(key, pos, utf8);
        if (next.cells > cells) {
            // Wider than any row: left out, as the line leaves it out.
            pos += next.size;
            continue;
        }
        if (cut) {
            break;
        }
        if (out != nullptr) {
            endRow(*out);
        }
        ++rows;
        taken = 0;
        cut = rows == most && geometry.cellsOf(key.substr(pos), cells) > cells;
    }
    if (cut && out != nullptr) {
        *out += '>';
    }
    return rows;
}

// Keys side by side each fit the row; a key alone on its row may take more.
std::size_t Listing::heightOfRow(std::size_t most) const {
    return perRow == 1 ? show(keys[nextRow], most, nullptr) : 1;
}

// The keys of a row, running down the columns, with nothing after the last.
void Listing::writeRow(std::string& out, std::size_t most) const {
    for (std::size_t index = nextRow; index < keys.size(); index += rowCount) {
        show(keys[index], most, &out);
        if (index + rowCount < keys.size()) {
            out.append(columnWidth - geometry.cellsOf(keys[index], columnWidth), ' ');
        }
    }
    endRow(out);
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
        endRow(pending);
        state = yes ? State::rowsDue : State::done;
        return true;
    }
    const bool enter = press && (byte == '\r' || byte == '\n');
    const bool quit = no || (text && (byte == 'q' || byte == 'Q'));
    if (!yes && !enter && !quit) {
        return false;
    }
    erasePause();
    state = quit ? State::done : State::rowsDue;
    oneMore = enter;
    return true;
}

void Listing::stop() {
    if (state == State::asking) {
        endRow(pending);
    } else if (state == State::paused) {
        erasePause();
    }
    state = State::done;
}

void Listing::askAgain() {
    if (waiting()) {
        // Only the row the cursor is on now is known to be the listing's.
        pending += ecma48::carriageReturn;
        pending += ecma48::eraseToRowEnd;
        questionAt = pending.size();
        questionFor = state;
    }
}
