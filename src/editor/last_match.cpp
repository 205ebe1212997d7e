/*
 * Finds the last occurrence of a pattern in a text by matching the reversed pattern from the
 * text's end backward; the constructor builds the fallback table that in() uses to go on after a
 * mismatch without rereading text.
 */
#include "last_match.h"

LastMatch::LastMatch(std::string_view pattern)
    : reversed(pattern.rbegin(), pattern.rend()), fallback(pattern.size(), 0) {
    std::size_t matched = 0;
    for (std::size_t i = 1; i < reversed.size(); ++i) {
        while (matched > 0 && reversed[i] != reversed[matched]) {
            matched = fallback[matched - 1];
        }
        if (reversed[i] == reversed[matched]) {
            ++matched;
        }
        fallback[i] = matched;
    }
}

std::size_t LastMatch::in(std::string_view text, std::size_t end) const {
    if (reversed.empty()) {
        return end;
    }
    std::size_t matched = 0;
    for (std::size_t at = end; at-- > 0;) {
        if (matched == 0) {
            // Nothing matched yet: on to the pattern's last byte at once.
            at = text.substr(0, at + 1).rfind(reversed[0]);
            if (at == std::string_view::npos) {
                return std::string_view::npos;
            }
        }
        while (matched > 0 && reversed[matched] != text[at]) {
            matched = fallback[matched - 1];
        }
        if (reversed[matched] == text[at]) {
            ++matched;
        }
        // The scan goes backward, so the byte that completes the match is its first: "aba" in
        // "ababa" with end 5 gives 2.
        if (matched == reversed.size()) {
            return at;
        }
    }
    return std::string_view::npos;
}
