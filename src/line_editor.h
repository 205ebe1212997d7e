#ifndef SYMTAB_LINE_EDITOR_H
#define SYMTAB_LINE_EDITOR_H

#include <algorithm>
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <utility>

#include "glyph.h"
#include "white_space.h"

// The line editor's core: the keys a person types go in as bytes; the line,
// the cursor, the history and what to draw for a window of a given width come
// out. It does no I/O, so every key and every width can be tried on it
// in-process. The keys are those of a shell's emacs mode.
class LineEditor {
public:
    enum class Event { none, entered, endOfInput, clearScreen };

    // utf8: whether the line is cut into characters as UTF-8, or into bytes.
    explicit LineEditor(bool utf8 = true) : utf8(utf8) {}

    // Starts a new, empty line at the newest end of the history.
    void begin() {
        text.clear();
        point = 0;
        recalled = history.size();
        draft.clear();
        state = State::plain;
        searching = false;
    }

    // Takes keys from input until a line is entered, the input ends or the
    // screen is to be cleared, which event tells; returns the bytes taken. The
    // rest of input belongs to what comes next.
    std::size_t feed(std::string_view input, Event& event) {
        event = Event::none;
        std::size_t i = 0;
        while (i < input.size() && event == Event::none) {
            if (state == State::plain && !searching) {
                // Typed or pasted text goes in a run at a time.
                std::size_t end = i;
                while (end < input.size() && !isControlByte(byteAt(input, end))) {
                    ++end;
                }
                if (end > i) {
                    insert(input.substr(i, end - i));
                    i = end;
                    continue;
                }
            }
            event = key(byteAt(input, i));
            ++i;
        }
        return i;
    }

    // The line as it stands (while searching, the line found), and the
    // cursor's place in it, in bytes.
    const std::string& line() const { return text; }
    std::size_t cursor() const { return point; }

    // The line entered, which the editor then no longer holds.
    std::string takeLine() {
        point = 0;
        return std::move(text);
    }

    // The lines entered that held a word, oldest first.
    const std::deque<std::string>& entered() const { return history; }

    // What redraws the screen's current row, `width` columns wide (0: not
    // known), as `lead` (the text the row already showed before the prompt
    // was answered) followed by the line, with the cursor in place. It uses
    // only carriage return, erase to the end of the row and cursor-forward,
    // and never writes into the row's last column, so no terminal wraps it.
    std::string draw(std::string_view lead, std::size_t width) const {
        if (!searching) {
            return drawRow(lead, width);
        }
        std::string searchLead(lead);
        searchLead += failing ? "(failed reverse-i-search)`" : "(reverse-i-search)`";
        searchLead += query;
        searchLead += "': ";
        return drawRow(searchLead, width);
    }

private:
    enum class State { plain, literal, escape, csi, ss3 };

    static constexpr std::size_t historyLimit = 1000;
    static constexpr std::size_t queryLimit = 256;
    static constexpr std::size_t parameterLimit = 16;

    bool utf8;
    std::string text;
    std::size_t point = 0;
    // What the last kill removed, for Ctrl-Y.
    std::string killed;
    std::deque<std::string> history;
    // The history entry shown, history.size() for the line being written,
    // which draft keeps while an older one is shown.
    std::size_t recalled = 0;
    std::string draft;

    // An escape sequence read so far: its parameters, bounded whatever
    // arrives.
    State state = State::plain;
    char parameters[parameterLimit] = {};
    std::size_t parameterCount = 0;
    bool unusualSequence = false;

    // Ctrl-R: the text looked for, the entry found, and the line to go back
    // to on Ctrl-G.
    bool searching = false;
    bool failing = false;
    bool matched = false;
    std::string query;
    std::size_t searchStart = 0;
    std::size_t found = 0;
    std::string beforeSearch;
    std::size_t pointBeforeSearch = 0;

    // Letters and digits, and every byte of a character beyond ASCII.
    static bool isWordByte(unsigned char byte) {
        return (byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'z') ||
               (byte >= 'A' && byte <= 'Z') || byte >= 0x80;
    }

    // Edits can join bytes into one character or split one, so after each the
    // cursor moves on to the next boundary.
    void settle() {
        while (!isGlyphBoundary(text, point, utf8)) {
            ++point;
        }
    }

    void insert(std::string_view bytes) {
        text.insert(point, bytes);
        point += bytes.size();
        settle();
    }

    void erase(std::size_t from, std::size_t to) {
        text.erase(from, to - from);
        point = from;
        settle();
    }

    void kill(std::size_t from, std::size_t to) {
        if (from < to) {
            killed.assign(text, from, to - from);
            erase(from, to);
        }
    }

    std::size_t previous(std::size_t pos) const { return glyphBefore(text, pos, utf8); }
    std::size_t following(std::size_t pos) const { return pos + glyphAt(text, pos, utf8).size; }

    std::size_t wordStartBefore(std::size_t pos) const {
        while (pos > 0 && !isWordByte(byteAt(text, pos - 1))) {
            --pos;
        }
        while (pos > 0 && isWordByte(byteAt(text, pos - 1))) {
            --pos;
        }
        return pos;
    }

    std::size_t wordEndAfter(std::size_t pos) const {
        while (pos < text.size() && !isWordByte(byteAt(text, pos))) {
            ++pos;
        }
        while (pos < text.size() && isWordByte(byteAt(text, pos))) {
            ++pos;
        }
        return pos;
    }

    // Ctrl-W: the word before the cursor as far back as white space.
    std::size_t spacedWordStartBefore(std::size_t pos) const {
        while (pos > 0 && isWordSpace(text[pos - 1])) {
            --pos;
        }
        while (pos > 0 && !isWordSpace(text[pos - 1])) {
            --pos;
        }
        return pos;
    }

    // Ctrl-T: the characters before and under the cursor change places; at
    // the end of the line, the last two.
    void transpose() {
        std::size_t middle = point;
        if (middle == text.size() && middle > 0) {
            middle = previous(middle);
        }
        if (middle == 0) {
            return;
        }
        const std::size_t start = previous(middle);
        const std::size_t end = following(middle);
        std::rotate(text.begin() + static_cast<std::ptrdiff_t>(start),
                    text.begin() + static_cast<std::ptrdiff_t>(middle),
                    text.begin() + static_cast<std::ptrdiff_t>(end));
        point = end;
        settle();
    }

    void recall(std::size_t entry) {
        if (recalled == history.size()) {
            draft = text;
        }
        recalled = entry;
        // A copy: editing a recalled line leaves the line kept as it was.
        text = entry == history.size() ? draft : history[entry];
        point = text.size();
    }

    void recallOlder() {
        if (recalled > 0) {
            recall(recalled - 1);
        }
    }

    void recallNewer() {
        if (recalled < history.size()) {
            recall(recalled + 1);
        }
    }

    void backwardCharacter() {
        if (point > 0) {
            point = previous(point);
        }
    }

    void forwardCharacter() {
        if (point < text.size()) {
            point = following(point);
        }
    }

    Event enter() {
        point = text.size();
        if (!std::all_of(text.begin(), text.end(), isWordSpace)) {
            if (history.size() == historyLimit) {
                history.pop_front();
            }
            history.push_back(text);
        }
        return Event::entered;
    }

    Event key(unsigned char byte) {
        switch (state) {
            case State::literal:
                state = State::plain;
                insert(std::string_view(reinterpret_cast<const char*>(&byte), 1));
                return Event::none;
            case State::escape:
                return afterEscape(byte);
            case State::csi:
            case State::ss3:
                return inSequence(byte);
            case State::plain:
                break;
        }
        if (searching) {
            return searchKey(byte);
        }
        return plainKey(byte);
    }

    Event plainKey(unsigned char byte) {
        switch (byte) {
            case 0x01:  // Ctrl-A
                point = 0;
                break;
            case 0x02:  // Ctrl-B
                backwardCharacter();
                break;
            case 0x04:  // Ctrl-D
                if (text.empty()) {
                    return Event::endOfInput;
                }
                deleteForward();
                break;
            case 0x05:  // Ctrl-E
                point = text.size();
                break;
            case 0x06:  // Ctrl-F
                forwardCharacter();
                break;
            case 0x08:  // Ctrl-H
            case 0x7F:  // Backspace
                if (point > 0) {
                    erase(previous(point), point);
                }
                break;
            case '\t':
                insert("\t");
                break;
            case '\n':
            case '\r':
                return enter();
            case 0x0B:  // Ctrl-K
                kill(point, text.size());
                break;
            case 0x0C:  // Ctrl-L
                return Event::clearScreen;
            case 0x0E:  // Ctrl-N
                recallNewer();
                break;
            case 0x10:  // Ctrl-P
                recallOlder();
                break;
            case 0x12:  // Ctrl-R
                startSearch();
                break;
            case 0x14:  // Ctrl-T
                transpose();
                break;
            case 0x15:  // Ctrl-U
                kill(0, point);
                break;
            case 0x16:  // Ctrl-V
                state = State::literal;
                break;
            case 0x17:  // Ctrl-W
                kill(spacedWordStartBefore(point), point);
                break;
            case 0x19:  // Ctrl-Y
                insert(killed);
                break;
            case 0x1B:
                state = State::escape;
                break;
            default:
                // Text, or a control key that does nothing here.
                if (!isControlByte(byte)) {
                    insert(std::string_view(reinterpret_cast<const char*>(&byte), 1));
                }
                break;
        }
        return Event::none;
    }

    void deleteForward() {
        if (point < text.size()) {
            erase(point, following(point));
        }
    }

    // The byte after ESC: the start of a sequence, or Alt with a key.
    Event afterEscape(unsigned char byte) {
        state = State::plain;
        switch (byte) {
            case '[':
            case 'O':
                state = byte == '[' ? State::csi : State::ss3;
                parameterCount = 0;
                unusualSequence = false;
                return Event::none;
            case 0x1B:
                state = State::escape;
                return Event::none;
            case 0x08:
            case 0x7F:  // Alt-Backspace
                endSearch();
                kill(wordStartBefore(point), point);
                return Event::none;
            default:
                break;
        }
        if (isControlByte(byte) || byte >= 0x80) {
            // A lone ESC: the key after it counts as itself.
            return key(byte);
        }
        endSearch();
        switch (byte) {
            case 'b':
            case 'B':
                point = wordStartBefore(point);
                break;
            case 'f':
            case 'F':
                point = wordEndAfter(point);
                break;
            case 'd':
            case 'D':
                kill(point, wordEndAfter(point));
                break;
            default:
                break;  // Alt with another key does nothing.
        }
        return Event::none;
    }

    // CSI (ESC [) and SS3 (ESC O) sequences: parameter bytes, intermediate
    // bytes, then a final byte. Every one is consumed whole; those not known
    // do nothing. A byte that cannot belong to a sequence ends it and counts
    // as itself.
    Event inSequence(unsigned char byte) {
        if (byte >= 0x30 && byte <= 0x3F) {
            if (parameterCount < parameterLimit) {
                parameters[parameterCount++] = static_cast<char>(byte);
            } else {
                unusualSequence = true;
            }
            return Event::none;
        }
        if (byte >= 0x20 && byte <= 0x2F) {
            unusualSequence = true;
            return Event::none;
        }
        const bool ss3 = state == State::ss3;
        state = State::plain;
        if (byte >= 0x40 && byte <= 0x7E) {
            if (!unusualSequence) {
                endSearch();
                sequence(static_cast<char>(byte), ss3);
            }
            return Event::none;
        }
        return key(byte);
    }

    // The first two numbers of a sequence's parameters: "1;5" is 1 and 5.
    void numbers(unsigned& first, unsigned& second) const {
        unsigned values[2] = {0, 0};
        std::size_t which = 0;
        for (std::size_t i = 0; i < parameterCount && which < 2; ++i) {
            const char c = parameters[i];
            if (c == ';') {
                ++which;
            } else if (c >= '0' && c <= '9') {
                values[which] =
                    std::min(values[which] * 10 + static_cast<unsigned>(c - '0'), 9999u);
            }
        }
        first = values[0];
        second = values[1];
    }

    void sequence(char final, bool ss3) {
        unsigned first = 0;
        unsigned modifier = 0;
        numbers(first, modifier);
        // xterm's modifier parameter is 1 plus bits for Shift, Alt and Ctrl.
        const bool byWord = modifier > 1 && ((modifier - 1) & 6) != 0;
        switch (final) {
            case 'A':
                recallOlder();
                return;
            case 'B':
                recallNewer();
                return;
            case 'C':
                if (byWord) {
                    point = wordEndAfter(point);
                } else {
                    forwardCharacter();
                }
                return;
            case 'D':
                if (byWord) {
                    point = wordStartBefore(point);
                } else {
                    backwardCharacter();
                }
                return;
            case 'H':
                point = 0;
                return;
            case 'F':
                point = text.size();
                return;
            case '~':
                if (ss3) {
                    return;
                }
                if (first == 1 || first == 7) {
                    point = 0;
                } else if (first == 4 || first == 8) {
                    point = text.size();
                } else if (first == 3) {
                    deleteForward();
                }
                return;
            default:
                return;  // F1-F12, Insert, PageUp, PageDown, Shift-Tab, ...
        }
    }

    void startSearch() {
        searching = true;
        failing = false;
        matched = false;
        query.clear();
        searchStart = recalled;
        found = recalled;
        beforeSearch = text;
        pointBeforeSearch = point;
    }

    // Shows the newest entry before `end` that holds the query; when none
    // does, the search fails and the line shown stays.
    void searchBefore(std::size_t end) {
        for (std::size_t entry = std::min(end, history.size()); entry-- > 0;) {
            const std::size_t at = history[entry].find(query);
            if (at != std::string::npos) {
                failing = false;
                matched = true;
                found = entry;
                text = history[entry];
                // The text found may start inside a character.
                point = at;
                settle();
                return;
            }
        }
        failing = true;
    }

    // Leaves the search with the line found, as if it had been recalled.
    void endSearch() {
        if (!searching) {
            return;
        }
        searching = false;
        if (matched) {
            if (recalled == history.size()) {
                draft = beforeSearch;
            }
            recalled = found;
        }
    }

    Event searchKey(unsigned char byte) {
        switch (byte) {
            case 0x12:  // Ctrl-R: the next older match
                if (!query.empty()) {
                    searchBefore(found);
                }
                return Event::none;
            case 0x07:  // Ctrl-G: back to the line before the search
                searching = false;
                text = beforeSearch;
                point = pointBeforeSearch;
                return Event::none;
            case 0x08:
            case 0x7F:  // a shorter query, looked for afresh
                if (!query.empty()) {
                    query.erase(glyphBefore(query, query.size(), utf8));
                    failing = false;
                    matched = false;
                    found = searchStart;
                    text = beforeSearch;
                    point = pointBeforeSearch;
                    if (!query.empty()) {
                        searchBefore(searchStart);
                    }
                }
                return Event::none;
            default:
                break;
        }
        if (!isControlByte(byte)) {
            // The entry found may still hold the longer query.
            if (query.size() < queryLimit) {
                query += static_cast<char>(byte);
                searchBefore(matched ? found + 1 : searchStart);
            }
            return Event::none;
        }
        // Any other key ends the search and then does what it does.
        endSearch();
        return plainKey(byte);
    }

    // The row: lead then the line. When the cursor fits in the row with
    // everything before it, the row shows the start; otherwise the row ends at
    // the cursor and shows as much as fits before it. The work is bounded by
    // the row, not the line: even characters of no width count against it.
    std::string drawRow(std::string_view lead, std::size_t width) const {
        const std::size_t columns = width == 0 ? 80 : std::min<std::size_t>(width, 65535);
        const std::size_t usable = columns - 1;
        const std::size_t glyphLimit = 2 * columns + 8;
        const std::string_view typed = text;

        // Whether everything before the cursor fits, counted no further than
        // a row.
        std::size_t beforeCursor = 0;
        std::size_t glyphs = 0;
        const auto fits = [&](std::string_view part, std::size_t end) {
            for (std::size_t pos = 0; pos < end; ++glyphs) {
                const Glyph glyph = glyphAt(part, pos, utf8);
                beforeCursor += glyph.cells;
                if (beforeCursor > usable || glyphs == glyphLimit) {
                    return false;
                }
                pos += glyph.size;
            }
            return true;
        };
        const bool fromStart = fits(lead, lead.size()) && fits(typed, point);

        std::string out = "\r";
        std::size_t column = 0;
        glyphs = 0;
        // Shows the glyphs of part from `from` on, or as many as fit.
        const auto show = [&](std::string_view part, std::size_t from) {
            for (std::size_t pos = from; pos < part.size(); ++glyphs) {
                const Glyph glyph = glyphAt(part, pos, utf8);
                if (column + glyph.cells > usable || glyphs == glyphLimit) {
                    return false;
                }
                appendShown(out, part, pos, glyph);
                column += glyph.cells;
                pos += glyph.size;
            }
            return true;
        };
        if (fromStart) {
            if (show(lead, 0)) {
                show(typed, 0);
            }
        } else {
            // Back from the cursor to where the row must start.
            std::size_t cells = 0;
            std::size_t steps = 0;
            const auto back = [&](std::string_view part, std::size_t& start) {
                while (start > 0 && steps < glyphLimit) {
                    const std::size_t before = glyphBefore(part, start, utf8);
                    const std::size_t more = glyphAt(part, before, utf8).cells;
                    if (cells + more > usable) {
                        return false;
                    }
                    cells += more;
                    start = before;
                    ++steps;
                }
                return start == 0;
            };
            std::size_t lineStart = point;
            std::size_t leadStart = lead.size();
            if (back(typed, lineStart)) {
                back(lead, leadStart);
                show(lead, leadStart);
            }
            show(typed.substr(0, point), lineStart);
        }
        const std::size_t cursorColumn = fromStart ? beforeCursor : column;
        out += "\x1b[K\r";
        if (cursorColumn > 0) {
            out += "\x1b[" + std::to_string(cursorColumn) + "C";
        }
        return out;
    }
};

#endif
