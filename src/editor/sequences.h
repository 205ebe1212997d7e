#ifndef SYMTAB_SEQUENCES_H
#define SYMTAB_SEQUENCES_H

#include <cstddef>
#include <string>
#include <string_view>

#include "attribute.h"

// Every control the program writes to a terminal, named once: ECMA-48's,
// which every terminal since the VT102 knows, and what readline also
// writes.
namespace ecma48 {

inline constexpr std::string_view carriageReturn = "\r";
inline constexpr std::string_view lineFeed = "\n";
inline constexpr std::string_view backspace = "\b";
inline constexpr std::string_view bell = "\a";
// EL: from the cursor to the end of its row.
inline constexpr std::string_view eraseToRowEnd = "\x1b[K";
// ED: from the cursor to the end of the screen.
inline constexpr std::string_view eraseBelow = "\x1b[J";
// CUP to the screen's first row and column, and ED of the whole screen.
inline constexpr std::string_view cursorHome = "\x1b[H";
inline constexpr std::string_view eraseScreen = "\x1b[2J";
// DSR: where the cursor is, answered ESC [ row ; column R.
inline constexpr std::string_view askWhereTheCursorIs = "\x1b[6n";
// xterm's bracketed paste mode, which readline also uses: a paste comes
// between ESC [200~ and ESC [201~. A terminal that does not know it ignores
// both.
inline constexpr std::string_view bracketPastes = "\x1b[?2004h";
inline constexpr std::string_view stopBracketingPastes = "\x1b[?2004l";

// CAN: ends a control sequence that was cut in the middle, as an ending
// may cut one the drawing was writing.
inline constexpr std::string_view cancel = "\x18";

// SGR: text written from here on shown as `to`, where it was shown as
// `from`: each attribute on alone, and off again with all of them.
struct AttributeChange {
    Attribute from;
    Attribute to;
};
inline std::string_view graphicRendition(AttributeChange change) {
    constexpr std::string_view on[] = {"\x1b[m", "\x1b[7m", "\x1b[2m", "\x1b[4m"};
    constexpr std::string_view instead[] = {"\x1b[m", "\x1b[0;7m", "\x1b[0;2m", "\x1b[0;4m"};
    const auto index = static_cast<unsigned>(change.to);
    return change.from == Attribute::plain ? on[index] : instead[index];
}
inline constexpr std::string_view attributesOff = "\x1b[m";

// CUF and CUB: the cursor `count` columns on or back, count from 1.
inline std::string cursorForward(std::size_t count) {
    return "\x1b[" + std::to_string(count) + 'C';
}
inline std::string cursorBack(std::size_t count) { return "\x1b[" + std::to_string(count) + 'D'; }
// ICH and DCH: `count` blank cells put in at the cursor, the rest of the
// row moved right, or `count` cells taken out there, the rest moved left.
inline std::string insertCells(std::size_t count) { return "\x1b[" + std::to_string(count) + '@'; }
inline std::string deleteCells(std::size_t count) { return "\x1b[" + std::to_string(count) + 'P'; }
// CUU: the cursor `count` rows up, count from 1.
inline std::string cursorUp(std::size_t count) { return "\x1b[" + std::to_string(count) + 'A'; }
// CUP: the cursor to the start of `row`, from 1.
inline std::string cursorToRow(std::size_t row) { return "\x1b[" + std::to_string(row) + 'H'; }

}  // namespace ecma48

#endif
