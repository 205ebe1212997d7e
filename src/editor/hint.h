#ifndef SYMTAB_HINT_H
#define SYMTAB_HINT_H

#include <cstddef>
#include <string>
#include <string_view>

#include "line_purpose.h"

// What the row shows at its right end for the word at the cursor: `holds N`
// for a key the table holds, in a key's place; `stored as N` for a value
// that the console would store as another number than it reads. The hint is
// kept while the word and its place stay the same, so that the table is
// looked in only when the word changes.
class Hint {
public:
    // A new line: the table may have changed since the last.
    void reset() { known = false; }

    // The hint for the word around `cursor` in line, which stands where
    // purpose says; empty where there is none.
    std::string_view of(const LinePurpose& purpose, std::string_view line, std::size_t cursor);

private:
    bool known = false;
    bool keysPlace = false;
    std::string word;
    std::string text;
};

#endif
