#ifndef SYMTAB_TESTS_EXPECTED_OUTPUT_H
#define SYMTAB_TESTS_EXPECTED_OUTPUT_H

#include <string>

// What the program writes, piece by piece, for the tests that run it.

inline const std::string kBanner =
    "Symbol Table\n"
    "Instructions:\n"
    "To insert: Enter a key string and then an integer value.\n";

// What one pair makes the program write, from its prompts to the link check.
inline std::string cycle(const std::string& message, const std::string& listing,
                         const std::string& walk) {
    return "key? value ? " + message + "\n" + listing + "\n" +
           "testLinks() printing forward, then backward: " + walk + "\n" +
           "testLinks(): Next and Prev links look great!\n";
}

inline std::string inserted(const std::string& key, const std::string& value) {
    return "Inserting key:val " + key + ":" + value;
}

inline std::string overwrote(const std::string& key, const std::string& value) {
    return "Overwrote key " + key + " with value new value = " + value;
}

#endif
