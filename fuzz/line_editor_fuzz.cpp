// Feeds the line editor's core arbitrary keys and window widths that change
// between keys, and checks that every row it draws stays within the width,
// uses only the sequences it may, shows no byte that would command the
// terminal, and puts the cursor after just what the line holds before it.

#include <wchar.h>

#include <algorithm>
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "line_editor.h"

namespace {

[[noreturn]] void fail(const char* what, std::string_view drawn) {
    std::fprintf(stderr, "%s in %zu drawn bytes\n", what, drawn.size());
    std::abort();
}

// Reads a drawn row as a terminal would: "\r", text, "\x1b[K", "\r", and
// optionally "\x1b[<n>C". Returns the column the cursor ends in, and the text
// in `shown`.
std::size_t checkRow(std::string_view drawn, std::size_t width, std::string& shown) {
    const std::size_t usable = (width == 0 ? 80 : width) - 1;
    if (drawn.empty() || drawn[0] != '\r') {
        fail("no carriage return first", drawn);
    }
    const std::size_t erase = drawn.find("\x1b[K\r");
    if (erase == std::string_view::npos) {
        fail("no erase to the end of the row", drawn);
    }
    const std::string text(drawn.substr(1, erase - 1));
    std::size_t cells = 0;
    std::mbstate_t state{};
    for (std::size_t pos = 0; pos < text.size();) {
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
        cells += static_cast<std::size_t>(columns);
        pos += length;
    }
    if (cells > usable) {
        fail("text beyond the row", drawn);
    }
    shown = text;
    std::string_view rest = drawn.substr(erase + 4);
    if (rest.empty()) {
        return 0;
    }
    if (rest.size() < 4 || rest.substr(0, 2) != "\x1b[" || rest.back() != 'C') {
        fail("a sequence other than cursor-forward", drawn);
    }
    std::size_t column = 0;
    for (const char c : rest.substr(2, rest.size() - 3)) {
        if (c < '0' || c > '9') {
            fail("a malformed cursor-forward", drawn);
        }
        column = column * 10 + static_cast<std::size_t>(c - '0');
        if (column >= usable) {
            fail("the cursor in the row's last column", drawn);
        }
    }
    if (column == 0) {
        fail("cursor-forward by 0, which terminals take as 1", drawn);
    }
    return column;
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

// What the row shows before the cursor's column must end what the line shows
// before the cursor (or, behind a lead, the other way round), and what it shows
// after must begin what the line shows from the cursor on. Marks of no width
// at the cursor's column may belong to either side.
void checkCursor(std::string_view drawn, const std::string& row, std::size_t column,
                 std::size_t usable, const LineEditor& editor, bool utf8) {
    const std::string_view line = editor.line();
    const std::string before = shownPart(line.substr(0, editor.cursor()), utf8);
    const std::string after = shownPart(line.substr(editor.cursor()), utf8);
    std::size_t cells = 0;
    std::size_t split = 0;
    std::mbstate_t state{};
    const auto next = [&](std::size_t pos, int& columns) {
        wchar_t character = 0;
        const std::size_t length =
            std::mbrtowc(&character, row.data() + pos, row.size() - pos, &state);
        columns = ::wcwidth(character);
        return length;
    };
    while (cells < column) {
        if (split >= row.size()) {
            fail("the cursor beyond the text", drawn);
        }
        int columns = 0;
        split += next(split, columns);
        cells += static_cast<std::size_t>(columns);
    }
    if (cells != column) {
        fail("the cursor inside a wide character", drawn);
    }
    // A row with room for any one character shows the cursor's.
    if (editor.cursor() < line.size() && row.size() == split && column + 10 <= usable) {
        fail("the cursor's character not shown", drawn);
    }
    for (;;) {
        const std::string_view left = std::string_view(row).substr(0, split);
        const std::string_view right = std::string_view(row).substr(split);
        if ((endsWith(before, left) || endsWith(left, before)) &&
            std::string_view(after).substr(0, right.size()) == right) {
            return;
        }
        int columns = 0;
        const std::size_t length = split < row.size() ? next(split, columns) : 0;
        if (length == 0 || columns != 0) {
            fail("the cursor where the line's cursor is not", drawn);
        }
        split += length;
    }
}

}  // namespace

// The first four bytes are two window widths, taken in turn as the window is
// resized between keys, the fifth says whether the line is read as UTF-8
// (bit 0) and whether cursor reports are due (bit 1), the rest are keys,
// drawn after every few. libFuzzer calls the target by this name.
// NOLINTNEXTLINE(readability-identifier-naming)
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
    if (size < 5) {
        return 0;
    }
    const std::size_t widths[2] = {static_cast<std::size_t>(data[0]) << 8 | data[1],
                                   static_cast<std::size_t>(data[2]) << 8 | data[3]};
    const bool utf8 = (data[4] & 1) != 0;
    LineEditor editor(utf8);
    editor.begin();
    std::string_view keys(reinterpret_cast<const char*>(data) + 5, size - 5);
    const std::string lead = "key? value ? ";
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
        if (editor.cursor() > editor.line().size() ||
            !isClusterBoundary(editor.line(), editor.cursor(), utf8)) {
            std::abort();
        }
        const std::size_t width = widths[round % 2];
        for (const std::size_t leadSize : {lead.size(), keys.size() % 14}) {
            const std::string drawn =
                editor.draw(std::string_view(lead).substr(0, leadSize), width).bytes;
            std::string row;
            const std::size_t column = checkRow(drawn, width, row);
            checkCursor(drawn, row, column, (width == 0 ? 80 : width) - 1, editor, utf8);
        }
        if (event == LineEditor::Event::entered || event == LineEditor::Event::endOfInput) {
            editor.takeLine();
            editor.begin();
        }
    }
    return 0;
}
