/*
 * Recognises a cursor report one byte at a time, as a state machine whose only memory is the part
 * awaited, a digit count and the two numbers. feed advances it, and restart returns it to waiting
 * for an ESC. ends wraps feed for a stream in which other bytes surround the report.
 */
#include "cursor_report.h"

CursorReport::Progress CursorReport::feed(unsigned char byte) {
    const bool digit = byte >= '0' && byte <= '9';
    switch (part) {
        case Part::escape:
            if (byte != 0x1B) {
                return restart(Progress::none);
            }
            // Cleared here and not in restart, so row and column stay readable after a whole
            // report until the next ESC.
            rowNumber = columnNumber = 0;
            part = Part::bracket;
            return Progress::partial;
        case Part::bracket:
            if (byte != '[') {
                return restart(Progress::none);
            }
            part = Part::row;
            digits = 0;
            return Progress::partial;
        case Part::row:
            // The limit keeps the number within 99999; a sixth digit falls through to the test
            // below and ends the attempt.
            if (digit && digits < digitLimit) {
                rowNumber = rowNumber * 10 + (byte - '0');
                ++digits;
                return Progress::partial;
            }
            if (byte != ';' || digits == 0) {
                return restart(Progress::none);
            }
            part = Part::column;
            digits = 0;
            return Progress::partial;
        case Part::column:
            if (digit && digits < digitLimit) {
                columnNumber = columnNumber * 10 + (byte - '0');
                ++digits;
                return Progress::partial;
            }
            return restart(byte == 'R' && digits > 0 ? Progress::whole : Progress::none);
    }
    return restart(Progress::none);
}

bool CursorReport::ends(unsigned char byte) {
    Progress progress = feed(byte);
    // The ESC that broke a report was used up by the first feed, so it is fed again: ESC [ 1 ESC [
    // 2 ; 3 R still ends a report at R.
    if (progress == Progress::none && byte == 0x1B) {
        progress = feed(byte);
    }
    return progress == Progress::whole;
}

CursorReport::Progress CursorReport::restart(Progress progress) {
    part = Part::escape;
    return progress;
}
