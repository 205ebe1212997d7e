#include <cstdint>
#include <iostream>
#include <string>

#include "checked_output.h"
#include "parse_value.h"
#include "symbol_table.h"

int main() {
    std::ios::sync_with_stdio(false);
    // Prompts are flushed, and checked, before every read already.
    std::cin.tie(nullptr);

    writeAndFlush(
        "Symbol Table\n"
        "Instructions:\n"
        "To insert: Enter a key string and then an integer value.\n");

    std::string key;
    std::string sval;
    std::int32_t val = 0;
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
        val = parseValue(sval);
        st.insertKeyVal(key, val);
        st.printMe();
        st.testLinks();
    }
    if (std::cin.bad()) {
        exitWithError("read error");
    }
    return 0;
}
