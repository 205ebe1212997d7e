#ifndef SYMTAB_LINE_EDITOR_H
#define SYMTAB_LINE_EDITOR_H

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <utility>

#include "history.h"
#include "key_reader.h"
#include "line_edit.h"
#include "row_drawing.h"

// The line editor's core: the keys a person types go in as bytes; the line,
// the cursor, the history and what to draw for a window of a given width come
// out. It does no I/O, so every key and every width can be tried on it
// in-process. The keys are those of a shell's emacs mode; each part lives in
// its own class, and this one binds the keys to what the parts do.
class LineEditor {
public:
    enum class Event { none, entered, endOfInput, clearScreen, cursorReport };

    // utf8: whether the line is cut into characters as UTF-8, or into bytes.
    explicit LineEditor(bool utf8 = true) : edit(utf8), search(utf8), drawing(utf8), utf8(utf8) {}

    // Starts a new, empty line at the newest end of the history.
    void begin() {
        edit.reset();
        history.startLine();
        search.stop();
        drawing.reset();
        prefix = false;
    }

    // Takes keys from input until a line is entered, the input ends, the
    // screen is to be cleared or a cursor report has come, which event tells;
    // returns the bytes taken, which are none when only keys held from
    // earlier input were taken. The rest of input belongs to what comes next.
    // reportExpected: the terminal has been asked where the cursor is, and
    // its answer may come next.
    std::size_t feed(std::string_view input, Event& event, bool reportExpected = false) {
        event = Event::none;
        std::size_t taken = 0;
        while ((taken < input.size() || keys.hasHeldBytes()) && event == Event::none) {
            Key key;
            taken += keys.next(input.substr(taken), key, reportExpected);
            if (key.kind == Key::Kind::cursorReport) {
                reportRow = key.first;
                reportColumn = key.second;
                event = Event::cursorReport;
            } else if (key.kind != Key::Kind::none) {
                ++keysTaken;
                edit.beginKey();
                event = take(key);
            }
        }
        return taken;
    }

    // The line as it stands (while searching, the line found), and the
    // cursor's place in it, in bytes.
    const std::string& line() const {
        return search.active() && search.matched() ? history.entries()[search.entry()]
                                                   : edit.line();
    }
    std::size_t cursor() const {
        return search.active() && search.matched()
                   ? clusterBoundaryFrom(line(), search.place(), utf8)
                   : edit.cursor();
    }

    // The line entered, which the editor then no longer holds.
    std::string takeLine() { return edit.take(); }

    // The lines entered that held a word, oldest first.
    const std::deque<std::string>& entered() const { return history.entries(); }

    // How many keys have been taken, which a drawing can tell itself by: a
    // cursor report changes nothing on the row.
    std::size_t keyCount() const { return keysTaken; }

    // Keys already read and still to be taken, which feed takes even from no
    // input.
    bool hasPendingKeys() const { return keys.hasHeldBytes(); }

    // Whether the next byte is taken as itself: the terminal should then let
    // the signal and flow-control keys through for it.
    bool awaitsLiteralKey() const { return keys.takesNextLiterally(); }

    // A key refused, such as a yank that would make the line too long, since
    // this was last asked: the terminal's bell should ring.
    bool takeBell() {
        const bool ring = bell;
        bell = false;
        return ring;
    }

    // The terminal's answer to where the cursor is, which came as
    // Event::cursorReport: row and column from 1.
    unsigned reportedRow() const { return reportRow; }
    unsigned reportedColumn() const { return reportColumn; }

    // Draws the screen's current row, `width` columns wide (0: not known), as
    // `lead` (the text the row already showed before the prompt was answered)
    // followed by the line, with the cursor in place. Only what differs from
    // what the row was last drawn with is written, while that is known.
    Drawing draw(std::string_view lead, std::size_t width) {
        if (!search.active()) {
            return drawing.draw(lead, {edit.line(), edit.cursor()}, width);
        }
        std::string searchLead(lead);
        searchLead += search.failing() ? "(failed reverse-i-search)`" : "(reverse-i-search)`";
        searchLead += search.query();
        searchLead += "': ";
        if (drawing.fits(searchLead, line(), width)) {
            return drawing.draw(searchLead, {line(), cursor()}, width);
        }
        // Where the row cannot hold it all, a shorter lead stays in sight as
        // the line found scrolls, so that the search still shows.
        return drawing.draw(shortSearchLead(width), {line(), cursor()}, width, true);
    }

    // The row's cells are not known: the next drawing draws it whole.
    void forgetRow() { drawing.forget(); }

    // What a whole drawing of the row as last drawn writes.
    Drawing redrawn() const { return drawing.redrawn(); }

private:
    KeyReader keys;
    LineEdit edit;
    History history;
    ReverseSearch search;
    RowDrawing drawing;
    bool utf8;
    // Ctrl-X read, waiting for the key it goes with.
    bool prefix = false;
    bool bell = false;
    std::size_t keysTaken = 0;
    unsigned reportRow = 0;
    unsigned reportColumn = 0;

    // "(search)`" and as much of the query's end as leaves some of the
    // row for the line found.
    std::string shortSearchLead(std::size_t width) const {
        const std::size_t columns = RowDrawing::columnsOf(width);
        const std::string_view opening = search.failing() ? "(failed)`" : "(search)`";
        const std::string_view closing = "': ";
        const std::size_t room = columns > 7 ? columns - 7 : 0;
        const std::string_view query = search.query();
        std::size_t cells = opening.size() + closing.size();
        std::size_t start = query.size();
        // Bounded by the row, even for characters of no width.
        for (std::size_t steps = 0; start > 0 && steps < 2 * columns + 8; ++steps) {
            const std::size_t before = glyphBefore(query, start, utf8);
            const std::size_t more = glyphAt(query, before, utf8).cells;
            if (cells + more > room) {
                break;
            }
            cells += more;
            start = before;
        }
        start = clusterBoundaryFrom(query, start, utf8);
        std::string lead(opening);
        lead += query.substr(start);
        lead += closing;
        return lead;
    }

    Event take(const Key& key) {
        if (prefix) {
            prefix = false;
            if (key.kind == Key::Kind::control && key.byte == 0x15) {  // Ctrl-X Ctrl-U
                undo();
                return Event::none;
            }
        }
        if (search.active()) {
            if (searchKey(key)) {
                return Event::none;
            }
            leaveSearch();
        }
        switch (key.kind) {
            case Key::Kind::text:
                edit.insert(key.text);
                return Event::none;
            case Key::Kind::literal:
                edit.insert(std::string_view(reinterpret_cast<const char*>(&key.byte), 1));
                return Event::none;
            case Key::Kind::control:
                return control(key.byte);
            case Key::Kind::alt:
                alt(key.byte);
                return Event::none;
            case Key::Kind::sequence:
                sequence(key);
                return Event::none;
            case Key::Kind::none:
            case Key::Kind::cursorReport:
                break;
        }
        return Event::none;
    }

    // The keys that search; false for a key that leaves the search.
    bool searchKey(const Key& key) {
        if (key.kind == Key::Kind::text) {
            search.type(history, key.text);
            return true;
        }
        if (key.kind != Key::Kind::control) {
            return false;
        }
        switch (key.byte) {
            case 0x12:  // Ctrl-R
                search.again(history);
                return true;
            case 0x07:  // Ctrl-G: back to the line before the search
                search.stop();
                return true;
            case 0x08:
            case 0x7F:
                search.shorten(history);
                return true;
            default:
                return false;
        }
    }

    // Leaves the search with the line found, as if it had been recalled.
    void leaveSearch() {
        search.stop();
        if (search.matched()) {
            // The cursor settles on a step's start as the line is put in.
            edit.replace(history.show(search.entry(), edit.line()), search.place());
        }
    }

    void recall(std::size_t entry) {
        // A copy: editing a recalled line leaves the line kept as it was.
        std::string shown = history.show(entry, edit.line());
        const std::size_t end = shown.size();
        edit.replace(std::move(shown), end);
    }

    void older() {
        if (history.hasOlder()) {
            recall(history.shownEntry() - 1);
        }
    }

    void newer() {
        if (history.hasNewer()) {
            recall(history.shownEntry() + 1);
        }
    }

    void undo() {
        if (!edit.undo()) {
            bell = true;
        }
    }

    Event enter() {
        edit.end();
        history.add(edit.line());
        return Event::entered;
    }

    Event control(unsigned char byte) {
        switch (byte) {
            case 0x01:  // Ctrl-A
                edit.home();
                break;
            case 0x02:  // Ctrl-B
                edit.left();
                break;
            case 0x04:  // Ctrl-D
                if (edit.line().empty()) {
                    return Event::endOfInput;
                }
                edit.deleteForward();
                break;
            case 0x05:  // Ctrl-E
                edit.end();
                break;
            case 0x06:  // Ctrl-F
                edit.right();
                break;
            case 0x08:  // Ctrl-H
            case 0x7F:  // Backspace
                edit.deleteBackward();
                break;
            case '\t':
                edit.insert("\t");
                break;
            case '\n':
            case '\r':
                return enter();
            case 0x0B:  // Ctrl-K
                edit.killToEnd();
                break;
            case 0x0C:  // Ctrl-L
                return Event::clearScreen;
            case 0x0E:  // Ctrl-N
                newer();
                break;
            case 0x10:  // Ctrl-P
                older();
                break;
            case 0x12:  // Ctrl-R
                search.start(history);
                break;
            case 0x14:  // Ctrl-T
                edit.transpose();
                break;
            case 0x15:  // Ctrl-U
                edit.killToStart();
                break;
            case 0x16:  // Ctrl-V
                keys.takeNextLiterally();
                break;
            case 0x17:  // Ctrl-W
                edit.killSpacedWordBefore();
                break;
            case 0x18:  // Ctrl-X, with a key to come
                prefix = true;
                break;
            case 0x19:  // Ctrl-Y
                if (!edit.yank()) {
                    bell = true;
                }
                break;
            case 0x1F:  // Ctrl-_
                undo();
                break;
            default:
                break;  // a control key that does nothing here
        }
        return Event::none;
    }

    void alt(unsigned char byte) {
        switch (byte) {
            case 'b':
            case 'B':
                edit.wordLeft();
                break;
            case 'f':
            case 'F':
                edit.wordRight();
                break;
            case 'd':
            case 'D':
                edit.killWordAfter();
                break;
            case 0x08:
            case 0x7F:  // Alt-Backspace
                edit.killWordBefore();
                break;
            default:
                break;  // Alt with another key does nothing.
        }
    }

    void sequence(const Key& key) {
        // xterm's modifier parameter is 1 plus bits for Shift, Alt and Ctrl;
        // rxvt sends Ctrl-arrows as ESC O c and ESC O d, Alt-arrows with an
        // ESC before them.
        const bool byWord = key.alt || (key.second > 1 && ((key.second - 1) & 6) != 0) ||
                            (key.ss3 && (key.byte == 'c' || key.byte == 'd'));
        switch (key.byte) {
            case 'A':
                older();
                return;
            case 'B':
                newer();
                return;
            case 'C':
            case 'c':
                if (key.byte == 'c' && !key.ss3) {
                    return;
                }
                byWord ? edit.wordRight() : edit.right();
                return;
            case 'D':
            case 'd':
                if (key.byte == 'd' && !key.ss3) {
                    return;
                }
                byWord ? edit.wordLeft() : edit.left();
                return;
            case 'H':
                edit.home();
                return;
            case 'F':
                edit.end();
                return;
            case '~':
                if (key.ss3) {
                    return;
                }
                if (key.first == 1 || key.first == 7) {
                    edit.home();
                } else if (key.first == 4 || key.first == 8) {
                    edit.end();
                } else if (key.first == 3) {
                    edit.deleteForward();
                }
                return;
            default:
                return;  // F1-F12, Insert, PageUp, PageDown, Shift-Tab, ...
        }
    }
};

#endif
