/*
 * Works out which word a Tab completes and which keys could finish it. completedWord cuts the word
 * out of the line and counts the words before it; matchesOf walks the keys once for such a word.
 * Neither keeps state between calls.
 */
#include "completion.h"

#include <algorithm>

#include "glyph.h"
#include "white_space.h"

CompletedWord completedWord(std::string_view line, std::size_t cursor, bool keyFirst) {
    std::size_t start = cursor;
    while (start > 0 && !isWordSpace(line[start - 1])) {
        --start;
    }
    std::size_t wordsBefore = 0;
    for (std::size_t pos = 0; pos < start; ++pos) {
        wordsBefore += !isWordSpace(line[pos]) && (pos == 0 || isWordSpace(line[pos - 1])) ? 1 : 0;
    }
    // Keys and values alternate, so parity decides: at the end of "ab 12 c", two words precede c,
    // which with keyFirst stands in a key's place.
    return {start, (wordsBefore % 2 == 0) == keyFirst};
}

namespace {

bool endsAClusterInAll(const std::vector<std::string_view>& keys, std::size_t pos) {
    return std::all_of(keys.begin(), keys.end(),
                       [pos](std::string_view key) { return isClusterBoundary(key, pos, true); });
}

}  // namespace

Matches matchesOf(const KeysStartingWith& source, std::string_view word, bool utf8) {
    Matches matches;
    if (!source) {
        return matches;
    }
    // One walk of the keys, which keeps a view of each that matches and
    // narrows what all share as it goes.
    source(word, [&matches](std::string_view key) {
        // The first key sets shared to its whole length and later ones only shorten it: abcd, then
        // abef, leaves 2.
        if (matches.keys.empty()) {
            matches.shared = key.size();
        } else if (const std::string_view first = matches.keys.front().substr(0, matches.shared);
                   key.substr(0, first.size()) != first) {
            matches.shared = static_cast<std::size_t>(
                std::mismatch(first.begin(), first.end(), key.begin(), key.end()).first -
                first.begin());
        }
        matches.keys.push_back(key);
    });
    if (utf8) {
        const std::string_view first = matches.keys.empty() ? word : matches.keys.front();
        // A cut must suit every key: "e" and "e" with a combining accent share one byte, but a
        // mark follows it in the second, so shared steps back, never below the word.
        while (matches.shared > word.size() && !endsAClusterInAll(matches.keys, matches.shared)) {
            matches.shared = std::max(glyphBefore(first, matches.shared, true), word.size());
        }
    }
    return matches;
}
