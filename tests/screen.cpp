/*
 * Runs written bytes through a libvterm terminal and reads the result back as text, attributes and
 * a cursor position. feed rewrites dim as italic before libvterm parses the bytes, and attributes
 * reports italic as 'd', so the two must change together. The terminal owns the cells and the
 * cursor; height and width are copies that resize keeps in step, and width decides whether feed
 * filters characters. Answers collect inside libvterm until takeAnswers empties them.
 */
#include "screen.h"

#include <locale.h>
#include <vterm.h>
#include <wchar.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "glyph.h"

namespace {

// The columns a character takes, as the C library's UTF-8 locale has it,
// whatever the locale of the test.
int columnsOf(char32_t c) {
    // Made once and kept for the run; uselocale changes the calling thread alone, and the locale
    // it replaced is put back below.
    static const locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    const locale_t before = ::uselocale(utf8);
    const int columns = ::wcwidth(static_cast<wchar_t>(c));
    ::uselocale(before);
    return columns;
}

// SGR 2, which libvterm ignores, as SGR 3, which it keeps.
std::string dimAsItalic(std::string_view bytes) {
    std::string out(bytes);
    for (std::size_t at = 0; (at = out.find("\x1b[", at)) != std::string::npos; at += 2) {
        std::size_t end = at + 2;
        while (end < out.size() && ((out[end] >= '0' && out[end] <= '9') || out[end] == ';')) {
            ++end;
        }
        // Other sequences, such as a cursor move ending in H, keep their parameters: a 2 there is
        // no attribute.
        if (end == out.size() || out[end] != 'm') {
            continue;
        }
        for (std::size_t param = at + 2; param < end;) {
            // min brings npos, or a semicolon past the sequence, back to its end. In ESC[0;2m the
            // second parameter becomes 3; in ESC[22m the length is 2, so it stays.
            const std::size_t stop = std::min(out.find(';', param), end);
            if (stop - param == 1 && out[param] == '2') {
                out[param] = '3';
            }
            param = stop + 1;
        }
    }
    return out;
}

}  // namespace

Screen::Screen(std::size_t rows, std::size_t columns)
    : terminal(vterm_new(static_cast<int>(rows), static_cast<int>(columns))),
      screen(vterm_obtain_screen(terminal)),
      height(rows),
      width(columns) {
    vterm_set_utf8(terminal, 1);
    vterm_screen_reset(screen, 1);
}

Screen::~Screen() { vterm_free(terminal); }

// libvterm (0.1.4) crashes on a character wider than a row of one column,
// which tmux does not show: on such a row this screen leaves it out too, and
// holds a character cut across writes until it is whole.
void Screen::feed(std::string_view written) {
    const std::string bytes = dimAsItalic(written);
    // A start held from a one-column row still goes through the loop below after a resize, to be
    // joined with its remaining bytes.
    if (width > 1 && cut.empty()) {
        vterm_input_write(terminal, bytes.data(), bytes.size());
        return;
    }
    const std::string text = cut + bytes;
    cut.clear();
    std::string shown;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (i + length > text.size() && width == 1) {
            cut = text.substr(i);
            break;
        }
        // Keeps the payload bits of the lead byte: for E6 97 A5 the length is 3 and the mask 0x0F,
        // so c goes from 6 to 0x197 to 0x65E5.
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k) {
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        if (width > 1 || length < 3 || columnsOf(c) != 2) {
            shown.append(text, i, length);
        }
        i += length;
    }
    vterm_input_write(terminal, shown.data(), shown.size());
}

std::string Screen::takeAnswers() {
    std::string answers;
    char buffer[256];
    while (const std::size_t n = vterm_output_read(terminal, buffer, sizeof buffer)) {
        answers.append(buffer, n);
    }
    return answers;
}

void Screen::resize(std::size_t rows, std::size_t columns) {
    vterm_set_size(terminal, static_cast<int>(rows), static_cast<int>(columns));
    height = rows;
    width = columns;
}

// Steps by each cell's width, so a two-column character is added once, and cuts the blanks after
// the last written cell. With "abc " and an erase to the end of a ten-column row, the six erased
// cells are dropped and the written space stays.
std::string Screen::row(std::size_t row) const {
    int rowCount = 0;
    int columns = 0;
    vterm_get_size(terminal, &rowCount, &columns);
    std::string text;
    std::size_t written = 0;  // the text's size up to its last written cell
    VTermPos pos{static_cast<int>(row), 0};
    while (pos.col < columns) {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen, pos, &cell);
        if (cell.chars[0] == 0) {
            text += ' ';
        } else {
            for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
                appendUtf8(text, cell.chars[i]);
            }
            written = text.size();
        }
        pos.col += cell.width > 0 ? cell.width : 1;
    }
    text.resize(written);
    return text;
}

std::string Screen::attributes(std::size_t row) const {
    int rowCount = 0;
    int columns = 0;
    vterm_get_size(terminal, &rowCount, &columns);
    std::string shown;
    for (VTermPos pos{static_cast<int>(row), 0}; pos.col < columns; ++pos.col) {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen, pos, &cell);
        // The first match wins, so a reversed cell that is also underlined gives 's'. Columns are
        // stepped one by one, so an index in the string is a column.
        shown += cell.attrs.reverse != 0     ? 's'
                 : cell.attrs.italic != 0    ? 'd'
                 : cell.attrs.underline != 0 ? 'u'
                                             : ' ';
    }
    return shown;
}

std::string Screen::rowAsSeen(std::size_t row) const {
    std::string text = this->row(row);
    // On a blank row find_last_not_of gives npos, and adding 1 wraps it to 0, so the whole text is
    // erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::size_t Screen::cursorRow() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(terminal), &pos);
    return static_cast<std::size_t>(pos.row);
}

std::size_t Screen::cursorColumn() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(terminal), &pos);
    return static_cast<std::size_t>(pos.col);
}

std::string Screen::dump() const {
    std::string all;
    for (std::size_t r = 0; r < height; ++r) {
        all += std::to_string(r) + "|" + row(r) + "\n";
    }
    return all;
}
