#ifndef SYMTAB_GLYPH_H
#define SYMTAB_GLYPH_H

#include <langinfo.h>
#include <wchar.h>

#include <clocale>
#include <cstddef>
#include <cstdio>
#include <cstring>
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
    // and with it one step of the cursor.
    bool isMark() const { return cells == 0 && look == Look::asIs; }
};

inline unsigned char byteAt(std::string_view text, std::size_t pos) {
    return static_cast<unsigned char>(text[pos]);
}

inline bool isContinuationByte(unsigned char byte) { return (byte & 0xC0) == 0x80; }

inline bool isControlByte(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

// The length of the well-formed UTF-8 sequence that starts at pos (no
// overlong forms, no surrogates, nothing above U+10FFFF), with its code
// point; 0 when none starts there.
inline std::size_t utf8SequenceAt(std::string_view text, std::size_t pos, char32_t& codePoint) {
    const unsigned char lead = byteAt(text, pos);
    std::size_t length = 0;
    char32_t smallest = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        smallest = 0x80;
        codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        smallest = 0x800;
        codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        smallest = 0x10000;
        codePoint = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() - pos < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = byteAt(text, pos + i);
        if (!isContinuationByte(next)) {
            return 0;
        }
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    if (codePoint < smallest || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return 0;
    }
    return length;
}

// The columns a printable character takes, or -1 when the terminal would not
// print it (C1 controls, unassigned code points).
// Every code point fits: the decoder yields none above U+10FFFF.
static_assert(WCHAR_MAX >= 0x10FFFF, "wchar_t holds every code point");
inline int printedWidth(char32_t codePoint) { return ::wcwidth(static_cast<wchar_t>(codePoint)); }

// The embedding, override and isolate controls reorder the rest of a row on
// a terminal that lays out text of both directions, so that a key could
// look like another; they are shown as the C1 controls are. The marks and
// joiners that text needs are not among them.
inline bool isDirectionControl(char32_t codePoint) {
    return (codePoint >= 0x202A && codePoint <= 0x202E) ||
           (codePoint >= 0x2066 && codePoint <= 0x2069);
}

// A byte of a locale that is not UTF-8: its own character. 0x80 to 0x9F are
// C1 controls there too, whatever the locale says.
inline Glyph singleByteGlyph(unsigned char byte) {
    if (byte >= 0xA0) {
        const wint_t wide = btowc(byte);
        const int width = wide == WEOF ? -1 : ::wcwidth(static_cast<wchar_t>(wide));
        if (width >= 0) {
            return {1, static_cast<std::size_t>(width), Glyph::Look::asIs};
        }
    }
    return {1, 4, Glyph::Look::byte};  // \x9b
}

// The glyph that starts at pos, which must be a glyph boundary before the end.
inline Glyph glyphAt(std::string_view text, std::size_t pos, bool utf8) {
    const unsigned char byte = byteAt(text, pos);
    if (isControlByte(byte)) {
        return {1, 2, Glyph::Look::caret};
    }
    if (byte < 0x80) {
        return {1, 1, Glyph::Look::asIs};
    }
    if (!utf8) {
        return singleByteGlyph(byte);
    }
    char32_t codePoint = 0;
    const std::size_t length = utf8SequenceAt(text, pos, codePoint);
    if (length == 0) {
        return {1, 4, Glyph::Look::byte};  // \xff
    }
    const int width = isDirectionControl(codePoint) ? -1 : printedWidth(codePoint);
    if (width >= 0) {
        return {length, static_cast<std::size_t>(width), Glyph::Look::asIs};
    }
    // \u0088 or \U0001fffe
    return {length, codePoint > 0xFFFF ? 10u : 6u, Glyph::Look::codePoint};
}

// Whether pos falls between two glyphs. Only a byte that continues a
// well-formed sequence starting before pos lies inside a glyph.
inline bool isGlyphBoundary(std::string_view text, std::size_t pos, bool utf8) {
    if (!utf8 || pos == 0 || pos >= text.size() || !isContinuationByte(byteAt(text, pos))) {
        return true;
    }
    for (std::size_t back = 1; back <= 3 && back <= pos; ++back) {
        const std::size_t start = pos - back;
        if (!isContinuationByte(byteAt(text, start))) {
            char32_t codePoint = 0;
            return utf8SequenceAt(text, start, codePoint) <= back;
        }
    }
    return true;
}

// Where the glyph that ends at pos, a glyph boundary after the start, begins.
inline std::size_t glyphBefore(std::string_view text, std::size_t pos, bool utf8) {
    if (utf8) {
        for (std::size_t back = 1; back <= 4 && back <= pos; ++back) {
            const std::size_t start = pos - back;
            if (!isContinuationByte(byteAt(text, start))) {
                char32_t codePoint = 0;
                if (utf8SequenceAt(text, start, codePoint) == back) {
                    return start;
                }
                break;
            }
        }
    }
    return pos - 1;
}

// Whether pos falls between two steps of the cursor: a glyph boundary that
// is not followed by a mark.
inline bool isClusterBoundary(std::string_view text, std::size_t pos, bool utf8) {
    return isGlyphBoundary(text, pos, utf8) &&
           (pos == 0 || pos >= text.size() || !glyphAt(text, pos, utf8).isMark());
}

// The first cluster boundary from pos on: where a cursor that an edit or a
// match left inside a step stands.
inline std::size_t clusterBoundaryFrom(std::string_view text, std::size_t pos, bool utf8) {
    while (!isClusterBoundary(text, pos, utf8)) {
        ++pos;
    }
    return pos;
}

// Where the step after the one at pos, a cluster boundary before the end,
// begins: past a glyph and the marks that follow it.
inline std::size_t clusterEnd(std::string_view text, std::size_t pos, bool utf8) {
    pos += glyphAt(text, pos, utf8).size;
    while (pos < text.size()) {
        const Glyph next = glyphAt(text, pos, utf8);
        if (!next.isMark()) {
            break;
        }
        pos += next.size;
    }
    return pos;
}

// Where the step that ends at pos, a cluster boundary after the start, begins.
inline std::size_t clusterStart(std::string_view text, std::size_t pos, bool utf8) {
    pos = glyphBefore(text, pos, utf8);
    while (pos > 0 && glyphAt(text, pos, utf8).isMark()) {
        pos = glyphBefore(text, pos, utf8);
    }
    return pos;
}

// Appends the glyph at pos as the screen shows it. This is the one rule for
// every character that comes from a key: the line being edited and the
// program's own text at a terminal both show it so.
inline void appendShown(std::string& out, std::string_view text, std::size_t pos, Glyph glyph) {
    const unsigned char byte = byteAt(text, pos);
    char escaped[16];
    switch (glyph.look) {
        case Glyph::Look::asIs:
            out.append(text.substr(pos, glyph.size));
            return;
        case Glyph::Look::caret:
            out += '^';
            out += static_cast<char>(byte ^ 0x40);
            return;
        case Glyph::Look::byte:
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            break;
        case Glyph::Look::codePoint: {
            char32_t codePoint = 0;
            utf8SequenceAt(text, pos, codePoint);
            std::snprintf(escaped, sizeof escaped, codePoint > 0xFFFF ? "\\U%08x" : "\\u%04x",
                          static_cast<unsigned>(codePoint));
            break;
        }
    }
    out += escaped;
}

// Sets the locale from which each character takes its width, and says
// whether text from keys is read as UTF-8. A locale of C, POSIX or none says
// nothing of bytes above 127, and UTF-8 is then the likeliest reading; any
// other encoding but UTF-8 is read a byte at a time.
inline bool useLocaleForGlyphs() {
    const char* name = std::setlocale(LC_CTYPE, "");
    if (name == nullptr || std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0) {
        if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) {
            std::setlocale(LC_CTYPE, "C");
        }
        return true;
    }
    return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

#endif
