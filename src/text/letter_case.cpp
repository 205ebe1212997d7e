/*
 * Changes letter case one character at a time by the C library's locale: inLetterCase decodes,
 * caseOf maps and appendUtf8 encodes again. The result may differ in length from the text.
 */
#include "letter_case.h"

#include <cctype>
#include <cwctype>

#include "glyph.h"

namespace {

// A case form that is no well-formed code point leaves the character as it
// was.
char32_t caseOf(char32_t codePoint, bool upper) {
    const std::wint_t mapped = upper ? std::towupper(static_cast<std::wint_t>(codePoint))
                                     : std::towlower(static_cast<std::wint_t>(codePoint));
    const auto result = static_cast<char32_t>(mapped);
    // appendUtf8 does not check its input, so surrogates and values out of range, WEOF among them,
    // stop here.
    const bool wellFormed = result <= 0x10FFFF && (result < 0xD800 || result > 0xDFFF);
    return wellFormed ? result : codePoint;
}

}  // namespace

std::string inLetterCase(std::string_view text, LetterCase how, bool utf8) {
    std::string out;
    out.reserve(text.size());
    // Capitalised: upper until the first letter or digit is passed.
    bool upper = how != LetterCase::lower;
    for (std::size_t pos = 0; pos < text.size();) {
        bool letterOrDigit = false;
        char32_t codePoint = 0;
        const std::size_t size = utf8 ? utf8SequenceAt(text, pos, codePoint) : 1;
        if (!utf8) {
            const int byte = byteAt(text, pos);
            out += static_cast<char>(upper ? std::toupper(byte) : std::tolower(byte));
            letterOrDigit = std::isalnum(byte) != 0;
        } else if (size == 0 || (codePoint >= 0x80 && !casesBeyondAscii())) {
            // Copied unchanged and not counted as a letter, so under the C locale a capital still
            // waits: "éa" becomes "éA".
            out.append(text, pos, size == 0 ? 1 : size);
        } else {
            appendUtf8(out, caseOf(codePoint, upper));
            letterOrDigit = std::iswalnum(static_cast<std::wint_t>(codePoint)) != 0;
        }
        // A digit uses up the capital too: "(abc" becomes "(Abc", but "1st" stays "1st".
        if (how == LetterCase::capitalised && letterOrDigit) {
            upper = false;
        }
        pos += size == 0 ? 1 : size;
    }
    return out;
}
