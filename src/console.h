#ifndef SYMTAB_CONSOLE_H
#define SYMTAB_CONSOLE_H

#include <cstdint>
#include <iostream>
#include <string>

#include "checked_output.h"
#include "parse_value.h"
#include "symbol_table.h"

// The console: the banner, then one pair after another from standard input
// into a fresh table, until the input ends. A read error ends the run with
// status 1.
inline void runConsole() {
    writeAndFlush(
        "Symbol Table\n"
        "Instructions:\n"
        "To insert: Enter a key string and then an integer value.\n");

    std::string key;
    std::string sval;
    SymbolTable st;
    for (;;) {
        writeAndFlush("key? ");
        if (!(std::cin >> key)) {
            break;
        }
        writeAndFlush("value ? ");
        // A key without a value is dropped: the input ended in the middle of a pair.
        if (!(std::cin >> sval)) {
            break;
        }
        const std::int32_t val = parseValue(sval);
        st.insertKeyVal(key, val);
        st.printMe();
        st.testLinks();
    }
    if (std::cin.bad()) {
        exitWithError("read error");
    }
}

#endif
