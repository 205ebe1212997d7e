#ifndef SYMTAB_LINE_EDIT_H
#define SYMTAB_LINE_EDIT_H

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "gap_buffer.h"
#include "letter_case.h"

// The line being written and its cursor, with the edits of a shell's emacs
// mode: moves by character and by word, deletions, kills onto a ring of
// kills, yanks, and undo. The cursor only ever stands between two clusters:
// a character together with the combining characters that follow it.
class LineEdit {
public:
    // Past this a yank or a completion is refused: a few keys must not be
    // able to double the line until memory runs out. No typed or pasted line
    // comes near it, and typed or pasted text itself is never refused.
    static constexpr std::size_t lineLimit = std::size_t{4} << 20;
    // Undo keeps its older changes within twice the line and this much more;
    // the newest change is always kept.
    static constexpr std::size_t undoSlack = std::size_t{64} << 10;
    // The ring keeps this many kills, as readline's does, the older ones
    // within twice lineLimit in all; the newest kill is always kept.
    static constexpr std::size_t ringSize = 10;
    static constexpr std::size_t ringBytes = 2 * lineLimit;

    explicit LineEdit(bool utf8) : utf8(utf8) {}

    // A new, empty line, with nothing to undo. The ring of kills stays.
    void reset();

    // The whole line, contiguous: for Enter and the history, which copy it.
    std::string_view line() const { return text.view({0, text.size()}); }
    std::size_t size() const { return text.size(); }
    std::size_t cursor() const { return point; }

    // The line from `offset`, at most `reach` bytes on each side of pos: what
    // a walk from pos needs, at a cost in proportion to it.
    struct Part {
        std::string_view text;
        std::size_t offset;
    };
    Part around(std::size_t pos, std::size_t reach) const;

    // The line, which the edit then no longer holds.
    std::string release();

    // Called before every key: a run of typing or of kills goes on only while
    // its keys follow one another.
    void beginKey();

    // Typed text; the text of keys that follow one another is one change to
    // undo.
    void insert(std::string_view bytes);

    // A paste's bytes, which come in pieces: each paste, from the piece it
    // starts with, is one change to undo of its own.
    void paste(std::string_view bytes, bool starts);

    // Where the paste put its text in, while its key is the last one taken:
    // from `from` up to `to`; empty after any other key.
    struct Span {
        std::size_t from = 0;
        std::size_t to = 0;
    };
    Span pasted() const;

    void moveTo(std::size_t pos);
    void home() { point = 0; }
    void end() { point = text.size(); }
    // Moves and deletions take a count, as readline's do: so many
    // characters or words on, or back where it is negative, as one change.
    void left() { moveBy(-1); }
    void right() { moveBy(1); }
    void moveBy(long long characters) { point = charactersFrom(point, characters); }
    void wordLeft() { moveByWords(-1); }
    void wordRight() { moveByWords(1); }
    void moveByWords(long long words) { moveTo(wordsFrom(point, words)); }

    void deleteBackward() { deleteBy(-1); }
    void deleteForward() { deleteBy(1); }
    void deleteBy(long long characters);

    // Kills that follow one another join in one kill, in the line's order,
    // which one yank brings back whole; each other kill goes on the ring.
    void killToEnd() { kill(point, text.size()); }
    void killToStart() { kill(0, point); }
    // Ctrl-W: back to white space.
    void killSpacedWordBefore() { killSpacedWords(1); }
    void killSpacedWords(long long words);
    void killWordBefore() { killWords(-1); }
    void killWordAfter() { killWords(1); }
    void killWords(long long words);
    // A character typed so many times over, as one change; false when
    // refused: the line would pass lineLimit.
    bool insertRepeated(std::string_view character, std::size_t times);

    // False when refused: the line would pass lineLimit.
    bool yank();
    // Alt-Y: right after a yank, what it put in becomes the next older kill
    // on the ring, round to the newest after the oldest. False when the key
    // before was no yank, or the line would pass lineLimit.
    bool yankOlder();
    // Alt-.: a word of an earlier line put in at the cursor, or, where
    // `again` and the key before put one in too, in place of that word.
    // False when refused: the line would pass lineLimit.
    bool putWord(std::string_view word, bool again);
    // Whether the key before put in a word with putWord.
    bool followsPutWord() const { return previousKey == Run::word; }

    // The key only began a count for the next one: a run of the keys before
    // it (typing, kills, yanks, Alt-.) goes on past it, as in readline.
    void carryRun() { thisKey = previousKey; }

    // Tab's completion of a word, put in at the cursor: one change of its
    // own. False when refused: the line would pass lineLimit.
    bool complete(std::string_view bytes);

    // Ctrl-T: the clusters before and under the cursor change places; at the
    // end of the line, the last two. With a count, as readline's, the one
    // before the cursor goes so many on; a negative count changes nothing.
    void transpose(long long count = 1);
    // Alt-T, as readline's: the word the cursor is in, or the next one, and
    // the word before it change places, the cursor after both; at the end of
    // the line, the last two words. With a count, the word before and the
    // one so many on. False where there are not two words.
    bool transposeWords(long long count = 1);
    // Alt-U, Alt-L, Alt-C: from the cursor to the end of the word, the
    // letters in a case; the cursor after them.
    // With a count, so many words; a negative count, the words before the
    // cursor, which stays after them.
    void changeCase(LetterCase how, long long words = 1);
    // Ctrl-] and Alt-Ctrl-]: to the next place of a character after the
    // cursor, or the nearest before it. False where there is none.
    bool findCharacter(std::string_view character, bool backward);
    // Ctrl-@: the mark where the cursor is. Ctrl-X Ctrl-X: the cursor and
    // the mark change places. The mark stays where it was set, as readline's
    // does, within the line's end; a new line has it at its start.
    void setMark() { mark = point; }
    void swapMark();

    // Letters and digits, and every byte of a character beyond ASCII.
    static bool isWordByte(unsigned char byte);

    // Where the first word of text ends, as Alt-F would move over it from
    // text's start.
    static std::size_t firstWordEnd(std::string_view text);

    // A line put in place whole, from the history or a search: one change.
    void replace(std::string line, std::size_t cursor);

    // Takes back the newest change; false when there is none.
    bool undo();

private:
    enum class Run { none, typing, paste, kill, completion, yank, word };
    // What an edit changed, to take it back: from `from`, `inserted` bytes
    // stand where `removed` stood; the cursor stood at `point`. A run of
    // typing is one change whose range grows, over any combining characters that the cursor
    // passed between its keys.
    struct Change {
        std::size_t from;
        std::size_t inserted;
        std::string removed;
        std::size_t point;
    };

    bool utf8;
    GapBuffer text;
    std::size_t point = 0;
    std::size_t mark = 0;
    // The kills, the newest last; the yank's place in it, counted back from
    // the newest, and where the last yank or word put its text.
    std::deque<std::string> ring;
    std::size_t ringKept = 0;
    std::size_t yanked = 0;
    std::size_t putFrom = 0;
    std::size_t putSize = 0;
    std::deque<Change> changes;
    // What the changes hold, each counted with what it costs to keep.
    std::size_t changeBytes = 0;
    Run previousKey = Run::none;
    Run thisKey = Run::none;

    // Edits can join bytes into one character, split one, or put a combining character after
    // the cursor, so after each the cursor moves on to the next cluster's start.
    void toClusterStart();

    // The line around pos as far as any cluster reaches.
    Part near(std::size_t pos) const;

    // Keeps the change of an edit about to be made.
    void keep(Change change);
    // Once it is made, keeps as many older changes as the budget allows.
    void trim();

    // Text put in at the cursor, as a run of `run` that goes on from the key
    // before, or not.
    void put(std::string_view bytes, Run run, bool goesOn);

    // One change: the bytes from `from` to `to` become `with`, and the cursor
    // stands after them.
    void change(std::size_t from, std::size_t to, std::string_view with);

    void kill(std::size_t from, std::size_t to);
    // Text put in at the cursor, or in place of what the key before put in,
    // that the next key may put other text in place of: one change.
    bool putReplaceable(std::string_view bytes, Run run, bool replaces);

    std::size_t wordStartBefore(std::size_t pos) const;

    std::size_t wordEndAfter(std::size_t pos) const;
    std::size_t charactersFrom(std::size_t pos, long long characters) const;
    std::size_t wordsFrom(std::size_t pos, long long words) const;
};

#endif
