// Feeds the line editor's core arbitrary keys and window widths that change
// between keys, and checks that every row it draws stays within the width,
// uses only the sequences it may, shows no byte that would command the
// terminal, and puts the cursor after just what the line holds before it;
// and that the bytes it writes, only what changed, leave the row a whole
// drawing of the same state leaves.

#include <wchar.h>

#include <algorithm>
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "glyph.h"
#include "history_search.h"
#include "line_editor.h"
#include "row_geometry.h"

namespace {

[[noreturn]] void fail(const char* what, std::string_view drawn) {
    std::fprintf(stderr, "%s in %zu drawn bytes:", what, drawn.size());
    for (const char c : drawn) {
        std::fprintf(stderr, " %02x", static_cast<unsigned char>(c));
    }
    std::fprintf(stderr, "\n");
    std::abort();
}

// A character the drawing wrote, as the terminal takes it: its bytes and
// its columns.
struct Written {
    std::size_t size;
    std::size_t columns;
};

// The character at pos of text, a part of what was drawn: it must be UTF-8
// that the terminal prints.
Written writtenAt(std::string_view text, std::size_t pos, std::string_view drawn) {
    std::mbstate_t state{};
    wchar_t character = 0;
    const std::size_t length =
        std::mbrtowc(&character, text.data() + pos, text.size() - pos, &state);
    if (length == 0 || length > text.size() - pos) {
        fail("text that is not UTF-8", drawn);
    }
    const int columns = ::wcwidth(character);
    if (columns < 0) {
        fail("a character the terminal would not print", drawn);
    }
    return {length, static_cast<std::size_t>(columns)};
}

// Part of a line, cut at glyph boundaries, as the screen shows it.
std::string shownPart(std::string_view part, bool utf8) {
    std::string out;
    for (std::size_t pos = 0; pos < part.size();) {
        const Glyph glyph = glyphAt(part, pos, utf8);
        appendShown(out, part, pos, glyph);
        pos += glyph.size;
    }
    return out;
}

bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// How far text agrees with the start of pattern from each of its places
// (the Z-algorithm), so that every place is compared in one pass over each;
// from text's end, by nothing.
std::vector<std::size_t> agreementsWith(std::string_view pattern, std::string_view text) {
    const std::size_t size = pattern.size();
    std::vector<std::size_t> self(size, 0);
    for (std::size_t i = 1, left = 0, right = 0; i < size; ++i) {
        std::size_t k = i < right ? std::min(right - i, self[i - left]) : 0;
        while (i + k < size && pattern[k] == pattern[i + k]) {
            ++k;
        }
        self[i] = k;
        if (i + k > right) {
            left = i;
            right = i + k;
        }
    }
    std::vector<std::size_t> agreed(text.size() + 1, 0);
    for (std::size_t i = 0, left = 0, right = 0; i < text.size(); ++i) {
        std::size_t k = i < right ? std::min(right - i, self[i - left]) : 0;
        while (k < size && i + k < text.size() && pattern[k] == text[i + k]) {
            ++k;
        }
        agreed[i] = k;
        if (i + k > right) {
            left = i;
            right = i + k;
        }
    }
    return agreed;
}

// Whether left is the search's short lead, kept in sight, and then the end
// of what the line shows before the cursor. The query may hold the lead's
// own end, so every place it could end is tried. A lead cut to a narrow row
// holds none of the query: it is the start of the opening and closing.
bool behindKeptLead(std::string_view before, std::string_view left) {
    for (const std::string_view opening : {"(search)`", "(failed)`"}) {
        const std::string cut = std::string(opening) + "': ";
        for (std::size_t kept = 1; kept <= std::min(left.size(), cut.size()); ++kept) {
            if (left.substr(0, kept) == std::string_view(cut).substr(0, kept) &&
                endsWith(before, left.substr(kept))) {
                return true;
            }
        }
        if (left.substr(0, opening.size()) != opening) {
            continue;
        }
        for (std::size_t end = left.find("': "); end != std::string_view::npos;
             end = left.find("': ", end + 1)) {
            if (endsWith(before, left.substr(end + 3))) {
                return true;
            }
        }
    }
    return false;
}

// What the row shows before the cursor's column must end what the line shows
// before the cursor (or, behind a lead, the other way round), and what it shows
// after must begin what the line shows from the cursor on. Marks of no width
// at the cursor's column may belong to either side.
// Only as much of the line on each side of the cursor is shown as a row of
// that width could hold: more glyphs than its walk takes, so that the check
// costs in proportion to the row, not the line.
const char* cursorProblem(std::string_view drawn, std::string row, std::size_t column, bool padded,
                          std::size_t usable, const EditedLine& edited, bool utf8) {
    const std::string_view line = edited.text;
    const std::size_t cursor = edited.cursor;
    const std::size_t reach = 2 * (usable + 1) + 8 + combiningInACluster + 2;
    std::size_t from = cursor;
    for (std::size_t glyphs = 0; from > 0 && glyphs < reach; ++glyphs) {
        from = glyphBefore(line, from, utf8);
    }
    std::size_t to = cursor;
    for (std::size_t glyphs = 0; to < line.size() && glyphs < reach; ++glyphs) {
        to += glyphAt(line, to, utf8).size;
    }
    const std::string before = shownPart(line.substr(from, cursor - from), utf8);
    const std::string after = shownPart(line.substr(cursor, to - cursor), utf8);
    // A blank written where the row shows nothing, as an erase from the
    // row's first column would be, is seen as nothing.
    if (column == 0 && !row.empty() && row.back() == ' ' &&
        (after.size() < row.size() || after[row.size() - 1] != ' ')) {
        row.pop_back();
    }
    std::size_t cells = 0;
    std::size_t split = 0;
    while (cells < column) {
        if (split >= row.size()) {
            return "the cursor beyond the text";
        }
        const Written character = writtenAt(row, split, drawn);
        split += character.size;
        cells += character.columns;
    }
    if (cells != column) {
        return "the cursor inside a wide character";
    }
    // A row with room for any one character shows the cursor's.
    if (cursor < line.size() && row.size() == split && column + 10 <= usable) {
        return "the cursor's character not shown";
    }
    // Each place the cursor may split the row at, over the marks of no width
    // at its column, is weighed against the line by what the row shares with
    // it there, found for every place at once: a row of many marks is not
    // compared again at each.
    // Before: what the row up to the place shares at its end with what the
    // line shows before the cursor, one ending the other.
    const std::string reversedRow(row.rbegin(), row.rend());
    const std::string reversedBefore(before.rbegin(), before.rend());
    const std::vector<std::size_t> endShared = agreementsWith(reversedBefore, reversedRow);
    const auto leftMatches = [&](std::size_t place) {
        const std::size_t shared = endShared[row.size() - place];
        return shared == place || shared == before.size() ||
               behindKeptLead(before, std::string_view(row).substr(0, place));
    };
    // After: the row from the place begins what the line shows from the
    // cursor, but for blanks at its end in a padded reading.
    const std::vector<std::size_t> startShared = agreementsWith(after, row);
    const std::size_t lastText = row.find_last_not_of(' ');
    const auto rightMatches = [&](std::size_t place) {
        const std::size_t shared = startShared[place];
        return shared == row.size() - place ||
               (padded && (lastText == std::string::npos || lastText < place + shared));
    };
    for (;;) {
        if (leftMatches(split) && rightMatches(split)) {
            return nullptr;
        }
        if (split == row.size() || writtenAt(row, split, drawn).columns != 0) {
            return "the cursor where the line's cursor is not";
        }
        split += writtenAt(row, split, drawn).size;
    }
}

// One row of a terminal, as a cell a column: a character with the marks
// written after it, or the second half of a wide one. It takes only what
// the drawing may write; anything else fails.
class RowModel {
public:
    // Cells are held only as far as anything was written, so that a check
    // costs in proportion to the row drawn, not to the window. A row of one
    // column takes its one cell, then at once a carriage return.
    explicit RowModel(std::size_t width)
        : columns(RowGeometry(width).columns()), usable(std::max<std::size_t>(columns - 1, 1)) {}

    void feed(std::string_view bytes) {
        for (std::size_t pos = 0; pos < bytes.size();) {
            const char c = bytes[pos];
            // A mark of no width joins the one cell.
            if (waiting && c != '\r' &&
                (c == '\x1b' || c == '\b' || writtenAt(bytes, pos, bytes).columns != 0)) {
                fail("a row of one column not ended by a carriage return", bytes);
            }
            if (c == '\r') {
                column = 0;
                waiting = false;
                ++pos;
            } else if (c == '\b') {
                column -= column > 0 ? 1 : 0;
                ++pos;
            } else if (c == '\x1b') {
                pos = control(bytes, pos);
            } else {
                pos = character(bytes, pos);
            }
        }
    }

    bool operator==(const RowModel& other) const {
        const auto written = [](const std::vector<std::string>& row) {
            std::size_t end = row.size();
            while (end > 0 && row[end - 1].empty()) {
                --end;
            }
            return end;
        };
        // A blank moved over where the row was blank shows as one written.
        const auto same = [](const std::string& one, const std::string& other) {
            return one == other || (one.empty() && other == " ") || (one == " " && other.empty());
        };
        const std::size_t end = written(cells);
        return column == other.column && end == written(other.cells) &&
               std::equal(cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(end),
                          other.cells.begin(), same) &&
               std::equal(looks.begin(), looks.begin() + static_cast<std::ptrdiff_t>(end),
                          other.looks.begin());
    }

    // Whether text written next would be plain: every write turns its
    // attributes off before it ends.
    bool penIsPlain() const { return pen == 0; }

    // The row's text as the terminal shows it, as far as anything is
    // written, and the cursor's column.
    std::string text() const {
        std::string shown = leading;
        const std::size_t end = filled();
        for (std::size_t i = 0; i < end; ++i) {
            if (cells[i] != kSecondHalf) {
                shown += cells[i].empty() ? " " : cells[i];
            }
        }
        return shown;
    }
    std::size_t cursor() const { return column; }
    std::size_t filled() const {
        std::size_t end = cells.size();
        while (end > 0 && cells[end - 1].empty()) {
            --end;
        }
        return end;
    }

private:
    static constexpr const char* kSecondHalf = "\x01";
    std::size_t columns;
    std::size_t usable;
    std::vector<std::string> cells;
    // Each cell's attribute, as the SGR that turned it on (0: plain).
    std::vector<int> looks;
    int pen = 0;
    // Marks written at the row's start, with nothing before them.
    std::string leading;
    std::size_t column = 0;
    bool waiting = false;

    std::size_t control(std::string_view bytes, std::size_t pos) {
        std::size_t count = 0;
        std::size_t at = pos + 2;
        if (bytes.substr(pos, 2) != "\x1b[") {
            fail("an escape that is not a CSI", bytes);
        }
        for (; at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9'; ++at) {
            count = std::min<std::size_t>(count * 10 + static_cast<std::size_t>(bytes[at] - '0'),
                                          1 << 20);
        }
        // SGR: plain, or one attribute on, alone or after all off.
        const auto isAttribute = [](char digit) {
            return digit == '7' || digit == '2' || digit == '4';
        };
        if (at == pos + 3 && bytes[pos + 2] == '0' && at + 2 < bytes.size() && bytes[at] == ';' &&
            isAttribute(bytes[at + 1]) && bytes[at + 2] == 'm') {
            pen = bytes[at + 1] - '0';
            return at + 3;
        }
        if (at == bytes.size()) {
            fail("an unfinished CSI", bytes);
        }
        const char final = bytes[at];
        if (final == 'm' &&
            (at == pos + 2 || (at == pos + 3 && (count == 7 || count == 2 || count == 4)))) {
            pen = at == pos + 2 ? 0 : static_cast<int>(count);
        } else if (final == 'K' && at == pos + 2) {
            if (column == 0) {
                leading.clear();
            }
            halve(column);
            for (std::size_t i = column; i < cells.size(); ++i) {
                cells[i].clear();
                looks[i] = 0;
            }
        } else if ((final == '@' || final == 'P') && count > 0 && column < usable) {
            // Cells put in or taken out at the cursor, the rest moved; what
            // moves past the row's edge is gone, a wide character cut there
            // or at the cursor with it.
            halve(column);
            const std::size_t cut = std::min(count, columns);
            if (column < cells.size() && final == '@') {
                cells.insert(cells.begin() + static_cast<std::ptrdiff_t>(column), cut,
                             std::string());
                looks.insert(looks.begin() + static_cast<std::ptrdiff_t>(column), cut, 0);
                if (cells.size() > columns) {
                    if (cells[columns] == kSecondHalf) {
                        cells[columns - 1].clear();
                        looks[columns - 1] = 0;
                    }
                    cells.resize(columns);
                    looks.resize(columns);
                }
            } else if (column < cells.size()) {
                const std::size_t end = std::min(cells.size(), column + cut);
                cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(column),
                            cells.begin() + static_cast<std::ptrdiff_t>(end));
                looks.erase(looks.begin() + static_cast<std::ptrdiff_t>(column),
                            looks.begin() + static_cast<std::ptrdiff_t>(end));
                if (column < cells.size() && cells[column] == kSecondHalf) {
                    cells[column].clear();
                    looks[column] = 0;
                }
            }
        } else if (final == 'C' && count > 0 && column + count < usable) {
            column += count;
        } else if (final == 'D' && count > 0 && count <= column) {
            column -= count;
        } else {
            fail("a CSI the drawing may not write", bytes);
        }
        return at + 1;
    }

    // A wide character cut in half loses both halves.
    void halve(std::size_t at) {
        if (at < cells.size() && cells[at] == kSecondHalf && at > 0) {
            cells[at - 1].clear();
            looks[at - 1] = 0;
        }
        if (at < cells.size() && cells[at] == kSecondHalf) {
            cells[at].clear();
            looks[at] = 0;
        }
    }

    std::size_t character(std::string_view bytes, std::size_t pos) {
        const Written written = writtenAt(bytes, pos, bytes);
        const std::size_t length = written.size;
        const std::string_view piece = bytes.substr(pos, length);
        if (written.columns == 0) {
            // Joined to the character just written.
            if (cells.size() < column) {
                cells.resize(column);
                looks.resize(column);
            }
            std::size_t base = column;
            while (base > 0 && cells[base - 1] == kSecondHalf) {
                --base;
            }
            // With nothing before it, the terminal draws it alone, as the
            // whole drawing does too; it counts for what the row shows.
            if (base > 0) {
                cells[base - 1].append(piece);
            } else {
                leading.append(piece);
            }
            return pos + length;
        }
        const std::size_t end = column + written.columns;
        if (end > usable) {
            fail("text into the row's last column", bytes);
        }
        waiting = columns == 1;
        if (cells.size() < end + 1) {
            cells.resize(end + 1);
            looks.resize(end + 1);
        }
        // A wide character overwritten at either end; one whose second half
        // is overwritten from its first is overwritten whole.
        halve(column);
        halve(end);
        cells[column] = std::string(piece);
        looks[column] = pen;
        for (std::size_t i = column + 1; i < end; ++i) {
            cells[i] = kSecondHalf;
            looks[i] = pen;
        }
        column = end;
        return pos + length;
    }
};

// The same, for the row as drawn or with the marks of a scrolled line
// taken out: `>` at its end, with the blanks a wide character left, and
// `<` at its start or behind the search's kept lead, cut where it is. A
// line may hold either character itself, so each reading is tried.
void checkCursor(std::string_view drawn, const RowModel& whole, std::size_t usable,
                 const EditedLine& edited, bool utf8) {
    const std::string row = whole.text();
    const std::size_t column = whole.cursor();
    // A reading: the row's text, the cursor's column in it, and whether
    // blanks at its end may be the drawing's own, before a `>` taken away.
    struct Reading {
        std::string text;
        std::size_t at;
        bool padded;
    };
    std::vector<Reading> readings = {{row, column, false}};
    // The blanks before `>` may be the line's own, what a character too wide
    // for the room left, or the row's padding to the mark's column: one
    // reading takes any run of them at its end as not the line's.
    if (!row.empty() && row.back() == '>') {
        readings.push_back({row.substr(0, row.size() - 1), column, true});
    }
    const std::size_t widest = glyphAt("\xf0\x9f\xbf\xbe", 0, true).cells;
    // Only a search's kept lead stands before a `<` that is the mark: its
    // opening and the end of a query, so many columns at most.
    const std::size_t keptLeadMost =
        std::string_view("(failed)`': ").size() + HistorySearch::queryLimit * widest;
    for (std::size_t reading = 0, count = readings.size(); reading < count; ++reading) {
        // A copy: the readings grow meanwhile.
        const Reading base = readings[reading];
        const std::string& text = base.text;
        // The kept lead may be cut anywhere: any `<` before the cursor may
        // be the mark.
        std::size_t cells = 0;
        for (std::size_t pos = 0; pos < text.size() && cells < base.at;) {
            const Written character = writtenAt(text, pos, drawn);
            if (text[pos] == '<' && (pos == 0 || (text[0] == '(' && cells <= keptLeadMost))) {
                readings.push_back(
                    {text.substr(0, pos) + text.substr(pos + 1), base.at - 1, base.padded});
            }
            pos += character.size;
            cells += character.columns;
        }
    }
    const char* problem = nullptr;
    for (const Reading& reading : readings) {
        problem =
            cursorProblem(drawn, reading.text, reading.at, reading.padded, usable, edited, utf8);
        if (problem == nullptr) {
            return;
        }
    }
    fail(problem, drawn);
}

// What a drawing writes while a Tab's listing is under way, with the line's
// drawing before it and anew after it: text the terminal prints, rows ended
// by a carriage return and a line feed, the erase of a pause's rows (up from
// its last and erased below), and the
// moves, inserts and deletes of the row's drawing; never into a row's last
// column. From the
// column the cursor stands in; returns the column it leaves the cursor in.
std::size_t checkListing(std::size_t column, std::string_view bytes, std::size_t width) {
    const std::size_t columns = RowGeometry(width).columns();
    const std::size_t most = std::max<std::size_t>(columns - 1, 1);
    for (std::size_t pos = 0; pos < bytes.size();) {
        const char c = bytes[pos];
        if (c == '\r') {
            column = 0;
            ++pos;
        } else if (c == '\b') {
            column -= column > 0 ? 1 : 0;
            ++pos;
        } else if (c == '\n') {
            if (pos == 0 || bytes[pos - 1] != '\r') {
                fail("a line feed without a carriage return", bytes);
            }
            ++pos;
        } else if (c == '\x1b') {
            std::size_t at = pos + 2;
            std::size_t count = 0;
            if (bytes.substr(pos, 2) != "\x1b[") {
                fail("an escape that is not a CSI", bytes);
            }
            for (; at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9'; ++at) {
                count = std::min<std::size_t>(
                    count * 10 + static_cast<std::size_t>(bytes[at] - '0'), 1 << 20);
            }
            if (at == bytes.size()) {
                fail("an unfinished CSI", bytes);
            }
            // The line drawn below the listing turns its attributes on and
            // off again.
            const bool attributes =
                bytes[at] == 'm' ||
                (bytes[at] == ';' && at + 2 < bytes.size() && bytes[at + 2] == 'm');
            if (attributes) {
                at += bytes[at] == ';' ? 2 : 0;
            } else if (bytes[at] == 'C') {
                column += count;
            } else if (bytes[at] == 'D' && count <= column) {
                column -= count;
            } else if (bytes[at] != 'K' && bytes[at] != 'J' && bytes[at] != 'A' &&
                       bytes[at] != '@' && bytes[at] != 'P') {
                fail("a CSI a listing may not write", bytes);
            }
            pos = at + 1;
        } else {
            const Written written = writtenAt(bytes, pos, bytes);
            column += written.columns;
            pos += written.size;
        }
        if (column > most) {
            fail("a listing into a row's last column", bytes);
        }
    }
    return column;
}

// The keys a Tab completes from: a few that share prefixes, with controls,
// bytes that are not UTF-8, marks and wide characters; or so many that the
// listing asks first.
void fewKeys(std::string_view prefix, const KeyVisitor& each) {
    static const char* const keys[] = {"alpha",
                                       "alps",
                                       "al\x01\x7f",
                                       "\xff\xfe",
                                       "e\xcc\x81x",
                                       "e\xcc\x81y",
                                       "\xe6\x97\xa5\xe6\x9c\xac",
                                       "\xe6\x97\xa5\x61",
                                       "e\xcc\x81",
                                       "a\xe2\x80\xae"};
    for (const std::string_view key : keys) {
        if (key.substr(0, prefix.size()) == prefix) {
            each(key);
        }
    }
}

void manyKeys(std::string_view prefix, const KeyVisitor& each) {
    // Held, as a table holds its keys, while the listing shows them.
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> made;
        made.reserve(150);
        for (int i = 0; i < 150; ++i) {
            made.push_back("k" + std::to_string(i * 37 % 1000) + (i % 7 == 0 ? "\t" : ""));
        }
        return made;
    }();
    for (const std::string& key : keys) {
        if (std::string_view(key).substr(0, prefix.size()) == prefix) {
            each(key);
        }
    }
}

}  // namespace

// The first four bytes are two window widths, taken in turn as the window is
// resized between keys, the fifth says whether the line is read as UTF-8
// (bit 0), whether cursor reports are due (bit 1), which keys Tab completes
// from (bit 2), whether the line's first word stands in a key's place (bit
// 3) and the window's height (the top four bits); the rest are keys, drawn
// after every few. libFuzzer calls the target by this name.
// NOLINTNEXTLINE(readability-identifier-naming)
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
    if (size < 5) {
        return 0;
    }
    const std::size_t widths[2] = {static_cast<std::size_t>(data[0]) << 8 | data[1],
                                   static_cast<std::size_t>(data[2]) << 8 | data[3]};
    const bool utf8 = (data[4] & 1) != 0;
    const KeysStartingWith keySource = (data[4] & 4) != 0 ? manyKeys : fewKeys;
    // Now and then with a table that holds every key of odd length, as
    // its own length, and values stored as their length: hints show, and
    // suggestions from the lines entered.
    const bool beside = (data[1] & 1) != 0;
    const HeldValue held = [](std::string_view key) -> std::optional<std::int32_t> {
        return key.size() % 2 == 1
                   ? std::optional<std::int32_t>(static_cast<std::int32_t>(key.size()))
                   : std::nullopt;
    };
    const StoredAs storedAs = [](std::string_view word) {
        return static_cast<std::int32_t>(word.size());
    };
    const LinePurpose purpose{(data[4] & 8) != 0, &keySource, &held, storedAs};
    const std::size_t height = data[4] >> 4;
    LineEditor editor(utf8);
    editor.attributes(beside ? Attributes::all() : Attributes::all().without(Attribute::dim));
    editor.begin(purpose);
    std::string_view keys(reinterpret_cast<const char*>(data) + 5, size - 5);
    const std::string lead = "key? value ? ";
    // The row the bytes written so far leave, drawn for rowWidth.
    RowModel row(0);
    std::size_t rowWidth = 0;
    // Where a listing left the cursor, for the listing's next write.
    std::size_t listingColumn = 0;
    for (std::size_t round = 0; !keys.empty(); ++round) {
        // Pieces of 1 to 8 keys, as reads from a terminal come.
        const std::string_view piece =
            keys.substr(0, std::min<std::size_t>(keys.size(), 1 + keys.size() % 8));
        // Now and then the terminal has been asked where the cursor is.
        const bool reportDue = (data[4] & 2) != 0 && round % 4 == 0;
        LineEditor::Event event = LineEditor::Event::none;
        const std::size_t taken = editor.feed(piece, event, reportDue);
        if ((taken == 0 && event == LineEditor::Event::none && !editor.hasPendingKeys()) ||
            taken > piece.size()) {
            std::abort();
        }
        keys.remove_prefix(taken);
        const std::size_t width = widths[round % 2];
        for (const std::size_t leadSize : {lead.size(), keys.size() % 14}) {
            const std::string_view shownLead = std::string_view(lead).substr(0, leadSize);
            const Drawing drawing = editor.draw(shownLead, width, height);
            const bool listed = drawing.rowLeft || drawing.rowBegins || editor.showsListing();
            // A new width: the row's cells are not known (the terminal
            // would have been resized), and the drawing is whole. So is the
            // line's drawing on a row below a listing.
            // A listing's first write starts where the row left the cursor.
            const std::size_t start = drawing.rowLeft ? row.cursor() : listingColumn;
            if (RowGeometry(width).columns() != rowWidth || listed) {
                row = RowModel(width);
                rowWidth = RowGeometry(width).columns();
            }
            if (listed) {
                listingColumn = checkListing(start, drawing.bytes, width);
            } else {
                row.feed(drawing.bytes);
            }
            // The same state drawn whole, as after a resize or Ctrl-L.
            editor.forgetRow();
            const Drawing again = editor.draw(shownLead, width, height);
            if (editor.showsListing()) {
                // Its question asked again: no line on the row to check.
                listingColumn = checkListing(listingColumn, again.bytes, width);
                continue;
            }
            const std::string drawn = again.bytes;
            if (listed) {
                row.feed(drawn);
            }
            RowModel whole(width);
            whole.feed(drawn);
            if (!(row == whole)) {
                fail("a row unlike the whole drawing's", drawing.bytes);
            }
            if (!row.penIsPlain() || !whole.penIsPlain()) {
                fail("an attribute left on", drawing.bytes);
            }
            // The line near the cursor: all that the checks read, so that
            // they cost in proportion to the row, not the line.
            const EditedLine near = editor.around(RowDrawing::reachOf(width));
            if (near.cursor > near.text.size() || near.offset + near.cursor != editor.cursor() ||
                !isClusterBoundary(near.text, near.cursor, utf8)) {
                std::abort();
            }
            const std::size_t usable = RowGeometry(width).columns() - 1;
            if (usable > 0 && (whole.filled() > usable || whole.cursor() >= usable)) {
                fail("text or the cursor in the row's last column", drawn);
            }
            if (usable == 0 && (whole.filled() != 1 || whole.cursor() != 0)) {
                fail("a row of one column that is not its cell and the cursor on it", drawn);
            }
            // What shows beside the line is no part of it.
            if (usable > 0 && !beside) {
                checkCursor(drawn, whole, usable, near, utf8);
            }
        }
        if (event == LineEditor::Event::interrupt) {
            // `^C`, or as much of it as the row leaves before its last
            // column; a row of one column has only that one.
            const std::string echo = editor.interruptEcho(widths[round % 2]);
            const std::size_t usable =
                std::max<std::size_t>(RowGeometry(widths[round % 2]).columns() - 1, 1);
            if (std::string_view("^C").substr(0, echo.size()) != echo ||
                (!editor.showsListing() && row.cursor() + echo.size() > usable)) {
                fail("an echo of Ctrl-C past the row's last column but one", echo);
            }
        }
        if (event == LineEditor::Event::entered || event == LineEditor::Event::endOfInput ||
            event == LineEditor::Event::interrupt) {
            editor.releaseLine();
            editor.begin(purpose);
        }
    }
    return 0;
}
