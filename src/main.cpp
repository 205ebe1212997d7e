#include <iostream>

#include "console.h"

int main() {
    std::ios::sync_with_stdio(false);
    // Prompts are flushed, and checked, before every read already.
    std::cin.tie(nullptr);
    runConsole();
    return 0;
}
