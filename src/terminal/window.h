#ifndef SYMTAB_WINDOW_H
#define SYMTAB_WINDOW_H

#include "cursor_questions.h"

// The window's size as the terminal tells it: 0 columns and rows when it
// does not.
WindowSize windowSize();

// Whether both standard input and standard output are this session's
// controlling terminal: only then does the answer to a question written to
// the one come back on the other.
bool questionsComeBack();

#endif
