// Feeds the line editor's core arbitrary keys and window widths, and checks
// that every row it draws stays within the width, uses only the sequences it
// may, and shows no byte that would command the terminal.

#include <wchar.h>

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
// optionally "\x1b[<n>C". Returns the column the cursor ends in.
std::size_t checkRow(std::string_view drawn, std::size_t width) {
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
        if (column > usable) {
            fail("the cursor beyond the row", drawn);
        }
    }
    if (column == 0) {
        fail("cursor-forward by 0, which terminals take as 1", drawn);
    }
    return column;
}

}  // namespace

// The first two bytes are the window's width, the third says whether the
// line is read as UTF-8, the rest are keys, drawn after every few. libFuzzer
// calls the target by this name.
// NOLINTNEXTLINE(readability-identifier-naming)
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
    if (size < 3) {
        return 0;
    }
    const std::size_t width = static_cast<std::size_t>(data[0]) << 8 | data[1];
    LineEditor editor((data[2] & 1) != 0);
    editor.begin();
    std::string_view keys(reinterpret_cast<const char*>(data) + 3, size - 3);
    const std::string lead = "key? value ? ";
    while (!keys.empty()) {
        // Pieces of 1 to 8 keys, as reads from a terminal come.
        const std::size_t piece = std::min<std::size_t>(keys.size(), 1 + keys.size() % 8);
        LineEditor::Event event = LineEditor::Event::none;
        const std::size_t taken = editor.feed(keys.substr(0, piece), event);
        if (taken == 0 || taken > piece) {
            std::abort();
        }
        keys.remove_prefix(taken);
        if (editor.cursor() > editor.line().size() ||
            !isGlyphBoundary(editor.line(), editor.cursor(), (data[2] & 1) != 0)) {
            std::abort();
        }
        checkRow(editor.draw(lead, width), width);
        checkRow(editor.draw(std::string_view(lead).substr(0, keys.size() % 14), width), width);
        if (event == LineEditor::Event::entered || event == LineEditor::Event::endOfInput) {
            editor.takeLine();
            editor.begin();
        }
    }
    return 0;
}
