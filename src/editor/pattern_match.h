#ifndef SYMTAB_PATTERN_MATCH_H
#define SYMTAB_PATTERN_MATCH_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The first or the last place in a text that holds a pattern, found in one
// pass over the text, forward or backward: Knuth, Morris and Pratt's
// search, which for the last place reads the text and the pattern from
// their ends. Its time is in proportion to the text whatever the pattern,
// so no query can make a search quadratic, as a plain comparison at every
// place (or Horspool's) can.
class PatternMatch {
public:
    explicit PatternMatch(std::string_view pattern);

    // Where the last match that lies wholly in text[0, end) starts, or npos.
    // An empty pattern matches at end.
    std::size_t lastIn(std::string_view text, std::size_t end) const;

    // Where the first match that starts at from or after it starts, or npos.
    // An empty pattern matches at from, within the text.
    std::size_t firstIn(std::string_view text, std::size_t from) const;

private:
    // The pattern read each way, and for each length of it matched, the
    // longest shorter length that still matches when the next byte does not.
    struct Reading {
        std::string bytes;
        std::vector<std::size_t> fallback;

        explicit Reading(std::string bytes);

        // How many bytes from first on are read until the pattern is
        // matched, or npos.
        template <typename Iterator>
        std::size_t readTo(Iterator first, Iterator last) const;
    };
    Reading forward;
    Reading backward;
};

#endif
