#ifndef SYMTAB_LETTER_CASE_H
#define SYMTAB_LETTER_CASE_H

#include <string>
#include <string_view>

// The case a word's letters are put in: every letter upper or lower, or the
// first letter upper and the rest lower.
enum class LetterCase { upper, lower, capitalised };

// The text with its letters in that case, as the locale's case forms have
// them: each character of a UTF-8 text that has one (under the C locale,
// the ASCII letters), or each byte of a text in another encoding. Bytes
// that are not part of a character stay as they are.
std::string inLetterCase(std::string_view text, LetterCase how, bool utf8);

#endif
