#ifndef SYMTAB_CONSOLE_H
#define SYMTAB_CONSOLE_H

#include <string>
#include <string_view>
#include <utility>

#include "parse_value.h"
#include "standard_output.h"
#include "symbol_table.h"
#include "token_reader.h"

// The console: the banner, then one pair after another from the input into
// a fresh table, until the input ends. offersKeys: at a terminal, the line
// editor is given a walk of the table's keys to complete from. Only there:
// on pipes the table's address never leaves this loop, so that its members
// stay in registers across the writes.
template <bool offersKeys = false>
void runConsole(TokenReader& input) {
    standardOutput.writeAndFlush(
        "Symbol Table\n"
        "Instructions:\n"
        "To insert: Enter a key string and then an integer value.\n");

    std::string key;
    std::string sval;
    SymbolTable st;
    if constexpr (offersKeys) {
        input.offerKeys([&st](std::string_view prefix,
                              const KeyVisitor& each) { st.keysStartingWith(prefix, each); },
                        [&st](std::string_view held) { return st.valueOf(held); });
    }
    // A key without a value is dropped: the input ended in the middle of a pair.
    while (input.readPair("key? ", key, "value ? ", sval)) {
        // The table takes the key over and the next one is read into a fresh
        // string, so a long key is not held twice here.
        st.insertKeyVal(std::move(key), parseValue(sval));
        st.printMe();
        st.testLinks();
    }
}

#endif
