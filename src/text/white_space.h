#ifndef SYMTAB_WHITE_SPACE_H
#define SYMTAB_WHITE_SPACE_H

// The white space that separates words, as the standard stream's classic
// locale has it: space, tab, newline, vertical tab, form feed, carriage
// return. Lines typed at a terminal are split by the same bytes as pipes.
inline bool isWordSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

#endif
