#ifndef SYMTAB_LINE_PURPOSE_H
#define SYMTAB_LINE_PURPOSE_H

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

// Every key held that starts with a prefix, each given to a visitor as it
// stands where it is held, which it does while a line is read: how the line
// editor learns the table's keys without knowing the table.
using KeyVisitor = std::function<void(std::string_view key)>;
using KeysStartingWith = std::function<void(std::string_view prefix, const KeyVisitor& each)>;

// The value held for a key, where the table holds it; and the value a
// word in a value's place is stored as: what the line editor tells of a
// word before it is entered.
using HeldValue = std::function<std::optional<std::int32_t>(std::string_view key)>;
using StoredAs = std::int32_t (*)(std::string_view word);

// What a line read at the terminal is for: whether its first word stands in
// a key's place (the line began at the key's prompt; words then take turns,
// a value's place after a key's), the keys a word there may complete, and
// what a word in either place will come to.
struct LinePurpose {
    bool keyFirst = true;
    const KeysStartingWith* keys = nullptr;
    const HeldValue* held = nullptr;
    StoredAs storedAs = nullptr;
};

#endif
