#ifndef SYMTAB_LINE_EDITOR_H
#define SYMTAB_LINE_EDITOR_H

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "attribute.h"
#include "hint.h"
#include "history.h"
#include "history_search.h"
#include "key_reader.h"
#include "line_edit.h"
#include "line_purpose.h"
#include "listing.h"
#include "row_drawing.h"
#include "row_geometry.h"
#include "suggestion.h"

// The line editor's core: the keys a person types go in as bytes; the line,
// the cursor, the history and what to draw for a window of a given width come
// out. It does no I/O, so every key and every width can be tried on it
// in-process. The keys are those of a shell's emacs mode; each part lives in
// its own class, and this one binds the keys to what the parts do.
class LineEditor {
public:
    // listing: a Tab's listing has rows or a question to write before the
    // next key is taken, and is to be drawn now. interrupt, quit, suspend:
    // the terminal's signal keys; at interrupt the line is dropped.
    enum class Event {
        none,
        entered,
        endOfInput,
        clearScreen,
        cursorReport,
        listing,
        interrupt,
        quit,
        suspend
    };

    // utf8: whether the line is cut into characters as UTF-8, or into bytes.
    explicit LineEditor(bool utf8 = true) : edit(utf8), search(utf8), drawing(utf8), utf8(utf8) {}

    // Whether the terminal has the insert and delete of cells, with which
    // an edit in the middle of the row moves the rest of it in place.
    void shiftCells(bool has) { drawing.shiftCells(has); }

    // The attributes the terminal shows: what needs one that it lacks is
    // not shown (a hint or a suggestion without dim, the active region
    // without standout).
    void attributes(Attributes has) { shows = has; }

    // The terminal's interrupt, quit and suspend keys, which come before
    // any binding.
    void signalKeys(SignalKeys signals) { keys.setSignalKeys(signals); }

    // Starts a new, empty line at the newest end of the history; purpose
    // says where its words stand in a key's place and which keys Tab may
    // complete there.
    void begin(LinePurpose purpose = {});

    // Takes keys from input until a line is entered, the input ends, the
    // screen is to be cleared or a cursor report has come, which event tells;
    // returns the bytes taken, which are none when only keys held from
    // earlier input were taken. The rest of input belongs to what comes next.
    // reportExpected: the terminal has been asked where the cursor is, and
    // its answer may come next.
    std::size_t feed(std::string_view input, Event& event, bool reportExpected = false);

    // Takes keys from input as feed does, but drops them: they were typed
    // ahead of an interrupt. Only a cursor report comes out, as its event.
    std::size_t drop(std::string_view input, Event& event, bool reportExpected);

    // The line as it stands (while searching, the line found), and the
    // cursor's place in it, in bytes.
    std::string_view line() const;
    std::size_t cursor() const;

    // The line as it stands, as far as reach bytes on each side of the
    // cursor: what a row reads of it, at a cost in proportion to the row.
    EditedLine around(std::size_t reach) const;

    // The line entered, which the editor then no longer holds.
    std::string releaseLine() { return edit.release(); }

    // How many keys have been taken, which a drawing can tell itself by: a
    // cursor report changes nothing on the row.
    std::size_t keyCount() const { return keysTaken; }

    // Keys already read and still to be taken, which feed takes even from no
    // input.
    bool hasPendingKeys() const { return keys.hasHeldBytes(); }

    // The terminal's answer is no longer expected: an ESC after Ctrl-V, held
    // in case it began one, is taken as the key.
    void noAnswerComing();

    // Whether a paste has begun and not yet ended.
    bool inPaste() const { return keys.inPaste(); }

    // The terminal's answer to where the cursor is, which came as
    // Event::cursorReport: row and column from 1.
    unsigned reportedRow() const { return reportRow; }
    unsigned reportedColumn() const { return reportColumn; }

    // Draws the screen's current row, `width` columns wide (0: not known), as
    // `prompt` (the text the row already showed before the prompt was
    // answered) followed by the line, with the cursor in place. Only what differs from
    // what the row was last drawn with is written, while that is known. A key
    // refused since the last drawing, such as a yank that would make the line
    // too long, rings the bell with it. A Tab's listing is written first,
    // below the row, for a window `height` rows high (0: not known), and the
    // line is drawn again below it once the listing is over.
    Drawing draw(std::string_view prompt, std::size_t width, std::size_t height = 0);

    // After Event::interrupt: the terminal's echo of it, `^C`, where the
    // cursor stands, as much of it as the row (or the listing's question)
    // may still write, for a window `width` columns wide.
    std::string interruptEcho(std::size_t width) const;

    // Whether a Tab's listing is on the screen below the row the line was
    // drawn on, which is then no longer the cursor's.
    bool showsListing() const { return listing.has_value() && !leavingRow; }

    // The row's cells are not known: the next drawing draws it whole, and
    // a listing's question is asked again.
    void forgetRow();

    // The row was erased from its first column (the screen was cleared, or
    // the rows of an old drawing): the next drawing draws it whole.
    void rowErased() { drawing.erased(); }

    // The cursor was put back at the start of the row, which is as it was.
    void cursorAtRowStart() { drawing.cursorAtStart(); }

    // What the row shows, as last drawn.
    const RowImage& rowImage() const { return drawing.image(); }

    // The row is about to be left (the line entered, dropped or ended, or
    // the program stopped): until the next key, a drawing shows the lead
    // and the line alone and plain, so that the row keeps what was typed
    // and nothing else.
    void leaveRow() { leaving = true; }

    // More input waits to be read, typed ahead or pasted: the drawings meanwhile
    // look nothing up for what shows beside the line, and show none of it.
    void moreInputWaits(bool waits) { inputWaits = waits; }

private:
    KeyReader keys;
    LineEdit edit;
    History history;
    HistorySearch search;
    RowDrawing drawing;
    LinePurpose purpose;
    std::optional<Listing> listing;
    // The listing has yet to leave the line's row.
    bool leavingRow = false;
    // The key count at the last Tab that changed nothing: a Tab right after
    // it lists the keys.
    std::size_t unchangedTab = 0;
    // A run of Alt-. as readline's: the word number its first key took
    // (-1: the last), how many lines further back than the one before the
    // line shown the last key went, and which way the next goes.
    struct WordRun {
        long long number = -1;
        std::size_t skip = 0;
        bool newer = false;
    };
    WordRun wordRun;
    // Above this a count rings the bell and is dropped, as readline's.
    static constexpr long long countLimit = 1000000;
    // The count being typed: whether one is, its sign, and its digits.
    struct Count {
        bool on = false;
        bool negative = false;
        bool digits = false;
        long long value = 0;

        // What it counts: Alt-- alone is -1.
        long long given() const {
            const long long magnitude = digits ? value : 1;
            return negative ? -magnitude : magnitude;
        }
    };
    Count counted;
    // Whether the key being taken came with a count.
    bool countGiven = false;
    // Ctrl-] or Alt-Ctrl-] read, waiting for the character to find.
    enum class Finding { no, forward, backward };
    Finding finding = Finding::no;
    bool utf8;
    Attributes shows = Attributes::all();
    bool leaving = false;
    bool inputWaits = false;
    Hint hint;
    Suggestion suggestion;
    // Ctrl-X read, waiting for the key it goes with.
    bool ctrlX = false;
    bool bell = false;
    std::size_t keysTaken = 0;
    unsigned reportRow = 0;
    unsigned reportColumn = 0;

    // The row itself: its lead, then the line.
    Drawing drawRow(std::string_view prompt, std::size_t width);

    // What the row shows before the line: the prompt, or the count typed in
    // its place, then a search's own text; and whether the lead is to stay
    // in sight as the line scrolls.
    struct RowLead {
        std::string text;
        bool kept = false;
    };
    RowLead leadOf(std::string_view prompt, const EditedLine& shown, std::size_t width) const;

    // What the row shows beside the line shown whole: the active region,
    // the hint for the word at the cursor, and the suggestion.
    std::string_view shownBeside(EditedLine& shown);
    // Where the row shows a suggestion and the cursor stands before it:
    // puts it in, or its next word; false where none shows.
    bool takeSuggestion(bool nextWord);

    // What a bound key does, with the count typed before it (1 when none
    // was): one of the commands, each a function of its own.
    struct Commands;
    using Command = Event (*)(LineEditor& editor, long long count);

    // Which keys are bound: a shell's emacs keys, the key after Ctrl-X, and
    // the keys that act on a search while it goes on. A key bound to nothing
    // after Ctrl-X does what it does without it; one bound to nothing in a
    // search leaves the search and then does what it does.
    enum class Keymap { emacs, afterCtrlX, search };

    // A key and the command it is bound to in a keymap: `byte` is the
    // character for Key::Name::character. A new key is one more binding.
    struct Binding {
        Keymap keymap;
        Key::Name name;
        unsigned char byte;
        unsigned modifiers;
        Command command;
    };

    static const Binding bindings[];

    // What a press does in keymap: as bound with its modifiers, then without
    // them (Shift is never told apart).
    static Command boundTo(const Key& key, Keymap keymap);

    Keymap keymap() const;

    // keep: false to take keys only as far as the key reader needs them.
    std::size_t take(std::string_view input, Event& event, bool reportExpected, bool keep);

    Event handleKey(const Key& key);

    // A signal key's event: at the interrupt the line is dropped.
    Event signalled(const Key& key) const;

    // Leaves the search with the line found, as if it had been recalled.
    void leaveSearch();

    void recall(std::size_t entry);

    // Alt-.: the last word of the line before the one shown, or, again,
    // the same word of the line before that; a count on the first takes
    // the word so numbered, and a negative one on a later key turns the
    // walk round.
    void lastWord(long long count);

    // Alt-R: the line as it was when it was brought up, or empty.
    void revert();

    // A digit or the minus of a count.
    void countKey(unsigned char byte);
    // The count for the key being taken, 1 when none was typed; the count
    // is then over.
    long long takeCount();

    // The key after Ctrl-] or Alt-Ctrl-]: the character it finds; typed
    // text after its first character is typed as ever.
    void find(const Key& key);

    void older(long long count);

    void newer(long long count);

    // The bell rings where a key was refused.
    void ringUnless(bool done) { bell = bell || !done; }

    Event enter();

    // Tab: completes the word before the cursor from the keys, or lists them.
    Event complete();
};

#endif
