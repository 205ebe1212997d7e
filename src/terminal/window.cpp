#include "window.h"

#include <sys/ioctl.h>
#include <unistd.h>

WindowSize windowSize() {
    winsize size = {};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) {
        return {0, 0};
    }
    return {size.ws_col, size.ws_row};
}

// /dev/tty has a device of its own, so the terminal's own word tells, not
// the device: it tells its foreground process group only to a process it is
// the controlling terminal of.
bool questionsComeBack() { return tcgetpgrp(STDIN_FILENO) >= 0 && tcgetpgrp(STDOUT_FILENO) >= 0; }
