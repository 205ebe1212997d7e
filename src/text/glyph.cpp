/*
 * Cuts a line's bytes into glyphs and clusters, finds their borders in both directions and renders
 * a glyph as visible text. Going forward, glyphAt decodes from the position given; going back, the
 * code looks for a lead byte and decodes forward from there, so that both ways agree on the
 * borders. The cluster functions stand on the glyph ones. Widths come from the C library's locale,
 * so useLocaleForGlyphs has to run before them.
 */
#include "glyph.h"

#include <langinfo.h>

#include <clocale>
#include <cstdio>
#include <cstring>

// The lead byte carries the length mark and the top bits, each later byte six bits more: U+20AC
// takes the third branch and becomes E2 82 AC. Surrogates are not refused here, so callers keep
// them out.
void appendUtf8(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

std::size_t utf8SequenceAt(std::string_view text, std::size_t pos, char32_t& codePoint) {
    const unsigned char lead = byteAt(text, pos);
    std::size_t length = 0;
    // The least code point that needs this length. A result below it is overlong: C0 80 decodes to
    // 0, under 0x80, and is refused.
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
        // For E2 82 AC the value grows from 0x2 to 0x82 to 0x20AC. A later failure leaves it half
        // built, so callers go by the length returned.
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    if (codePoint < smallest || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return 0;
    }
    return length;
}

bool changesItsNeighbours(char32_t codePoint) {
    return (codePoint >= 0x202A && codePoint <= 0x202E) ||
           (codePoint >= 0x2066 && codePoint <= 0x2069) || codePoint == 0x200D;
}

Glyph singleByteGlyph(unsigned char byte) {
    if (byte >= 0xA0) {
        const wint_t wide = btowc(byte);
        const int width = wide == WEOF ? -1 : ::wcwidth(static_cast<wchar_t>(wide));
        if (width >= 0) {
            return {1, static_cast<std::size_t>(width), Glyph::Look::asIs};
        }
    }
    return {1, 4, Glyph::Look::byte};  // \x9b
}

Glyph glyphAt(std::string_view text, std::size_t pos, bool utf8) {
    const unsigned char byte = byteAt(text, pos);
    // Tested before the ASCII range, which would otherwise pass 0x1B or 0x7F to the terminal raw.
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
    const int width = changesItsNeighbours(codePoint) ? -1 : printedWidth(codePoint);
    if (width >= 0) {
        return {length, static_cast<std::size_t>(width), Glyph::Look::asIs};
    }
    // \u0088 or \U0001fffe
    return {length, codePoint > 0xFFFF ? 10u : 6u, Glyph::Look::codePoint};
}

bool isGlyphBoundary(std::string_view text, std::size_t pos, bool utf8) {
    if (!utf8 || pos == 0 || pos >= text.size() || !isContinuationByte(byteAt(text, pos))) {
        return true;
    }
    // A sequence has at most four bytes, so its lead stands no more than three before a pos inside
    // it.
    for (std::size_t back = 1; back <= 3 && back <= pos; ++back) {
        const std::size_t start = pos - back;
        if (!isContinuationByte(byteAt(text, start))) {
            char32_t codePoint = 0;
            // In E2 82 AC, pos 2 finds the lead 2 back with length 3, so pos is inside. A
            // malformed sequence gives 0, and its bytes stand apart.
            return utf8SequenceAt(text, start, codePoint) <= back;
        }
    }
    return true;
}

std::size_t glyphBefore(std::string_view text, std::size_t pos, bool utf8) {
    if (utf8) {
        for (std::size_t back = 1; back <= 4 && back <= pos; ++back) {
            const std::size_t start = pos - back;
            if (!isContinuationByte(byteAt(text, start))) {
                char32_t codePoint = 0;
                // The sequence must end exactly at pos. In 61 80 the lead 61 has length 1 but
                // stands 2 back, so 80 is a glyph by itself.
                if (utf8SequenceAt(text, start, codePoint) == back) {
                    return start;
                }
                break;
            }
        }
    }
    return pos - 1;
}

namespace {

// The run of combining characters that ends at pos, a glyph boundary: how many, counted up
// to limit, and where it begins; based when a glyph that is not one
// stands before it, found within the limit.
struct CombiningRun {
    std::size_t length = 0;
    std::size_t start = 0;
    bool based = false;
};

// Steps back a glyph at a time; the limit bounds the cost on a long run. When no base was found, a
// start above 0 means that the limit stopped the walk.
CombiningRun combiningRunBefore(std::string_view text, std::size_t pos, bool utf8,
                                std::size_t limit) {
    CombiningRun run;
    run.start = pos;
    while (run.start > 0 && run.length < limit) {
        const std::size_t before = glyphBefore(text, run.start, utf8);
        if (!glyphAt(text, before, utf8).isCombining()) {
            run.based = true;
            run.start = before;
            return run;
        }
        ++run.length;
        run.start = before;
    }
    return run;
}

}  // namespace

bool isClusterBoundary(std::string_view text, std::size_t pos, bool utf8) {
    if (!isGlyphBoundary(text, pos, utf8)) {
        return false;
    }
    if (pos == 0 || pos >= text.size() || !glyphAt(text, pos, utf8).isCombining()) {
        return true;
    }
    // A combining character begins a cluster of its own once the cluster before holds as
    // many glyphs as a cluster may: a base and combiningInACluster of them, or, at the line's
    // start, one and combiningInACluster more.
    const CombiningRun run = combiningRunBefore(text, pos, utf8, combiningInACluster + 1);
    // With a cap of 30, a base and 30 combining glyphs are full, so the 31st starts a cluster.
    // After 31 the walk stops at its limit unbased, and 31 >= 31 holds too: each further one
    // stands alone.
    return run.length >= (run.based ? combiningInACluster : combiningInACluster + 1);
}

std::size_t clusterBoundaryFrom(std::string_view text, std::size_t pos, bool utf8) {
    while (!isClusterBoundary(text, pos, utf8)) {
        ++pos;
    }
    return pos;
}

std::size_t clusterEnd(std::string_view text, std::size_t pos, bool utf8) {
    const Glyph head = glyphAt(text, pos, utf8);
    // At position 0 a combining head has nothing to join, and leads a cluster of up to 30 more.
    const bool alone = head.isCombining() && pos > 0;  // one past a full cluster
    pos += head.size;
    for (std::size_t taken = 0; !alone && taken < combiningInACluster && pos < text.size();
         ++taken) {
        const Glyph next = glyphAt(text, pos, utf8);
        if (!next.isCombining()) {
            break;
        }
        pos += next.size;
    }
    return pos;
}

std::size_t clusterStart(std::string_view text, std::size_t pos, bool utf8) {
    const CombiningRun run = combiningRunBefore(text, pos, utf8, combiningInACluster + 2);
    // A start of 0 tells a run that opens the line from one cut short by the limit.
    if (run.based ? run.length <= combiningInACluster
                  : run.start == 0 && run.length <= combiningInACluster + 1) {
        return run.start;
    }
    return glyphBefore(text, pos, utf8);  // one past a full cluster
}

void appendShown(std::string& out, std::string_view text, std::size_t pos, Glyph glyph) {
    const unsigned char byte = byteAt(text, pos);
    char escaped[16];
    switch (glyph.look) {
        case Glyph::Look::asIs:
            out.append(text.substr(pos, glyph.size));
            return;
        case Glyph::Look::caret:
            out += '^';
            // Flipping bit 6 gives the caret character: 0x01 becomes A, 0x7F becomes ?.
            out += static_cast<char>(byte ^ 0x40);
            return;
        case Glyph::Look::byte:
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            break;
        case Glyph::Look::codePoint: {
            char32_t codePoint = 0;
            // Glyph does not keep the code point, so it is decoded again; glyphAt chose this look
            // only after a decode that succeeded.
            utf8SequenceAt(text, pos, codePoint);
            // The text's length, 10 or 6 characters, must match the cells glyphAt reckons.
            std::snprintf(escaped, sizeof escaped, codePoint > 0xFFFF ? "\\U%08x" : "\\u%04x",
                          static_cast<unsigned>(codePoint));
            break;
        }
    }
    out += escaped;
}

namespace {

bool asciiLettersOnly = false;

}  // namespace

bool useLocaleForGlyphs() {
    const char* name = std::setlocale(LC_CTYPE, "");
    asciiLettersOnly = false;
    // glibc names POSIX C too.
    if (name == nullptr || std::strcmp(name, "C") == 0) {
        asciiLettersOnly = true;
        // C.UTF-8 can bring case forms beyond ASCII along with the widths; the flag set above
        // still holds letter case to ASCII.
        if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) {
            std::setlocale(LC_CTYPE, "C");
        }
        return true;
    }
    return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

bool casesBeyondAscii() { return !asciiLettersOnly; }
