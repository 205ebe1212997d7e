#ifndef SYMTAB_MODES_H
#define SYMTAB_MODES_H

#include <csignal>

#include "cursor_report.h"
#include "key_reader.h"

// The terminal's modes while the program runs, and the signal handlers that
// give the person's own back at every ending and stop. Everything here is
// safe in a signal handler: it allocates nothing and calls only what POSIX
// allows there.

// What the endings that come by a signal know of the question to the
// terminal that is out: whether its answer is due, and by when on the
// monotonic clock. Its owner writes it on every change, the deadline first.
struct AnswerDue {
    volatile std::sig_atomic_t due = 0;
    volatile std::sig_atomic_t deadlineSeconds = 0;
    volatile std::sig_atomic_t deadlineMilliseconds = 0;
};

extern AnswerDue answerDue;

long long nowInMilliseconds();

// Only a job in the foreground may change the terminal's modes; one in the
// background that tried would be stopped, and must leave them to the job
// that has the terminal.
bool inForeground();

// Reads the person's modes and makes the editor's from them; false when
// standard input has none.
bool readModes();

// Installs the handlers of every signal that ends or stops the program.
void installHandlers();

// The person's interrupt, quit and suspend keys, which the editor reads
// itself while a line is edited.
SignalKeys signalKeys();

// The terminal's suspend key, read by the editor: the program stops, and
// the rest of its job with it, as the terminal stops the whole job.
void stopTheJob();

// The editor's modes for editing a line, where every key is a byte the
// editor reads, or for writing the table, with the person's signal and
// flow-control keys; on at once, unless the run is ending.
void editLines(bool editing);

// The modes the editor wants, unless the run is ending.
void takeTerminal();

// At every ending, and before any message of it: the answer due read off,
// a byte at a time up to its end and by its deadline at the latest, so that
// it reaches neither the shell nor a key, then the person's modes back, for
// good. `partial`: what of an answer was already read.
void releaseTerminal(CursorReport partial = {});

// What the handlers saw since last asked: an interrupt, and a continue
// after a stop, when someone else may have written to the screen and set
// the modes.
bool interruptCame();
bool continueCame();

#endif
