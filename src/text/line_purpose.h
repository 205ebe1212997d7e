#ifndef SYMTAB_LINE_PURPOSE_H
#define SYMTAB_LINE_PURPOSE_H

#include <functional>
#include <string_view>

// Every key held that starts with a prefix, each given to a visitor as it
// stands where it is held, which it does while a line is read: how the line
// editor learns the table's keys without knowing the table.
using KeyVisitor = std::function<void(std::string_view key)>;
using KeysStartingWith = std::function<void(std::string_view prefix, const KeyVisitor& each)>;

// What a line read at the terminal is for: whether its first word stands in
// a key's place (the line began at the key's prompt; words then take turns,
// a value's place after a key's), and the keys a word there may complete.
struct LinePurpose {
    bool keyFirst = true;
    const KeysStartingWith* keys = nullptr;
};

#endif
