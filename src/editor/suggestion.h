#ifndef SYMTAB_SUGGESTION_H
#define SYMTAB_SUGGESTION_H

#include <cstddef>
#include <string>
#include <string_view>

#include "history.h"

// What fish suggests after a line typed: the rest of the newest line of the
// history that begins with it and goes on past it. The entry found is kept
// while the line stays the same, or is typed on as the entry goes on, so
// that the history is walked at most once for a line that changes it.
class Suggestion {
public:
    // A new line: the history may have changed since the last.
    void reset() { known = false; }

    // The rest suggested after `typed`, the whole line; empty where none.
    std::string_view after(const History& history, std::string_view typed);

    // The rest last found, where it was found for `typed`; empty otherwise.
    std::string_view foundFor(const History& history, std::string_view typed) const;

private:
    bool known = false;
    bool found = false;
    std::size_t entry = 0;
    std::string line;
};

#endif
