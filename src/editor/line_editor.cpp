/*
 * Turns the bytes a terminal sends into edits of one line, and the state of that line into the
 * bytes that draw it. The loop in take decodes keys one at a time and hands them to handleKey,
 * which routes each to a waiting listing, a waiting character search, the history search, a count
 * being typed, or a command from the table of bindings. Commands change the edit, the history
 * position or the search, and a few return an event that stops the loop so the caller can act.
 * Drawing is separate: it reads the state the keys left behind. A line starts with begin.
 */
#include "line_editor.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "completion.h"
#include "glyph.h"
#include "white_space.h"

// Clears whatever the last line left waiting for a key: a character search, a count, a Ctrl-X
// prefix, a listing. Left set, any of them would swallow or change the first key of the new line.
// The key decoder is not touched, so bytes it still holds go on into the new line.
void LineEditor::begin(LinePurpose _purpose) {
    edit.reset();
    finding = Finding::no;
    counted = Count();
    history.startLine();
    search.stop();
    drawing.reset();
    listing.reset();
    purpose = _purpose;
    ctrlX = false;
    leaving = false;
    hint.reset();
    suggestion.reset();
}

// Returns how many bytes of input were used. That can be fewer than were given, since reading
// stops at the first event; the caller passes the rest again once it has dealt with the event.
std::size_t LineEditor::feed(std::string_view input, Event& event, bool reportExpected) {
    return take(input, event, reportExpected, true);
}

// The keys are decoded exactly as in feed, so a sequence split between two calls stays in step and
// a cursor report still comes out as an event, but no key reaches the line.
std::size_t LineEditor::drop(std::string_view input, Event& event, bool reportExpected) {
    return take(input, event, reportExpected, false);
}

std::size_t LineEditor::take(std::string_view input, Event& event, bool reportExpected, bool keep) {
    event = Event::none;
    std::size_t taken = 0;
    // The decoder may hold bytes from an earlier call, so the loop can have work to do even with
    // empty input. One event ends it, as keys after an Enter, say, belong to whatever the caller
    // does next.
    while ((taken < input.size() || keys.hasHeldBytes()) && event == Event::none) {
        Key key;
        // An answer to a listing is one byte, as the rest are keys of the line.
        const std::size_t most = listing && listing->waiting() ? 1 : std::string_view::npos;
        taken += keys.next(input.substr(taken, most), key, reportExpected);
        // A report of the cursor's place is an answer from the terminal and not a key: it is not
        // counted in keysTaken and does not call beginKey, so it breaks neither a run of typing
        // nor a pair of Tabs.
        if (key.kind == Key::Kind::cursorReport) {
            reportRow = key.row;
            reportColumn = key.column;
            event = Event::cursorReport;
        } else if (key.kind != Key::Kind::none) {
            // Dropped keys are counted too. complete tells two Tabs in a row by their numbers, so
            // a dropped key between them keeps the second from opening a listing.
            ++keysTaken;
            leaving = false;
            if (keep) {
                edit.beginKey();
                event = handleKey(key);
            }
        }
    }
    return taken;
}

// An Escape may be a key of its own or the start of a longer sequence, so the decoder holds it
// back. Once nothing more is coming it is handled here, with the same counting and beginKey as in
// take.
void LineEditor::noAnswerComing() {
    Key key;
    if (keys.releaseEscape(key)) {
        ++keysTaken;
        edit.beginKey();
        handleKey(key);
    }
}

// While a search has a match, the line seen is the history's entry; the edit itself stays as it
// was until leaveSearch copies the match in. That is what lets cancelSearch go back without
// restoring anything. The view points into storage of the history or the edit, so it has to be
// copied before either changes.
std::string_view LineEditor::line() const {
    return search.active() && search.matched() ? history.entries()[search.entry()] : edit.line();
}

EditedLine LineEditor::around(std::size_t reach) const {
    if (search.active() && search.matched()) {
        return {history.entries()[search.entry()], cursor()};
    }
    const LineEdit::Part part = edit.around(edit.cursor(), reach);
    // The cursor is made relative to the part. With the cursor at 5000 and a part starting at
    // 4900, the cursor passed on is 100 and the offset 4900.
    return {part.text, edit.cursor() - part.offset, part.offset};
}

std::size_t LineEditor::cursor() const {
    // A match is found by its bytes and could begin inside a cluster, on a combining character for
    // instance, so its place is moved to a cluster boundary before it serves as a cursor.
    return search.active() && search.matched() ? clusterBoundaryFrom(line(), search.place(), utf8)
                                               : edit.cursor();
}

void LineEditor::forgetRow() {
    leaving = false;
    drawing.forget();
    if (listing) {
        listing->askAgain();
    }
}

// Without a listing this is one row. With one, the row is first drawn a last time if the listing
// has just opened, then the listing writes its next piece. Until it is done the function returns
// early, so the row is not drawn again under a half-written listing.
Drawing LineEditor::draw(std::string_view prompt, std::size_t width, std::size_t height) {
    Drawing drawn;
    if (listing) {
        // The row shows the line as it stood at the Tab before the listing
        // leaves it.
        if (leavingRow) {
            drawn.bytes = drawRow(prompt, width).bytes;
            drawn.rowLeft = true;
            leavingRow = false;
        }
        drawn.bytes += listing->write({width, height});
        if (!listing->done()) {
            drawn.bell = bell;
            bell = false;
            return drawn;
        }
        listing.reset();
        // The listing has moved the terminal on from the old row, so what the drawing remembers no
        // longer matches the screen. It has to be told before drawRow below, which would otherwise
        // build on that old row.
        drawing.erased();
        drawn.rowBegins = true;
    }
    const Drawing row = drawRow(prompt, width);
    drawn.bytes += row.bytes;
    drawn.bell = bell;
    bell = false;
    return drawn;
}

Drawing LineEditor::drawRow(std::string_view prompt, std::size_t width) {
    // Only as much of the line is fetched as a row of this width can need, so a key costs the same
    // in a line of megabytes as in a short one. The lead is worked out before shownBeside adds the
    // region and the suggestion to the part.
    EditedLine shown = around(RowDrawing::reachOf(width));
    const RowLead lead = leadOf(prompt, shown, width);
    const std::string_view hinted = leaving ? std::string_view() : shownBeside(shown);
    return drawing.draw(lead.text, shown, width, lead.kept, hinted);
}

// Fills in the highlighted region and the suggestion on the part given, and returns the hint. The
// region is the search's match or, failing that, the text just pasted.
std::string_view LineEditor::shownBeside(EditedLine& shown) {
    if (shows.has(Attribute::standout)) {
        if (search.active() && search.matched() && !search.failing()) {
            shown.regionStart = search.place();
            shown.regionEnd = search.place() + search.query().size();
        } else {
            const LineEdit::Span pasted = edit.pasted();
            const auto inPart = [&shown](std::size_t pos) {
                // Clamps a place in the whole line to the part shown. For a part of 50 bytes from
                // offset 100, a paste from 90 to 120 becomes 0 to 20. A paste wholly outside gives
                // two equal ends, so an empty region.
                return std::clamp(pos, shown.offset, shown.offset + shown.text.size()) -
                       shown.offset;
            };
            shown.regionStart = inPart(pasted.from);
            shown.regionEnd = inPart(pasted.to);
        }
    }
    // Only for a line the part holds whole, which is no longer than a row
    // may show: the work a key does stays bounded by the row.
    if (inputWaits || search.active() || listing || !shows.has(Attribute::dim) ||
        shown.offset != 0 || shown.text.size() != edit.size()) {
        return {};
    }
    const LineEdit::Span pasted = edit.pasted();
    // A suggestion continues the line, so it is looked for only with the cursor at the end. Right
    // after a paste there is none, as the pasted span is then not empty.
    if (pasted.from == pasted.to && shown.cursor == shown.text.size()) {
        shown.suggestion = suggestion.after(history, shown.text);
    }
    return hint.of(purpose, shown.text, shown.cursor);
}

bool LineEditor::takeSuggestion(bool nextWord) {
    // Only a suggestion that the drawn row shows can be taken. One that exists but was not drawn,
    // because more input was waiting for example, must not slip into the line unseen.
    if (!drawing.image().suggests || edit.cursor() != edit.size()) {
        return false;
    }
    std::string_view rest = suggestion.foundFor(history, edit.line());
    if (nextWord) {
        rest = rest.substr(0, LineEdit::firstWordEnd(rest));
    }
    if (rest.empty()) {
        return false;
    }
    // When the edit refuses the text for its length the bell rings, yet the result is still true:
    // the key has been used, and the caller should not also move the cursor.
    ringUnless(edit.complete(rest));
    return true;
}

LineEditor::RowLead LineEditor::leadOf(std::string_view prompt, const EditedLine& shown,
                                       std::size_t width) const {
    RowLead lead;
    // While a count is typed it stands in the prompt's place, as in readline.
    if (counted.on) {
        lead.text = "(arg: " + std::to_string(counted.given()) + ") ";
    } else {
        lead.text = prompt;
    }
    if (!search.active()) {
        return lead;
    }
    if (search.failing()) {
        lead.text += search.forward() ? "(failed i-search)`" : "(failed reverse-i-search)`";
    } else {
        lead.text += search.forward() ? "(i-search)`" : "(reverse-i-search)`";
    }
    lead.text += search.query();
    lead.text += "': ";
    if (drawing.fits(lead.text, shown.text, width)) {
        return lead;
    }
    // Where the row cannot hold it all, a shorter lead stays in sight as the
    // line found scrolls, so that the search still shows: as much of the
    // query's end as the room the row leaves beside the line holds, and the
    // drawing keeps as much of the whole as fits, at the least the opening's
    // start.
    const std::string_view opening = search.failing() ? "(failed)`" : "(search)`";
    const std::string_view closing = "': ";
    // Opening and closing take 12 columns together. In a room of 20 the query keeps its last 8
    // columns; in a room of 12 or less it keeps none. The comparison comes before the subtraction
    // because the sizes are unsigned and would wrap.
    const std::size_t room = drawing.roomForKeptLead(shown, width);
    const std::size_t besides = opening.size() + closing.size();
    const std::string_view query = search.query();
    lead.text = opening;
    lead.text += query.substr(
        RowGeometry(width, utf8).endWithin(query, room > besides ? room - besides : 0));
    lead.text += closing;
    lead.kept = true;
    return lead;
}

// What the bound keys do, one function a command: each takes the count
// typed before its key (1 when none was).
struct LineEditor::Commands {
    using E = LineEditor;

    static Event searchBackwardAgain(E& editor, long long /*count*/) {
        editor.search.again(editor.history, false);
        return Event::none;
    }
    static Event searchForwardAgain(E& editor, long long /*count*/) {
        editor.search.again(editor.history, true);
        return Event::none;
    }
    static Event shortenQuery(E& editor, long long /*count*/) {
        editor.search.shorten(editor.history);
        return Event::none;
    }
    // Back to the line before the search.
    static Event cancelSearch(E& editor, long long /*count*/) {
        editor.search.cancel();
        return Event::none;
    }
    static Event home(E& editor, long long /*count*/) {
        editor.edit.home();
        return Event::none;
    }
    // At the end of the line, where moving there would do nothing, the key takes the whole
    // suggestion instead. Anywhere else takeSuggestion declines and the cursor moves as usual.
    static Event end(E& editor, long long /*count*/) {
        if (!editor.takeSuggestion(false)) {
            editor.edit.end();
        }
        return Event::none;
    }
    static Event left(E& editor, long long count) {
        editor.edit.moveBy(-count);
        return Event::none;
    }
    // A negative count means left, so it must not take a suggestion. A taken suggestion goes in
    // whole, whatever the count.
    static Event right(E& editor, long long count) {
        if (count < 0 || !editor.takeSuggestion(false)) {
            editor.edit.moveBy(count);
        }
        return Event::none;
    }
    // Negating the count lets a negative one turn the direction round: Alt-- 2 Alt-B moves two
    // words to the right. The other backward commands do the same.
    static Event wordLeft(E& editor, long long count) {
        editor.edit.moveByWords(-count);
        return Event::none;
    }
    static Event wordRight(E& editor, long long count) {
        if (count < 0 || !editor.takeSuggestion(true)) {
            editor.edit.moveByWords(count);
        }
        return Event::none;
    }
    static Event deleteBackward(E& editor, long long count) {
        editor.edit.deleteBy(-count);
        return Event::none;
    }
    static Event deleteForward(E& editor, long long count) {
        editor.edit.deleteBy(count);
        return Event::none;
    }
    // The end of input is reported only for an empty line, so Ctrl-D in a line with text deletes
    // and cannot end the input by mistake.
    static Event deleteForwardOrEnd(E& editor, long long count) {
        if (editor.edit.size() == 0) {
            return Event::endOfInput;
        }
        editor.edit.deleteBy(count);
        return Event::none;
    }
    static Event complete(E& editor, long long /*count*/) { return editor.complete(); }
    static Event enter(E& editor, long long /*count*/) { return editor.enter(); }
    // A negative count kills back to the start, as readline's does.
    static Event killToEnd(E& editor, long long count) {
        if (count < 0) {
            editor.edit.killToStart();
        } else {
            editor.edit.killToEnd();
        }
        return Event::none;
    }
    static Event killToStart(E& editor, long long /*count*/) {
        editor.edit.killToStart();
        return Event::none;
    }
    static Event killWordAfter(E& editor, long long count) {
        editor.edit.killWords(count);
        return Event::none;
    }
    static Event killWordBefore(E& editor, long long count) {
        editor.edit.killWords(-count);
        return Event::none;
    }
    // The sign is dropped, so this kill goes backward for -2 just as for 2, unlike killWordBefore,
    // which turns round.
    static Event killSpacedWordBefore(E& editor, long long count) {
        editor.edit.killSpacedWords(count < 0 ? -count : count);
        return Event::none;
    }
    static Event yank(E& editor, long long /*count*/) {
        editor.ringUnless(editor.edit.yank());
        return Event::none;
    }
    static Event yankOlder(E& editor, long long /*count*/) {
        editor.ringUnless(editor.edit.yankOlder());
        return Event::none;
    }
    static Event lastWord(E& editor, long long count) {
        editor.lastWord(count);
        return Event::none;
    }
    static Event revert(E& editor, long long /*count*/) {
        editor.revert();
        return Event::none;
    }
    static Event transposeWords(E& editor, long long count) {
        editor.ringUnless(editor.edit.transposeWords(count));
        return Event::none;
    }
    static Event upperCaseWord(E& editor, long long count) {
        editor.edit.changeCase(LetterCase::upper, count);
        return Event::none;
    }
    static Event lowerCaseWord(E& editor, long long count) {
        editor.edit.changeCase(LetterCase::lower, count);
        return Event::none;
    }
    static Event capitaliseWord(E& editor, long long count) {
        editor.edit.changeCase(LetterCase::capitalised, count);
        return Event::none;
    }
    // Nothing moves yet: the flag makes handleKey pass the next key to find instead of looking it
    // up in the bindings.
    static Event findForward(E& editor, long long /*count*/) {
        editor.finding = Finding::forward;
        return Event::none;
    }
    static Event findBackward(E& editor, long long /*count*/) {
        editor.finding = Finding::backward;
        return Event::none;
    }
    static Event setMark(E& editor, long long /*count*/) {
        editor.edit.setMark();
        return Event::none;
    }
    static Event swapMark(E& editor, long long /*count*/) {
        editor.edit.swapMark();
        return Event::none;
    }
    static Event undo(E& editor, long long /*count*/) {
        editor.ringUnless(editor.edit.undo());
        return Event::none;
    }
    static Event transpose(E& editor, long long count) {
        editor.edit.transpose(count);
        return Event::none;
    }
    static Event older(E& editor, long long count) {
        editor.older(count);
        return Event::none;
    }
    static Event newer(E& editor, long long count) {
        editor.newer(count);
        return Event::none;
    }
    static Event oldest(E& editor, long long /*count*/) {
        if (editor.history.hasOlder()) {
            editor.recall(0);
        }
        return Event::none;
    }
    // The index one past the last entry stands for the line being written, so recalling it brings
    // that line back from among the older ones. The check avoids replacing the line with itself,
    // which would leave a useless change to undo.
    static Event newest(E& editor, long long /*count*/) {
        if (editor.history.hasNewer()) {
            editor.recall(editor.history.entries().size());
        }
        return Event::none;
    }
    static Event searchBackward(E& editor, long long /*count*/) {
        editor.search.start(editor.history, false);
        return Event::none;
    }
    static Event searchForward(E& editor, long long /*count*/) {
        editor.search.start(editor.history, true);
        return Event::none;
    }
    static Event clearScreen(E& /*editor*/, long long /*count*/) { return Event::clearScreen; }
    static Event literalNext(E& editor, long long /*count*/) {
        editor.keys.takeNextLiterally();
        return Event::none;
    }
    static Event ctrlX(E& editor, long long /*count*/) {
        editor.ctrlX = true;
        return Event::none;
    }
};

// The keys of a shell's emacs mode. Shift is not told apart; a key with
// modifiers bound to nothing does what it does without them, as Alt with
// a control key and Ctrl with Home do.
const LineEditor::Binding LineEditor::bindings[] = {
    {Keymap::search, Key::Name::character, 0x07, 0, &Commands::cancelSearch},         // Ctrl-G
    {Keymap::search, Key::Name::character, 0x08, 0, &Commands::shortenQuery},         // Ctrl-H
    {Keymap::search, Key::Name::character, 0x12, 0, &Commands::searchBackwardAgain},  // Ctrl-R
    {Keymap::search, Key::Name::character, 0x13, 0, &Commands::searchForwardAgain},   // Ctrl-S
    {Keymap::search, Key::Name::character, 0x7F, 0, &Commands::shortenQuery},         // Backspace
    {Keymap::afterCtrlX, Key::Name::character, 0x15, 0, &Commands::undo},      // Ctrl-X Ctrl-U
    {Keymap::afterCtrlX, Key::Name::character, 0x18, 0, &Commands::swapMark},  // Ctrl-X Ctrl-X
    {Keymap::emacs, Key::Name::character, 0x00, 0, &Commands::setMark},        // Ctrl-@
    {Keymap::emacs, Key::Name::character, 0x1D, 0, &Commands::findForward},    // Ctrl-]
    {Keymap::emacs, Key::Name::character, 0x1D, Key::alt, &Commands::findBackward},  // Alt-Ctrl-]
    {Keymap::emacs, Key::Name::character, 0x01, 0, &Commands::home},                 // Ctrl-A
    {Keymap::emacs, Key::Name::character, 0x02, 0, &Commands::left},                 // Ctrl-B
    {Keymap::emacs, Key::Name::character, 0x04, 0, &Commands::deleteForwardOrEnd},   // Ctrl-D
    {Keymap::emacs, Key::Name::character, 0x05, 0, &Commands::end},                  // Ctrl-E
    {Keymap::emacs, Key::Name::character, 0x06, 0, &Commands::right},                // Ctrl-F
    {Keymap::emacs, Key::Name::character, 0x08, 0, &Commands::deleteBackward},       // Ctrl-H
    {Keymap::emacs, Key::Name::character, '\t', 0, &Commands::complete},
    {Keymap::emacs, Key::Name::character, '\n', 0, &Commands::enter},
    {Keymap::emacs, Key::Name::character, 0x0B, 0, &Commands::killToEnd},    // Ctrl-K
    {Keymap::emacs, Key::Name::character, 0x0C, 0, &Commands::clearScreen},  // Ctrl-L
    {Keymap::emacs, Key::Name::character, '\r', 0, &Commands::enter},
    {Keymap::emacs, Key::Name::character, 0x0E, 0, &Commands::newer},                 // Ctrl-N
    {Keymap::emacs, Key::Name::character, 0x10, 0, &Commands::older},                 // Ctrl-P
    {Keymap::emacs, Key::Name::character, 0x11, 0, &Commands::literalNext},           // Ctrl-Q
    {Keymap::emacs, Key::Name::character, 0x12, 0, &Commands::searchBackward},        // Ctrl-R
    {Keymap::emacs, Key::Name::character, 0x13, 0, &Commands::searchForward},         // Ctrl-S
    {Keymap::emacs, Key::Name::character, 0x14, 0, &Commands::transpose},             // Ctrl-T
    {Keymap::emacs, Key::Name::character, 0x15, 0, &Commands::killToStart},           // Ctrl-U
    {Keymap::emacs, Key::Name::character, 0x16, 0, &Commands::literalNext},           // Ctrl-V
    {Keymap::emacs, Key::Name::character, 0x17, 0, &Commands::killSpacedWordBefore},  // Ctrl-W
    {Keymap::emacs, Key::Name::character, 0x18, 0, &Commands::ctrlX},                 // Ctrl-X
    {Keymap::emacs, Key::Name::character, 0x19, 0, &Commands::yank},                  // Ctrl-Y
    {Keymap::emacs, Key::Name::character, 0x1F, 0, &Commands::undo},                  // Ctrl-_
    {Keymap::emacs, Key::Name::character, 0x7F, 0, &Commands::deleteBackward},        // Backspace
    {Keymap::emacs, Key::Name::character, 'b', Key::alt, &Commands::wordLeft},
    {Keymap::emacs, Key::Name::character, 'B', Key::alt, &Commands::wordLeft},
    {Keymap::emacs, Key::Name::character, 'f', Key::alt, &Commands::wordRight},
    {Keymap::emacs, Key::Name::character, 'F', Key::alt, &Commands::wordRight},
    {Keymap::emacs, Key::Name::character, 'd', Key::alt, &Commands::killWordAfter},
    {Keymap::emacs, Key::Name::character, 'D', Key::alt, &Commands::killWordAfter},
    {Keymap::emacs, Key::Name::character, 't', Key::alt, &Commands::transposeWords},
    {Keymap::emacs, Key::Name::character, 'T', Key::alt, &Commands::transposeWords},
    {Keymap::emacs, Key::Name::character, 'u', Key::alt, &Commands::upperCaseWord},
    {Keymap::emacs, Key::Name::character, 'U', Key::alt, &Commands::upperCaseWord},
    {Keymap::emacs, Key::Name::character, 'l', Key::alt, &Commands::lowerCaseWord},
    {Keymap::emacs, Key::Name::character, 'L', Key::alt, &Commands::lowerCaseWord},
    {Keymap::emacs, Key::Name::character, 'c', Key::alt, &Commands::capitaliseWord},
    {Keymap::emacs, Key::Name::character, 'C', Key::alt, &Commands::capitaliseWord},
    {Keymap::emacs, Key::Name::character, 'y', Key::alt, &Commands::yankOlder},
    {Keymap::emacs, Key::Name::character, 'Y', Key::alt, &Commands::yankOlder},
    {Keymap::emacs, Key::Name::character, '.', Key::alt, &Commands::lastWord},
    {Keymap::emacs, Key::Name::character, '_', Key::alt, &Commands::lastWord},
    {Keymap::emacs, Key::Name::character, '<', Key::alt, &Commands::oldest},
    {Keymap::emacs, Key::Name::character, '>', Key::alt, &Commands::newest},
    {Keymap::emacs, Key::Name::character, 'r', Key::alt, &Commands::revert},
    {Keymap::emacs, Key::Name::character, 'R', Key::alt, &Commands::revert},
    {Keymap::emacs, Key::Name::character, 0x08, Key::alt, &Commands::killWordBefore},
    {Keymap::emacs, Key::Name::character, 0x7F, Key::alt,
     &Commands::killWordBefore},  // Alt-Backspace
    {Keymap::emacs, Key::Name::up, 0, 0, &Commands::older},
    {Keymap::emacs, Key::Name::down, 0, 0, &Commands::newer},
    {Keymap::emacs, Key::Name::left, 0, 0, &Commands::left},
    {Keymap::emacs, Key::Name::right, 0, 0, &Commands::right},
    {Keymap::emacs, Key::Name::left, 0, Key::ctrl, &Commands::wordLeft},
    {Keymap::emacs, Key::Name::right, 0, Key::ctrl, &Commands::wordRight},
    {Keymap::emacs, Key::Name::left, 0, Key::alt, &Commands::wordLeft},
    {Keymap::emacs, Key::Name::right, 0, Key::alt, &Commands::wordRight},
    {Keymap::emacs, Key::Name::left, 0, Key::ctrl | Key::alt, &Commands::wordLeft},
    {Keymap::emacs, Key::Name::right, 0, Key::ctrl | Key::alt, &Commands::wordRight},
    {Keymap::emacs, Key::Name::home, 0, 0, &Commands::home},
    {Keymap::emacs, Key::Name::end, 0, 0, &Commands::end},
    {Keymap::emacs, Key::Name::del, 0, 0, &Commands::deleteForward},
};

// The exact modifiers are tried first and then none at all. Ctrl-Left has a row of its own and
// moves by a word; Ctrl-Home has none and falls back to Home. Alt with an unbound letter finds
// nothing either way, since plain letters arrive as text and are not in the table.
LineEditor::Command LineEditor::boundTo(const Key& key, Keymap keymap) {
    const auto bound = [&](unsigned modifiers) {
        const auto* const found =
            std::find_if(std::begin(bindings), std::end(bindings), [&](const Binding& binding) {
                // The byte counts only for character keys. For named keys such as the arrows it is
                // ignored, which is why their rows simply hold 0.
                return binding.keymap == keymap && binding.name == key.name &&
                       binding.modifiers == modifiers &&
                       (key.name != Key::Name::character || binding.byte == key.byte);
            });
        return found == std::end(bindings) ? nullptr : found->command;
    };
    const unsigned modifiers = key.modifiers & ~Key::shift;
    const Command command = bound(modifiers);
    return command == nullptr && modifiers != 0 ? bound(0) : command;
}

// A search under way comes before the Ctrl-X prefix. The prefix is only read here; handleKey
// clears it.
LineEditor::Keymap LineEditor::keymap() const {
    if (search.active()) {
        return Keymap::search;
    }
    return ctrlX ? Keymap::afterCtrlX : Keymap::emacs;
}

// As the terminal takes them where one byte is set for more than one.
LineEditor::Event LineEditor::signalled(const Key& key) const {
    const SignalKeys& signals = keys.signalKeys();
    if (key.byte == signals.interrupt) {
        return Event::interrupt;
    }
    return key.byte == signals.quit ? Event::quit : Event::suspend;
}

// The echo is cut to the columns left after the cursor, so that it does not wrap to another row:
// with one column left it is just ^, with none it is empty.
std::string LineEditor::interruptEcho(std::size_t width) const {
    const std::size_t column = showsListing() ? listing->column() : drawing.image().cursor;
    return std::string("^C").substr(0, RowGeometry(width).roomAfter(column));
}

// The order of the checks is the precedence of the states, and most of them return at once. A
// state that waits for one key has to be cleared before that key is acted on, or it would catch
// the next key as well.
LineEditor::Event LineEditor::handleKey(const Key& key) {
    // The terminal's signal keys come before every binding and every key
    // that waits for the next, as the terminal's own handling of them would.
    if (key.kind == Key::Kind::press && key.name == Key::Name::character &&
        keys.signalKeys().holds(key.byte)) {
        return signalled(key);
    }
    if (listing && listing->waiting()) {
        // A paste ends the listing and goes into the line, as ever.
        if (key.kind != Key::Kind::paste) {
            if (!listing->answer(key)) {
                bell = true;
            }
            // Its keys are the Tab's still: a Tab after them lists again.
            unchangedTab = keysTaken;
            // What the answer ends is written before the next key is taken.
            return listing->waiting() ? Event::none : Event::listing;
        }
        listing->stop();
    }
    if (key.kind == Key::Kind::paste) {
        // A paste is text in the line whatever key waits for the next: that
        // key is dropped (a count, as readline's paste, goes unused).
        finding = Finding::no;
    }
    if (finding != Finding::no) {
        find(key);
        return Event::none;
    }
    const Keymap map = keymap();
    // Cleared after keymap has read it and before any command runs. The prefix thus holds for
    // exactly one key, and the ctrlX command can set it anew for the key after.
    ctrlX = false;
    // In a search, typed and pasted text extends the query and leaves the edit alone.
    if (map == Keymap::search && (key.kind == Key::Kind::text || key.kind == Key::Kind::paste)) {
        search.type(history, key.text);
        return Event::none;
    }
    // Alt-digits and Alt-- make a count for the next key; once one is begun,
    // typed digits go on with it, as in readline.
    const bool altCharacter = key.kind == Key::Kind::press && key.name == Key::Name::character &&
                              key.modifiers == Key::alt;
    // A minus counts only before the first digit: Alt-- Alt-5 makes -5. carryRun keeps the run
    // before the count alive, so Ctrl-K Alt-2 Ctrl-K still joins its kills into one.
    if (map == Keymap::emacs && altCharacter &&
        ((key.byte >= '0' && key.byte <= '9') || (key.byte == '-' && !counted.digits))) {
        countKey(key.byte);
        edit.carryRun();
        return Event::none;
    }
    std::string_view typed = key.text;
    if (counted.on && key.kind == Key::Kind::text) {
        // One text key can hold several characters. After Alt-3, the text 12x makes the count 312
        // and leaves x to be repeated. The count is checked on every round because countKey drops
        // it past the limit; the digits after that are typed as text.
        while (counted.on && !typed.empty() && typed.front() >= '0' && typed.front() <= '9') {
            countKey(static_cast<unsigned char>(typed.front()));
            typed.remove_prefix(1);
        }
        if (typed.empty()) {
            edit.carryRun();
            return Event::none;
        }
    }
    if (map == Keymap::emacs && altCharacter && key.byte == '-') {
        // After digits, Alt-- is a - typed, so many times, as readline's.
        Key minus;
        minus.kind = Key::Kind::text;
        minus.text = "-";
        // The second call gets a text key, so it cannot come back here. The count is still pending
        // and is used there: Alt-3 Alt-- puts in three minus signs.
        return handleKey(minus);
    }
    const long long count = takeCount();
    const bool press = key.kind == Key::Kind::press;
    Command command = press ? boundTo(key, map) : nullptr;
    // A key the search does not bind first ends the search, putting the match in the line, and
    // then does its ordinary work on it: Ctrl-A after a search goes to the start of the line
    // found. After Ctrl-X an unbound key just acts as if the prefix had not been typed.
    if (command == nullptr && map != Keymap::emacs) {
        if (map == Keymap::search) {
            leaveSearch();
        }
        command = press ? boundTo(key, Keymap::emacs) : nullptr;
    }
    switch (key.kind) {
        case Key::Kind::text:
            if (countGiven) {
                // The count is the first character's; the rest is typed.
                const std::size_t size = glyphAt(typed, 0, utf8).size;
                // After Alt-3 the text ab becomes aaab. A count of zero or less gives 0 times, so
                // the first character is left out and the rest is still typed.
                const auto times = static_cast<std::size_t>(count > 0 ? count : 0);
                if (!edit.insertRepeated(typed.substr(0, size), times)) {
                    bell = true;
                }
                typed.remove_prefix(size);
            }
            if (!typed.empty()) {
                edit.insert(typed);
            }
            break;
        // A literal key is not a press, so it passes the signal check and the bindings by and goes
        // in as its bare byte.
        case Key::Kind::literal:
            edit.insert(std::string_view(reinterpret_cast<const char*>(&key.byte), 1));
            break;
        case Key::Kind::paste:
            edit.paste(key.text, key.pasteStarts);
            break;
        case Key::Kind::press:
            return command != nullptr ? command(*this, count) : Event::none;
        case Key::Kind::none:
        case Key::Kind::cursorReport:
            break;
    }
    return Event::none;
}

// The match is read after stop, so stop has to leave matched, entry and place as they were.
// Without a match the line from before the search stays, untouched.
void LineEditor::leaveSearch() {
    search.stop();
    if (search.matched()) {
        // The cursor goes to a cluster's start as the line is put in.
        edit.replace(history.recall(search.entry(), edit.line()), search.place());
    }
}

void LineEditor::recall(std::size_t entry) {
    // A copy: editing a recalled line leaves the line kept as it was.
    std::string brought = history.recall(entry, edit.line());
    // The length is taken before the move, as the string's size cannot be relied on afterwards.
    // The cursor goes to the end of the recalled line.
    const std::size_t end = brought.size();
    edit.replace(std::move(brought), end);
}

namespace {

// A word of a line between white space, as readline takes them: so
// numbered from 0, or from the end where the number is negative (-1 the
// last); false where the line has no such word. Walks only as far as it.
bool wordOf(std::string_view line, long long number, std::string_view& word) {
    std::size_t start = 0;
    std::size_t end = 0;
    if (number >= 0) {
        for (long long passed = -1; passed < number; ++passed) {
            start = end;
            while (start < line.size() && isWordSpace(line[start])) {
                ++start;
            }
            end = start;
            while (end < line.size() && !isWordSpace(line[end])) {
                ++end;
            }
        }
    } else {
        start = line.size();
        for (long long passed = 0; passed > number; --passed) {
            end = start;
            while (end > 0 && isWordSpace(line[end - 1])) {
                --end;
            }
            start = end;
            while (start > 0 && !isWordSpace(line[start - 1])) {
                --start;
            }
        }
    }
    word = line.substr(start, end - start);
    return end > start;
}

}  // namespace

// Alt-. pressed again swaps the word for the one with the same number in the next older entry, by
// raising skip. A negative count on a repeat turns the direction round, and later repeats keep to
// it.
void LineEditor::lastWord(long long count) {
    const bool again = edit.followsPutWord();
    WordRun run = wordRun;
    if (!again) {
        // Without a count the last word; with one, the word it numbers,
        // where readline counts a negative one back from the last word's
        // number: -1 is the word before the last.
        run = {!countGiven ? -1 : count < 0 ? count - 1 : count, 0, false};
    } else {
        run.newer = run.newer != (count < 0);
        if (!run.newer) {
            ++run.skip;
        } else if (run.skip > 0) {
            --run.skip;
        }
    }
    const std::size_t recalled = history.recalledEntry();
    std::string_view word;
    // With recalledEntry at 5 and skip 0 the entry used is 4, with skip 1 it is 3. The test for
    // recalled <= skip comes first because the index is unsigned and would wrap when the entries
    // run out.
    if (recalled <= run.skip ||
        !wordOf(history.entries()[recalled - 1 - run.skip], run.number, word) ||
        !edit.putWord(word, again)) {
        bell = true;
        return;
    }
    // Stored only once the word is in the line, so a step that failed does not move the place the
    // run has reached.
    wordRun = run;
}

void LineEditor::countKey(unsigned char byte) {
    counted.on = true;
    if (byte == '-') {
        counted.negative = true;
        return;
    }
    counted.digits = true;
    counted.value = counted.value * 10 + (byte - '0');
    // Checking after each digit keeps the value from growing without bound. Past the limit the
    // whole count is dropped, sign included, and the next key acts as if none had been typed.
    if (counted.value > countLimit) {
        bell = true;
        counted = Count();
    }
}

long long LineEditor::takeCount() {
    // Commands see 1 both for no count and for a typed 1. countGiven keeps the two apart for
    // lastWord, where no count means the last word and a 1 means word number 1, and for typed
    // text.
    countGiven = counted.on;
    if (!counted.on) {
        return 1;
    }
    const long long count = counted.given();
    counted = Count();
    return count;
}

void LineEditor::find(const Key& key) {
    const bool backward = finding == Finding::backward;
    // Cleared first, so the wait ends with this key whether or not the character is found.
    finding = Finding::no;
    if (key.kind == Key::Kind::text) {
        const std::size_t size = glyphAt(key.text, 0, utf8).size;
        if (!edit.findCharacter(key.text.substr(0, size), backward)) {
            bell = true;
        }
        // Text that arrives together is one key, but only its first character is looked for. With
        // xab after Ctrl-], the cursor goes to the next x and ab is typed there.
        if (size < key.text.size()) {
            edit.insert(key.text.substr(size));
        }
        return;
    }
    const bool character = key.kind == Key::Kind::press && key.name == Key::Name::character;
    // A control character can be looked for by its byte. An arrow or another named key has no
    // character to find, so it ends the wait with a bell.
    if (!character ||
        !edit.findCharacter(std::string_view(reinterpret_cast<const char*>(&key.byte), 1),
                            backward)) {
        bell = true;
    }
}

// Puts the recalled entry back as the history holds it, or an empty line where no entry is
// recalled. A line that is already the same is left alone, so undo gains no step that does
// nothing.
void LineEditor::revert() {
    const std::size_t recalled = history.recalledEntry();
    std::string original = recalled < history.entries().size() ? history.entries()[recalled] : "";
    if (original != edit.line()) {
        const std::size_t end = original.size();
        edit.replace(std::move(original), end);
    }
}

void LineEditor::older(long long count) {
    if (count < 0) {
        newer(-count);
        return;
    }
    const std::size_t recalled = history.recalledEntry();
    if (count > 0 && recalled > 0) {
        // The step is capped at the entries there are: from entry 5 a count of 10 goes to entry 0.
        // A count of 0 does nothing.
        recall(recalled - std::min(static_cast<std::size_t>(count), recalled));
    }
}

void LineEditor::newer(long long count) {
    if (count < 0) {
        older(-count);
        return;
    }
    const std::size_t recalled = history.recalledEntry();
    const std::size_t newest = history.entries().size();
    if (count > 0 && recalled < newest) {
        // Capped at the line being written: from entry 5 of 8, a count of 10 stops at 8. A
        // negative count goes to older with its sign turned, so the two functions hand over at
        // most once.
        recall(recalled + std::min(static_cast<std::size_t>(count), newest - recalled));
    }
}

// The search map does not bind Enter, so a match has already been put in the edit by leaveSearch,
// and the line added here is the one that was on screen. The edit keeps its text for the caller to
// read.
LineEditor::Event LineEditor::enter() {
    edit.end();
    history.add(edit.line());
    return Event::entered;
}

// With the keys name and namespace, Tab after na puts in me, the part they share, and rings as the
// choice is still open. A Tab that can add nothing is remembered, and a second one straight after
// it opens the listing.
LineEditor::Event LineEditor::complete() {
    const std::string_view text = edit.line();
    const std::size_t point = edit.cursor();
    const CompletedWord word = completedWord(text, point, purpose.keyFirst);
    const std::string_view typed = text.substr(word.start, point - word.start);
    Matches matches;
    if (word.keysPlace && purpose.keys != nullptr) {
        matches = matchesOf(*purpose.keys, typed, utf8);
    }
    if (matches.keys.empty()) {
        bell = true;
        return Event::none;
    }
    const bool unique = matches.keys.size() == 1;
    // Only what follows the typed part is added. This relies on shared being at least as long as
    // typed, or the subtraction would wrap.
    std::string more(matches.keys.front().substr(typed.size(), matches.shared - typed.size()));
    // Where the value comes next, as readline puts a space after a name.
    if (unique && point == text.size()) {
        more += ' ';
    }
    if (more.empty()) {
        // If key 7 was a Tab that added nothing, a Tab as key 8 opens the listing, since 7 is 8 -
        // 1; with any key between, it would be key 9 and would not. Zero means there was no such
        // Tab.
        if (unchangedTab != 0 && unchangedTab == keysTaken - 1) {
            listing.emplace(std::move(matches.keys), matches.shared, utf8);
            leavingRow = true;
            unchangedTab = keysTaken;
            return Event::listing;
        }
        unchangedTab = keysTaken;
        if (!unique) {
            bell = true;
        }
        return Event::none;
    }
    if (!edit.complete(more) || !unique) {
        bell = true;
    }
    return Event::none;
}
