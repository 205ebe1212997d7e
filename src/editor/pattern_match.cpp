/*
 * Builds a fallback table for the pattern and another for its reverse, then runs one matching loop
 * over forward or reverse iterators. Both searches turn the count of bytes read into a match's
 * start, and answer an empty pattern before the loop, which reads bytes[0].
 */
#include "pattern_match.h"

#include <algorithm>
#include <iterator>
#include <utility>

PatternMatch::Reading::Reading(std::string _bytes)
    : bytes(std::move(_bytes)), fallback(bytes.size(), 0) {
    std::size_t matched = 0;
    for (std::size_t i = 1; i < bytes.size(); ++i) {
        // A mismatch falls back to ever shorter lengths that still match; "abab" gives 0, 0, 1, 2.
        while (matched > 0 && bytes[i] != bytes[matched]) {
            matched = fallback[matched - 1];
        }
        if (bytes[i] == bytes[matched]) {
            ++matched;
        }
        fallback[i] = matched;
    }
}

template <typename Iterator>
std::size_t PatternMatch::Reading::readTo(Iterator first, Iterator last) const {
    std::size_t matched = 0;
    for (Iterator at = first; at != last; ++at) {
        if (matched == 0) {
            // Nothing matched yet: on to the pattern's first byte at once.
            at = std::find(at, last, bytes[0]);
            if (at == last) {
                return std::string::npos;
            }
        }
        // Only the matched length shrinks here; the text iterator never steps back.
        while (matched > 0 && bytes[matched] != *at) {
            matched = fallback[matched - 1];
        }
        if (bytes[matched] == *at) {
            ++matched;
        }
        if (matched == bytes.size()) {
            return static_cast<std::size_t>(std::distance(first, at)) + 1;
        }
    }
    return std::string::npos;
}

PatternMatch::PatternMatch(std::string_view pattern)
    : forward(std::string(pattern)), backward(std::string(pattern.rbegin(), pattern.rend())) {}

std::size_t PatternMatch::lastIn(std::string_view text, std::size_t end) const {
    if (backward.bytes.empty()) {
        return end;
    }
    // Needs end no greater than text.size(). For "ab" in "abcab" with end 5, two bytes are read
    // backward: 5 - 2 = 3.
    const std::size_t read = backward.readTo(std::make_reverse_iterator(text.begin() + end),
                                             std::make_reverse_iterator(text.begin()));
    return read == std::string::npos ? read : end - read;
}

std::size_t PatternMatch::firstIn(std::string_view text, std::size_t from) const {
    if (from > text.size()) {
        return std::string::npos;
    }
    if (forward.bytes.empty()) {
        return from;
    }
    const std::size_t read = forward.readTo(text.begin() + from, text.end());
    // For "ab" in "abcab" from 1, four bytes are read: 1 + 4 - 2 = 3.
    return read == std::string::npos ? read : from + read - forward.bytes.size();
}
