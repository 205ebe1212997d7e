#ifndef SYMTAB_GLYPH_H
#define SYMTAB_GLYPH_H

#include <wchar.h>

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

// How the bytes of a line being edited are cut into characters and shown on
// the screen. A line is any bytes, so every byte belongs to exactly one glyph:
// a character of UTF-8 (when the line is read as UTF-8), or a single byte.
// What cannot be shown as it is, is shown visibly: control bytes in caret
// notation (^A), a byte that does not decode as \xff, and a character the
// terminal would not print as \u0088.
struct Glyph {
    std::size_t size;   // bytes of the line
    std::size_t cells;  // columns on the screen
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

// The glyph that starts at pos, which must be a glyph boundary before the end.
inline Glyph glyphAt(std::string_view text, std::size_t pos, bool utf8) {
    const unsigned char byte = byteAt(text, pos);
    if (isControlByte(byte)) {
        return {1, 2};
    }
    if (byte < 0x80) {
        return {1, 1};
    }
    char32_t codePoint = 0;
    const std::size_t length = utf8 ? utf8SequenceAt(text, pos, codePoint) : 0;
    if (length == 0) {
        return {1, 4};  // \xff
    }
    const int width = printedWidth(codePoint);
    if (width >= 0) {
        return {length, static_cast<std::size_t>(width)};
    }
    return {length, codePoint > 0xFFFF ? 10u : 6u};  // \u0088 or \U0001fffe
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

// Appends the glyph at pos as the screen shows it.
inline void appendShown(std::string& out, std::string_view text, std::size_t pos, Glyph glyph) {
    const unsigned char byte = byteAt(text, pos);
    char escaped[16];
    if (isControlByte(byte)) {
        out += '^';
        out += static_cast<char>(byte ^ 0x40);
    } else if (byte >= 0x80 && glyph.size == 1) {
        std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
        out += escaped;
    } else {
        char32_t codePoint = 0;
        if (byte >= 0x80 && utf8SequenceAt(text, pos, codePoint) == glyph.size &&
            printedWidth(codePoint) < 0) {
            std::snprintf(escaped, sizeof escaped, codePoint > 0xFFFF ? "\\U%08x" : "\\u%04x",
                          static_cast<unsigned>(codePoint));
            out += escaped;
        } else {
            out.append(text.substr(pos, glyph.size));
        }
    }
}

#endif
