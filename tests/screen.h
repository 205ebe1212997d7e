#ifndef SYMTAB_TESTS_SCREEN_H
#define SYMTAB_TESTS_SCREEN_H

#include <cstddef>
#include <string>
#include <string_view>

struct VTerm;
struct VTermScreen;

// What a person sees on a terminal: the bytes a program writes, interpreted
// by a real terminal emulator (libvterm, which cuts rows when the window
// narrows rather than reflowing them), as rows of cells and a cursor.
// libvterm knows no dim (SGR 2): the screen takes it for italic (SGR 3),
// which symtab never writes, so that a test can tell it.
class Screen {
public:
    Screen(std::size_t rows, std::size_t columns);
    ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    // Bytes the program wrote to the terminal.
    void feed(std::string_view bytes);

    // What the terminal answers the program (a cursor position report, for
    // instance); taken, so that each answer is sent once.
    std::string takeAnswers();

    void resize(std::size_t rows, std::size_t columns);

    // Row `row` as UTF-8, up to its last cell that anything was written to;
    // a cell never written, or erased, reads as a space before that.
    std::string row(std::size_t row) const;
    // Row `row` as a person reads it: a space written at its end is the same
    // as a cell erased.
    std::string rowAsSeen(std::size_t row) const;

    // How each cell of row `row` is shown: ' ' plain, 's' in standout
    // (reverse), 'd' dim, 'u' underlined, one character a cell.
    std::string attributes(std::size_t row) const;

    std::size_t cursorRow() const;
    std::size_t cursorColumn() const;
    std::size_t rows() const { return height; }

    // Every row, one a line, for a failure's message.
    std::string dump() const;

private:
    VTerm* terminal;
    VTermScreen* screen;
    std::size_t height;
    std::size_t width;
    // The start of a character that the last write cut, on a row of one
    // column.
    std::string cut;
};

#endif
