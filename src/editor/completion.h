#ifndef SYMTAB_COMPLETION_H
#define SYMTAB_COMPLETION_H

#include <cstddef>
#include <string_view>
#include <vector>

#include "line_purpose.h"

// The word a Tab completes: what lies between the white space before the
// cursor and the cursor, from `start`; and whether it stands in a key's
// place, counted from the line's first word.
struct CompletedWord {
    std::size_t start;
    bool keysPlace;
};

CompletedWord completedWord(std::string_view line, std::size_t cursor, bool keyFirst);

// The keys that start with a word, as they stand where they are held, and
// how far all of them go alike: as many bytes as they share, cut back, when
// the keys are read as UTF-8, to where a character and its combining characters end.
struct Matches {
    std::vector<std::string_view> keys;
    std::size_t shared = 0;
};

Matches matchesOf(const KeysStartingWith& source, std::string_view word, bool utf8);

#endif
