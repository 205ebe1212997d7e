#ifndef SYMTAB_LINE_EDIT_H
#define SYMTAB_LINE_EDIT_H

#include <algorithm>
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <utility>

#include "glyph.h"
#include "white_space.h"

// The line being written and its cursor, with the edits of a shell's emacs
// mode: moves by character and by word, deletions, kills into one kill
// buffer, yanks, and undo. The cursor only ever stands between two steps: a
// character together with the marks that follow it.
class LineEdit {
public:
    // Past this a yank is refused: a few keys must not be able to double the
    // line until memory runs out. No typed or pasted line comes near it, and
    // typed or pasted text itself is never refused.
    static constexpr std::size_t yankLimit = std::size_t{4} << 20;
    // Undo keeps its older steps within twice the line and this much more;
    // the newest step is always kept.
    static constexpr std::size_t undoSlack = std::size_t{64} << 10;

    explicit LineEdit(bool utf8) : utf8(utf8) {}

    // A new, empty line, with nothing to undo. The kill buffer stays.
    void reset() {
        text.clear();
        point = 0;
        steps.clear();
        stepBytes = 0;
        previousKey = Run::none;
        thisKey = Run::none;
    }

    const std::string& line() const { return text; }
    std::size_t cursor() const { return point; }

    std::string take() {
        point = 0;
        steps.clear();
        stepBytes = 0;
        return std::move(text);
    }

    // Called before every key: a run of typing or of kills goes on only while
    // its keys follow one another.
    void beginKey() {
        previousKey = thisKey;
        thisKey = Run::none;
    }

    // Typed or pasted text; the text of keys that follow one another is one
    // step of undo.
    void insert(std::string_view bytes) {
        if (previousKey != Run::typing) {
            saveStep();
        }
        thisKey = Run::typing;
        text.insert(point, bytes);
        point += bytes.size();
        settle();
    }

    void moveTo(std::size_t pos) {
        point = std::min(pos, text.size());
        settle();
    }
    void home() { point = 0; }
    void end() { point = text.size(); }
    void left() {
        if (point > 0) {
            point = clusterStart(text, point, utf8);
        }
    }
    void right() {
        if (point < text.size()) {
            point = clusterEnd(text, point, utf8);
        }
    }
    void wordLeft() { moveTo(wordStartBefore(point)); }
    void wordRight() { moveTo(wordEndAfter(point)); }

    void deleteBackward() {
        if (point > 0) {
            change(clusterStart(text, point, utf8), point, {});
        }
    }
    void deleteForward() {
        if (point < text.size()) {
            change(point, clusterEnd(text, point, utf8), {});
        }
    }

    // Kills that follow one another join in the kill buffer in the line's
    // order, and one yank brings all of them back.
    void killToEnd() { kill(point, text.size()); }
    void killToStart() { kill(0, point); }
    // Ctrl-W: back to white space.
    void killSpacedWordBefore() {
        std::size_t from = point;
        while (from > 0 && isWordSpace(text[from - 1])) {
            --from;
        }
        while (from > 0 && !isWordSpace(text[from - 1])) {
            --from;
        }
        kill(from, point);
    }
    void killWordBefore() { kill(wordStartBefore(point), point); }
    void killWordAfter() { kill(point, wordEndAfter(point)); }

    // False when refused: the line would pass yankLimit.
    bool yank() {
        if (killed.empty()) {
            return true;
        }
        if (text.size() + killed.size() > yankLimit) {
            return false;
        }
        change(point, point, killed);
        return true;
    }

    // Ctrl-T: the steps before and under the cursor change places; at the end
    // of the line, the last two.
    void transpose() {
        std::size_t middle = point;
        if (middle == text.size() && middle > 0) {
            middle = clusterStart(text, middle, utf8);
        }
        if (middle == 0) {
            return;
        }
        const std::size_t start = clusterStart(text, middle, utf8);
        const std::size_t stop = clusterEnd(text, middle, utf8);
        std::string swapped = text.substr(middle, stop - middle);
        swapped.append(text, start, middle - start);
        change(start, stop, swapped);
    }

    // A line put in place whole, from the history or a search: one step.
    void replace(std::string line, std::size_t cursor) {
        saveStep();
        text = std::move(line);
        moveTo(cursor);
    }

    // Takes back the newest step; false when there is none.
    bool undo() {
        if (steps.empty()) {
            return false;
        }
        Step& step = steps.back();
        stepBytes -= step.text.size();
        text = std::move(step.text);
        point = step.point;
        steps.pop_back();
        return true;
    }

    std::size_t undoSteps() const { return steps.size(); }
    std::size_t killBufferSize() const { return killed.size(); }

private:
    enum class Run { none, typing, kill };
    struct Step {
        std::string text;
        std::size_t point;
    };

    bool utf8;
    std::string text;
    std::size_t point = 0;
    std::string killed;
    std::deque<Step> steps;
    std::size_t stepBytes = 0;
    Run previousKey = Run::none;
    Run thisKey = Run::none;

    // Edits can join bytes into one character, split one, or put a mark after
    // the cursor, so after each the cursor moves on to the next step's start.
    void settle() { point = clusterBoundaryFrom(text, point, utf8); }

    void saveStep() {
        stepBytes += text.size();
        steps.push_back({text, point});
        const std::size_t budget = 2 * text.size() + undoSlack;
        while (steps.size() > 1 && stepBytes > budget) {
            stepBytes -= steps.front().text.size();
            steps.pop_front();
        }
    }

    // One step: the bytes from `from` to `to` become `with`, and the cursor
    // stands after them.
    void change(std::size_t from, std::size_t to, std::string_view with) {
        saveStep();
        text.replace(from, to - from, with);
        point = from + with.size();
        settle();
    }

    void kill(std::size_t from, std::size_t to) {
        if (from >= to) {
            return;
        }
        const std::string_view gone = std::string_view(text).substr(from, to - from);
        if (previousKey != Run::kill) {
            killed.assign(gone);
        } else if (to <= point) {
            killed.insert(0, gone);
        } else {
            killed.append(gone);
        }
        change(from, to, {});
        thisKey = Run::kill;
    }

    // Letters and digits, and every byte of a character beyond ASCII.
    static bool isWordByte(unsigned char byte) {
        return (byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'z') ||
               (byte >= 'A' && byte <= 'Z') || byte >= 0x80;
    }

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
};

#endif
