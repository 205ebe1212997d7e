#ifndef SYMTAB_LAST_MATCH_H
#define SYMTAB_LAST_MATCH_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The last place in a text that holds a pattern, found in one pass backward
// over the text: Knuth, Morris and Pratt's search with the text and the
// pattern both read from their ends. Its time is in proportion to the text
// whatever the pattern, so no query can make a search quadratic, as a plain
// comparison at every place (or Horspool's) can.
class LastMatch {
public:
    explicit LastMatch(std::string_view pattern);

    // Where the last match that lies wholly in text[0, end) starts, or npos.
    // An empty pattern matches at end.
    std::size_t in(std::string_view text, std::size_t end) const;

private:
    std::string reversed;
    // For each length of the reversed pattern matched, the longest shorter
    // length that still matches when the next byte does not.
    std::vector<std::size_t> fallback;
};

#endif
