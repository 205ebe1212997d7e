#ifndef SYMTAB_GLYPH_H
#define SYMTAB_GLYPH_H

#include <wchar.h>

#include <cstddef>
#include <string>
#include <string_view>

// How the bytes of a line being edited are cut into characters and shown on
// the screen. A line is any bytes, so every byte belongs to exactly one glyph:
// a character of UTF-8 (when the line is read as UTF-8), or a single byte.
// What cannot be shown as it is, is shown visibly: control bytes in caret
// notation (^A), a byte that does not decode as \xff, and a character the
// terminal would not print as \u0088.
struct Glyph {
    // How the screen shows a glyph: as it is, or visibly as ^A, \xff, \u0088.
    enum class Look { asIs, caret, byte, codePoint };

    std::size_t size;   // bytes of the line
    std::size_t cells;  // columns on the screen
    Look look;

    // A combining accent and the like: drawn over the character before it,
    // and with it one cluster.
    bool isCombining() const { return cells == 0 && look == Look::asIs; }
};

inline unsigned char byteAt(std::string_view text, std::size_t pos) {
    return static_cast<unsigned char>(text[pos]);
}

inline bool isContinuationByte(unsigned char byte) { return (byte & 0xC0) == 0x80; }

inline bool isControlByte(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

// The length of the well-formed UTF-8 sequence that starts at pos (no
// overlong forms, no surrogates, nothing above U+10FFFF), with its code
// point; 0 when none starts there.
std::size_t utf8SequenceAt(std::string_view text, std::size_t pos, char32_t& codePoint);

// A code point of at most U+10FFFF, encoded in UTF-8 at the end of out.
void appendUtf8(std::string& out, char32_t codePoint);

// The columns a printable character takes, or -1 when the terminal would not
// print it (C1 controls, unassigned code points).
// Every code point fits: the decoder yields none above U+10FFFF.
static_assert(WCHAR_MAX >= 0x10FFFF, "wchar_t holds every code point");
inline int printedWidth(char32_t codePoint) { return ::wcwidth(static_cast<wchar_t>(codePoint)); }

// Characters that change how the terminal lays out their neighbours, shown
// as the C1 controls are. The embedding, override and isolate controls
// reorder the rest of a row on a terminal that lays out text of both
// directions, so that a key could look like another. The zero-width joiner
// makes some terminals (tmux) draw the character after it in the cell before,
// others not, so that no width the program reckons can be the row's. The
// direction marks and the non-joiner, which lay nothing out anew, are not
// among them.
bool changesItsNeighbours(char32_t codePoint);

// A byte of a locale that is not UTF-8: its own character. 0x80 to 0x9F are
// C1 controls there too, whatever the locale says.
Glyph singleByteGlyph(unsigned char byte);

// The glyph that starts at pos, which must be a glyph boundary before the end.
Glyph glyphAt(std::string_view text, std::size_t pos, bool utf8);

// Whether pos falls between two glyphs. Only a byte that continues a
// well-formed sequence starting before pos lies inside a glyph.
bool isGlyphBoundary(std::string_view text, std::size_t pos, bool utf8);

// Where the glyph that ends at pos, a glyph boundary after the start, begins.
std::size_t glyphBefore(std::string_view text, std::size_t pos, bool utf8);

// The cursor moves a cluster at a time: a glyph and the combining
// characters that follow it, at most this many (Unicode's stream-safe
// limit); those beyond them are
// clusters of their own, so that no key walks further than one cluster.
constexpr std::size_t combiningInACluster = 30;

// The glyphs a walk that shows text in `columns` may take, whatever their
// widths: as many as the columns, and one whole cluster more, so that even
// glyphs of no width cannot make it cost more than the columns shown.
constexpr std::size_t glyphsWithin(std::size_t columns) {
    return columns + combiningInACluster + 1;
}

// Whether pos falls between two clusters: a glyph boundary that is not
// followed by a combining character of the same cluster.
bool isClusterBoundary(std::string_view text, std::size_t pos, bool utf8);

// The first cluster boundary from pos on: where a cursor that an edit or a
// match left inside a cluster stands.
std::size_t clusterBoundaryFrom(std::string_view text, std::size_t pos, bool utf8);

// Where the cluster after the one at pos, a cluster boundary before the end,
// begins: past a glyph and the combining characters that follow it.
std::size_t clusterEnd(std::string_view text, std::size_t pos, bool utf8);

// Where the cluster that ends at pos, a cluster boundary after the start, begins.
std::size_t clusterStart(std::string_view text, std::size_t pos, bool utf8);

// Appends the glyph at pos as the screen shows it. This is the one rule for
// every character that comes from a key: the line being edited and the
// program's own text at a terminal both show it so.
void appendShown(std::string& out, std::string_view text, std::size_t pos, Glyph glyph);

// Sets the locale from which each character takes its width, and says
// whether text from keys is read as UTF-8. A locale of C, POSIX or none says
// nothing of bytes above 127, and UTF-8 is then the likeliest reading; any
// other encoding but UTF-8 is read a byte at a time.
bool useLocaleForGlyphs();

// Whether letters beyond ASCII have cases: not under a locale of C, POSIX
// or none, whose letters are ASCII's, though its text is read as UTF-8.
bool casesBeyondAscii();

#endif
