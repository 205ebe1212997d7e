/*
 * Turns bytes from the terminal into edits of one line, and draws it. feed() cuts the input into
 * keys and hands them to take(), which looks up the action in the bindings table, lets an active
 * search have the key first, and otherwise inserts text or has perform() work on the line and the
 * history. Enter, Ctrl-L, Ctrl-D on an empty line and cursor reports stop feed() with an event for
 * the caller. While a search has a match, line(), cursor() and around() show the history entry
 * found; the edited line stays untouched until leaveSearch() puts the entry in.
 */
#include "line_editor.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "glyph.h"

// Prepares for a new line; the kill buffer, the count of keys and any bytes the key reader still
// holds carry over.
void LineEditor::begin() {
    edit.reset();
    history.startLine();
    search.stop();
    drawing.reset();
    prefix = false;
}

std::size_t LineEditor::feed(std::string_view input, Event& event, bool reportExpected) {
    event = Event::none;
    std::size_t taken = 0;
    // Held bytes count as input, so the loop can run with input used up. It stops at the first
    // event: with "ls\r" and more after it, feed() returns 3 and the caller must pass the rest
    // again.
    while ((taken < input.size() || keys.hasHeldBytes()) && event == Event::none) {
        Key key;
        taken += keys.next(input.substr(taken), key, reportExpected);
        // A report is no key: it leaves keysTaken, the prefix and a run of typing or kills as they
        // were.
        if (key.kind == Key::Kind::cursorReport) {
            reportRow = key.row;
            reportColumn = key.column;
            event = Event::cursorReport;
        } else if (key.kind != Key::Kind::none) {
            ++keysTaken;
            edit.beginKey();
            event = take(key);
        }
    }
    return taken;
}

std::string_view LineEditor::line() const {
    // Both are tested since matched() may outlast the search: leaveSearch() reads it after stop().
    return search.active() && search.matched() ? history.entries()[search.entry()] : edit.line();
}

EditedLine LineEditor::around(std::size_t reach) const {
    if (search.active() && search.matched()) {
        return {history.entries()[search.entry()], cursor()};
    }
    const LineEdit::Part part = edit.around(edit.cursor(), reach);
    // The cursor is given from the part's start: at byte 130 with the part from 100 on, it is 30.
    return {part.text, edit.cursor() - part.offset, part.offset};
}

std::size_t LineEditor::cursor() const {
    // A match may begin at a mark, so the cursor moves on to the next boundary.
    return search.active() && search.matched() ? clusterBoundaryFrom(line(), search.place(), utf8)
                                               : edit.cursor();
}

bool LineEditor::takeBell() {
    const bool ring = bell;
    bell = false;
    return ring;
}

Drawing LineEditor::draw(std::string_view lead, std::size_t width) {
    const EditedLine shown = around(RowDrawing::reachOf(width));
    if (!search.active()) {
        return drawing.draw(lead, shown, width);
    }
    std::string searchLead(lead);
    searchLead += search.failing() ? "(failed reverse-i-search)`" : "(reverse-i-search)`";
    searchLead += search.query();
    searchLead += "': ";
    if (drawing.fits(searchLead, shown.text, width)) {
        return drawing.draw(searchLead, shown, width);
    }
    // Where the row cannot hold it all, a shorter lead stays in sight as
    // the line found scrolls, so that the search still shows.
    return drawing.draw(shortSearchLead(width), shown, width, true);
}

std::string LineEditor::shortSearchLead(std::size_t width) const {
    const std::size_t columns = RowDrawing::columnsOf(width);
    const std::string_view opening = search.failing() ? "(failed)`" : "(search)`";
    const std::string_view closing = "': ";
    // Seven columns are left outside the lead's room. With 40 columns the room is 33, and opening
    // and closing take 12, so the end of the query gets at most 21 cells. Below 19 columns the
    // query is left out, but the opening and closing stay.
    const std::size_t room = columns > 7 ? columns - 7 : 0;
    const std::string_view query = search.query();
    std::size_t cells = opening.size() + closing.size();
    std::size_t start = query.size();
    // Bounded by the row, even for characters of no width.
    for (std::size_t steps = 0; start > 0 && steps < 2 * columns + 8; ++steps) {
        // Walks back from the end, so what was typed last stays in sight.
        const std::size_t before = glyphBefore(query, start, utf8);
        const std::size_t more = glyphAt(query, before, utf8).cells;
        if (cells + more > room) {
            break;
        }
        cells += more;
        start = before;
    }
    // The walk may stop at a mark whose character did not fit; moving on keeps the lead from
    // starting with it.
    start = clusterBoundaryFrom(query, start, utf8);
    std::string lead(opening);
    lead += query.substr(start);
    lead += closing;
    return lead;
}

// The keys of a shell's emacs mode. Shift is not told apart; a key with
// modifiers bound to nothing does what it does without them, as Alt with
// a control key and Ctrl with Home do.
const LineEditor::Binding LineEditor::bindings[] = {
    {Key::Name::character, 0x01, 0, false, Action::home},                // Ctrl-A
    {Key::Name::character, 0x02, 0, false, Action::left},                // Ctrl-B
    {Key::Name::character, 0x04, 0, false, Action::deleteForwardOrEnd},  // Ctrl-D
    {Key::Name::character, 0x05, 0, false, Action::end},                 // Ctrl-E
    {Key::Name::character, 0x06, 0, false, Action::right},               // Ctrl-F
    {Key::Name::character, 0x07, 0, false, Action::cancel},              // Ctrl-G
    {Key::Name::character, 0x08, 0, false, Action::deleteBackward},      // Ctrl-H
    {Key::Name::character, '\t', 0, false, Action::insertTab},
    {Key::Name::character, '\n', 0, false, Action::enter},
    {Key::Name::character, 0x0B, 0, false, Action::killToEnd},    // Ctrl-K
    {Key::Name::character, 0x0C, 0, false, Action::clearScreen},  // Ctrl-L
    {Key::Name::character, '\r', 0, false, Action::enter},
    {Key::Name::character, 0x0E, 0, false, Action::newer},                 // Ctrl-N
    {Key::Name::character, 0x10, 0, false, Action::older},                 // Ctrl-P
    {Key::Name::character, 0x12, 0, false, Action::search},                // Ctrl-R
    {Key::Name::character, 0x14, 0, false, Action::transpose},             // Ctrl-T
    {Key::Name::character, 0x15, 0, false, Action::killToStart},           // Ctrl-U
    {Key::Name::character, 0x15, 0, true, Action::undo},                   // Ctrl-X Ctrl-U
    {Key::Name::character, 0x16, 0, false, Action::literalNext},           // Ctrl-V
    {Key::Name::character, 0x17, 0, false, Action::killSpacedWordBefore},  // Ctrl-W
    {Key::Name::character, 0x18, 0, false, Action::prefix},                // Ctrl-X
    {Key::Name::character, 0x19, 0, false, Action::yank},                  // Ctrl-Y
    {Key::Name::character, 0x1F, 0, false, Action::undo},                  // Ctrl-_
    {Key::Name::character, 0x7F, 0, false, Action::deleteBackward},        // Backspace
    {Key::Name::character, 'b', Key::alt, false, Action::wordLeft},
    {Key::Name::character, 'B', Key::alt, false, Action::wordLeft},
    {Key::Name::character, 'f', Key::alt, false, Action::wordRight},
    {Key::Name::character, 'F', Key::alt, false, Action::wordRight},
    {Key::Name::character, 'd', Key::alt, false, Action::killWordAfter},
    {Key::Name::character, 'D', Key::alt, false, Action::killWordAfter},
    {Key::Name::character, 0x08, Key::alt, false, Action::killWordBefore},
    {Key::Name::character, 0x7F, Key::alt, false, Action::killWordBefore},  // Alt-Backspace
    {Key::Name::up, 0, 0, false, Action::older},
    {Key::Name::down, 0, 0, false, Action::newer},
    {Key::Name::left, 0, 0, false, Action::left},
    {Key::Name::right, 0, 0, false, Action::right},
    {Key::Name::left, 0, Key::ctrl, false, Action::wordLeft},
    {Key::Name::right, 0, Key::ctrl, false, Action::wordRight},
    {Key::Name::left, 0, Key::alt, false, Action::wordLeft},
    {Key::Name::right, 0, Key::alt, false, Action::wordRight},
    {Key::Name::left, 0, Key::ctrl | Key::alt, false, Action::wordLeft},
    {Key::Name::right, 0, Key::ctrl | Key::alt, false, Action::wordRight},
    {Key::Name::home, 0, 0, false, Action::home},
    {Key::Name::end, 0, 0, false, Action::end},
    {Key::Name::del, 0, 0, false, Action::deleteForward},
};

LineEditor::Action LineEditor::boundTo(const Key& key, unsigned modifiers, bool afterPrefix) {
    const auto* const found =
        std::find_if(std::begin(bindings), std::end(bindings), [&](const Binding& binding) {
            return binding.name == key.name && binding.modifiers == modifiers &&
                   binding.afterPrefix == afterPrefix &&
                   (key.name != Key::Name::character || binding.byte == key.byte);
        });
    return found == std::end(bindings) ? Action::none : found->action;
}

LineEditor::Action LineEditor::actionOf(const Key& key, bool afterPrefix) {
    const unsigned modifiers = key.modifiers & ~Key::shift;
    // Three tries, from narrow to wide: the prefix's binding, the plain one with the same
    // modifiers, then the one without modifiers. Ctrl-X Ctrl-A thus does what Ctrl-A does, and
    // Shift-Ctrl-Left (ESC [ 1 ; 6 D, modifiers 5) loses Shift to become 4 and finds wordLeft.
    Action action = afterPrefix ? boundTo(key, modifiers, true) : Action::none;
    if (action == Action::none) {
        action = boundTo(key, modifiers, false);
    }
    if (action == Action::none && modifiers != 0) {
        action = boundTo(key, 0, false);
    }
    return action;
}

LineEditor::Event LineEditor::take(const Key& key) {
    const bool afterPrefix = prefix;
    // Cleared before the key acts, so Ctrl-X reaches just the next key; perform() sets it anew for
    // another Ctrl-X.
    prefix = false;
    const Action action = key.kind == Key::Kind::press ? actionOf(key, afterPrefix) : Action::none;
    if (search.active()) {
        if (searchKey(key, action)) {
            return Event::none;
        }
        // The key that ends a search still acts, on the line found if there is one: Enter puts the
        // match in and then enters it. A key bound to nothing just accepts the match.
        leaveSearch();
    }
    switch (key.kind) {
        case Key::Kind::text:
            edit.insert(key.text);
            return Event::none;
        case Key::Kind::literal:
            // The length is given, so a zero byte after Ctrl-V goes in like any other.
            edit.insert(std::string_view(reinterpret_cast<const char*>(&key.byte), 1));
            return Event::none;
        case Key::Kind::press:
            return perform(action);
        case Key::Kind::none:
        case Key::Kind::cursorReport:
            break;
    }
    return Event::none;
}

bool LineEditor::searchKey(const Key& key, Action action) {
    if (key.kind == Key::Kind::text) {
        search.type(history, key.text);
        return true;
    }
    if (key.kind != Key::Kind::press) {
        return false;
    }
    switch (action) {
        case Action::search:
            search.again(history);
            return true;
        case Action::cancel:  // back to the line before the search
            // The search has not touched edit, so stopping it is enough to bring the old line and
            // cursor back.
            search.stop();
            return true;
        case Action::deleteBackward:
            search.shorten(history);
            return true;
        default:
            return false;
    }
}

void LineEditor::leaveSearch() {
    // The match is read after stop(), which must therefore leave matched(), entry() and place() as
    // they are. With no match the line stays as it was edited.
    search.stop();
    if (search.matched()) {
        // The cursor settles on a step's start as the line is put in.
        edit.replace(history.show(search.entry(), edit.line()), search.place());
    }
}

void LineEditor::recall(std::size_t entry) {
    // A copy: editing a recalled line leaves the line kept as it was.
    std::string shown = history.show(entry, edit.line());
    // Read before the move: the arguments of a call are evaluated in no fixed order, and the moved
    // string could already be empty.
    const std::size_t end = shown.size();
    edit.replace(std::move(shown), end);
}

void LineEditor::older() {
    // Without the check, shownEntry() - 1 could run below the first entry. The ends are silent: no
    // bell is set here or in newer().
    if (history.hasOlder()) {
        recall(history.shownEntry() - 1);
    }
}

void LineEditor::newer() {
    if (history.hasNewer()) {
        recall(history.shownEntry() + 1);
    }
}

void LineEditor::undo() {
    if (!edit.undo()) {
        bell = true;
    }
}

LineEditor::Event LineEditor::enter() {
    // The cursor goes to the end, where a drawing made after the event finds it; the line stays in
    // edit for the caller until begin().
    edit.end();
    history.add(edit.line());
    return Event::entered;
}

LineEditor::Event LineEditor::perform(Action action) {
    switch (action) {
        case Action::none:
        case Action::cancel:  // outside a search, nothing to cancel
            break;
        case Action::home:
            edit.home();
            break;
        case Action::end:
            edit.end();
            break;
        case Action::left:
            edit.left();
            break;
        case Action::right:
            edit.right();
            break;
        case Action::wordLeft:
            edit.wordLeft();
            break;
        case Action::wordRight:
            edit.wordRight();
            break;
        case Action::deleteBackward:
            edit.deleteBackward();
            break;
        case Action::deleteForward:
            edit.deleteForward();
            break;
        case Action::deleteForwardOrEnd:
            // Ctrl-D ends the input on an empty line alone; at the end of a written line it
            // deletes nothing, and the Delete key never ends the input.
            if (edit.size() == 0) {
                return Event::endOfInput;
            }
            edit.deleteForward();
            break;
        case Action::insertTab:
            edit.insert("\t");
            break;
        case Action::enter:
            return enter();
        case Action::killToEnd:
            edit.killToEnd();
            break;
        case Action::killToStart:
            edit.killToStart();
            break;
        case Action::killWordAfter:
            edit.killWordAfter();
            break;
        case Action::killWordBefore:
            edit.killWordBefore();
            break;
        case Action::killSpacedWordBefore:
            edit.killSpacedWordBefore();
            break;
        case Action::yank:
            if (!edit.yank()) {
                // Set for a refused yank; an empty kill buffer counts as done and stays silent.
                bell = true;
            }
            break;
        case Action::undo:
            undo();
            break;
        case Action::transpose:
            edit.transpose();
            break;
        case Action::older:
            older();
            break;
        case Action::newer:
            newer();
            break;
        case Action::search:
            search.start(history);
            break;
        case Action::clearScreen:
            return Event::clearScreen;
        case Action::literalNext:
            // The reader then gives the next byte as a literal key, which take() inserts without
            // looking up a binding.
            keys.takeNextLiterally();
            break;
        case Action::prefix:
            prefix = true;
            break;
    }
    return Event::none;
}
