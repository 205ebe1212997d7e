#ifndef SYMTAB_WINDOW_SIZE_H
#define SYMTAB_WINDOW_SIZE_H

#include <cstddef>

// A window's size, in columns and rows; 0 where the terminal does not tell.
struct WindowSize {
    std::size_t columns;
    std::size_t rows;
};

#endif
