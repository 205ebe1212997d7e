#ifndef SYMTAB_PARSE_VALUE_H
#define SYMTAB_PARSE_VALUE_H

#include <algorithm>
#include <cstdint>
#include <string_view>

// atoi's grammar: an optional sign, then decimal digits up to the first
// character that is not one; no digits give 0. Unlike atoi, a number outside
// the 32-bit range saturates instead of being undefined.
inline std::int32_t parseValue(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::int64_t limit = negative ? 2147483648 : 2147483647;
    std::int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        magnitude = std::min(limit, magnitude * 10 + (text[i] - '0'));
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

#endif
