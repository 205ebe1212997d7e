/*
 * Makes the short note shown for the word at the cursor: the value a key holds, or the number a
 * typed value would be stored as. The last answer is kept and reused while the word and its place
 * stay the same.
 */
#include "hint.h"

#include <cstdint>
#include <optional>

#include "completion.h"
#include "white_space.h"

std::string_view Hint::of(const LinePurpose& purpose, std::string_view line, std::size_t cursor) {
    const CompletedWord at = completedWord(line, cursor, purpose.keyFirst);
    // completedWord stops at the cursor, but the hint concerns the whole word, so its end is
    // sought too.
    std::size_t end = cursor;
    while (end < line.size() && !isWordSpace(line[end])) {
        ++end;
    }
    const std::string_view now = line.substr(at.start, end - at.start);
    if (now.empty()) {
        return {};
    }
    if (known && keysPlace == at.keysPlace && word == now) {
        return text;
    }
    known = true;
    keysPlace = at.keysPlace;
    word = now;
    text.clear();
    if (keysPlace && purpose.held != nullptr && *purpose.held) {
        if (const std::optional<std::int32_t> held = (*purpose.held)(word)) {
            text = "holds " + std::to_string(*held);
        }
    } else if (!keysPlace && purpose.storedAs != nullptr) {
        const std::string stored = std::to_string(purpose.storedAs(word));
        // Only a difference is worth showing: 007 gives "stored as 7", while 7 gives nothing.
        if (stored != word) {
            text = "stored as " + stored;
        }
    }
    return text;
}
