/*
 * Holds the line being edited with its cursor, and turns editing keys into replacements of one
 * byte range. Typing, pastes and completions go through put, most other edits through change; both
 * record the bytes about to go before they touch the text, which is what undo puts back, and then
 * trim the oldest records. beginKey has to run before each key's edit, since previousKey tells
 * whether typing, a paste, a kill or a yank carries on the one before. Killed text is gathered in
 * a ring that outlasts the line.
 */
#include "line_edit.h"

#include <algorithm>
#include <utility>

#include "glyph.h"
#include "white_space.h"

namespace {

// How far from a place any cluster, and the look back that tells where one
// starts, can reach: a glyph and combiningInACluster combining characters, each of at most four
// bytes, on either side, with room to spare.
constexpr std::size_t clusterReach = std::size_t{8} * 4 * (combiningInACluster + 2);

}  // namespace

// The ring is left alone, so what was killed in one line can be yanked in a later one.
void LineEdit::reset() {
    text.clear();
    point = 0;
    mark = 0;
    changes.clear();
    changeBytes = 0;
    previousKey = Run::none;
    thisKey = Run::none;
}

std::string LineEdit::release() {
    point = 0;
    changes.clear();
    changeBytes = 0;
    return text.release();
}

// A position in the line is offset plus the position in the part: around 250 with reach 100 in a
// line of 300 bytes, the part is [150, 300) and 250 is its byte 100.
LineEdit::Part LineEdit::around(std::size_t pos, std::size_t reach) const {
    const std::size_t from = pos > reach ? pos - reach : 0;
    const std::size_t to = std::min(text.size(), pos + reach);
    return {text.view({from, to}), from};
}

// Looking only at a bounded window keeps the search for a cluster's edge from growing with the
// line.
LineEdit::Part LineEdit::near(std::size_t pos) const { return around(pos, clusterReach); }

void LineEdit::toClusterStart() {
    const Part part = near(point);
    point = part.offset + clusterBoundaryFrom(part.text, point - part.offset, utf8);
}

// thisKey goes back to none, so a key that sets no run, such as a cursor movement, ends the one
// before it.
void LineEdit::beginKey() {
    previousKey = thisKey;
    thisKey = Run::none;
}

void LineEdit::insert(std::string_view bytes) {
    put(bytes, Run::typing, previousKey == Run::typing);
}

void LineEdit::paste(std::string_view bytes, bool starts) {
    put(bytes, Run::paste, previousKey == Run::paste && !starts);
}

LineEdit::Span LineEdit::pasted() const {
    if (thisKey != Run::paste) {
        return {};
    }
    // There is a last change here: put has just added or extended one, and trim never drops the
    // newest. It covers the whole paste so far, not just the latest piece.
    const Change& last = changes.back();
    return {last.from, last.from + last.inserted};
}

void LineEdit::put(std::string_view bytes, Run run, bool joins) {
    const bool goesOn =
        joins && !changes.empty() && point >= changes.back().from + changes.back().inserted;
    thisKey = run;
    if (goesOn) {
        // The run's range grows to the cursor, over the combining characters it passed,
        // which the change keeps as they were.
        Change& last = changes.back();
        // If the run is [5, 8) and the cursor passed 2 combining bytes to 10, one more byte makes
        // inserted 3 + 2 + 1 = 6. Undo then replaces [5, 11) with those 2 bytes.
        const std::size_t runEnd = last.from + last.inserted;
        const std::string_view passed = text.view({runEnd, point});
        last.removed.append(passed);
        changeBytes += passed.size();
        last.inserted += passed.size() + bytes.size();
    } else {
        keep({point, bytes.size(), {}, point});
    }
    text.replace({point, point}, bytes);
    point += bytes.size();
    toClusterStart();
    trim();
}

void LineEdit::moveTo(std::size_t pos) {
    point = std::min(pos, text.size());
    toClusterStart();
}

// Stops at either end of the line when fewer clusters are left than asked for. The window is
// fetched anew at each step because pos may leave the last one.
std::size_t LineEdit::charactersFrom(std::size_t pos, long long characters) const {
    for (; characters > 0 && pos < text.size(); --characters) {
        const Part part = near(pos);
        pos = part.offset + clusterEnd(part.text, pos - part.offset, utf8);
    }
    for (; characters < 0 && pos > 0; ++characters) {
        const Part part = near(pos);
        pos = part.offset + clusterStart(part.text, pos - part.offset, utf8);
    }
    return pos;
}

std::size_t LineEdit::wordsFrom(std::size_t pos, long long words) const {
    for (; words > 0 && pos < text.size(); --words) {
        pos = wordEndAfter(pos);
    }
    for (; words < 0 && pos > 0; ++words) {
        pos = wordStartBefore(pos);
    }
    return pos;
}

void LineEdit::deleteBy(long long characters) {
    const std::size_t to = charactersFrom(point, characters);
    if (to != point) {
        change(std::min(point, to), std::max(point, to), {});
    }
}

// Only white space parts words here: at the end of "a foo.bar" one word is "foo.bar", where
// killWords(-1) takes just "bar".
void LineEdit::killSpacedWords(long long words) {
    std::size_t from = point;
    for (; words > 0 && from > 0; --words) {
        while (from > 0 && isWordSpace(text.at(from - 1))) {
            --from;
        }
        while (from > 0 && !isWordSpace(text.at(from - 1))) {
            --from;
        }
    }
    kill(from, point);
}

void LineEdit::killWords(long long words) {
    const std::size_t to = wordsFrom(point, words);
    kill(std::min(point, to), std::max(point, to));
}

bool LineEdit::insertRepeated(std::string_view character, std::size_t times) {
    if (times == 0) {
        return true;
    }
    // Dividing the room avoids a product that could overflow: with 10 bytes left and 4 times, 10 /
    // 4 is 2, so a character of 3 bytes is refused. The inner min keeps the subtraction from
    // wrapping.
    if (character.size() > (lineLimit - std::min(lineLimit, text.size())) / times) {
        return false;
    }
    std::string repeated;
    repeated.reserve(character.size() * times);
    for (std::size_t i = 0; i < times; ++i) {
        repeated.append(character);
    }
    // Begins an undo step of its own, though typing right after it joins that step.
    put(repeated, Run::typing, false);
    return true;
}

bool LineEdit::yank() {
    if (ring.empty()) {
        return true;
    }
    // Counts back from the newest entry, which is at the ring's back.
    yanked = 0;
    return putReplaceable(ring.back(), Run::yank, false);
}

bool LineEdit::yankOlder() {
    if (previousKey != Run::yank || ring.empty()) {
        return false;
    }
    // Wraps from the oldest to the newest: in a ring of 3, yanked 2 gives older 0, which is index
    // 2.
    const std::size_t older = (yanked + 1) % ring.size();
    if (!putReplaceable(ring[ring.size() - 1 - older], Run::yank, true)) {
        return false;
    }
    yanked = older;
    return true;
}

bool LineEdit::putWord(std::string_view word, bool again) {
    return putReplaceable(word, Run::word, again && previousKey == Run::word);
}

// putFrom and putSize describe the text last put in, and hold only while the key just before was
// of the same run; callers pass `replaces` on that condition. The bytes to be replaced do not
// count towards the limit.
bool LineEdit::putReplaceable(std::string_view bytes, Run run, bool replaces) {
    const std::size_t from = replaces ? putFrom : point;
    const std::size_t to = replaces ? putFrom + putSize : point;
    if (text.size() - (to - from) + bytes.size() > lineLimit) {
        return false;
    }
    change(from, to, bytes);
    putFrom = from;
    putSize = bytes.size();
    thisKey = run;
    return true;
}

bool LineEdit::complete(std::string_view bytes) {
    if (text.size() + bytes.size() > lineLimit) {
        return false;
    }
    put(bytes, Run::completion, false);
    return true;
}

void LineEdit::transpose(long long count) {
    // In "abcd" with the cursor at 1 and a count of 2, start is 0 and to is 3: "bc" and then "a"
    // give "bcad", with the cursor after the "a". At the end of the line the last two clusters
    // change places.
    std::size_t middle = point;
    if (point == text.size()) {
        middle = charactersFrom(point, -1);
        count = 1;
    }
    // A negative count changes nothing, as in readline.
    if (middle == 0 || count <= 0) {
        return;
    }
    // The cluster before `middle` goes so many clusters on.
    const std::size_t start = charactersFrom(middle, -1);
    const std::size_t to = charactersFrom(middle, count);
    std::string moved(text.view({middle, to}));
    moved.append(text.view({start, middle}));
    change(start, to, moved);
}

bool LineEdit::transposeWords(long long count) {
    // In "foo, bar" with the cursor at 5 the second word is [5, 8) and the first [0, 3), which
    // gives "bar, foo": what stands between the words stays between them.
    const std::size_t secondEnd = wordsFrom(point, count);
    const std::size_t secondStart = wordsFrom(secondEnd, -1);
    const std::size_t firstStart = wordsFrom(secondStart, -count);
    const std::size_t firstEnd = wordsFrom(firstStart, 1);
    // A lone word is found as both first and second, and overlapping words would leave no valid
    // range between them.
    if (firstStart == secondStart || secondStart < firstEnd) {
        return false;
    }
    std::string swapped(text.view({secondStart, secondEnd}));
    swapped.append(text.view({firstEnd, secondStart}));
    swapped.append(text.view({firstStart, firstEnd}));
    change(firstStart, secondEnd, swapped);
    return true;
}

void LineEdit::changeCase(LetterCase how, long long words) {
    const std::size_t to = wordsFrom(point, words);
    const std::size_t from = std::min(point, to);
    const std::size_t stop = std::max(point, to);
    if (stop > from) {
        change(from, stop, inLetterCase(text.view({from, stop}), how, utf8));
    }
}

bool LineEdit::findCharacter(std::string_view character, bool backward) {
    if (character.empty()) {
        return false;
    }
    // Only a place where a cluster starts: a byte that is part of another
    // character, or a combining character that belongs to one, is no place of it. A whole
    // character found there ends where a glyph does.
    const std::string_view whole = text.view({0, text.size()});
    std::size_t found = point;
    for (;;) {
        if (backward) {
            // The cursor's own place is never a match, and the test for 0 keeps found - 1 from
            // wrapping. The cursor moves only on success.
            found = found == 0 ? std::string_view::npos : whole.rfind(character, found - 1);
        } else {
            found = whole.find(character, found + 1);
        }
        if (found == std::string_view::npos) {
            return false;
        }
        const Part part = near(found);
        if (isClusterBoundary(part.text, found - part.offset, utf8)) {
            point = found;
            return true;
        }
    }
}

void LineEdit::swapMark() {
    // Edits do not adjust the mark, so it may lie past the end of a line that has since become
    // shorter.
    const std::size_t to = std::min(mark, text.size());
    mark = point;
    moveTo(to);
}

void LineEdit::replace(std::string line, std::size_t cursor) {
    // Records the whole old line as one change, so a single undo brings it back with its cursor;
    // line.size() has to be read before the move below.
    keep({0, line.size(), std::string(text.view({0, text.size()})), point});
    text.assign(std::move(line));
    moveTo(cursor);
    trim();
}

bool LineEdit::undo() {
    if (changes.empty()) {
        return false;
    }
    const Change& last = changes.back();
    changeBytes -= last.removed.size() + sizeof(Change);
    text.replace({last.from, last.from + last.inserted}, last.removed);
    // For a joined run this is where the cursor stood before its first piece.
    point = last.point;
    changes.pop_back();
    return true;
}

// The record's own size is counted too, so changes that removed nothing still use up the undo
// budget.
void LineEdit::keep(Change change) {
    changeBytes += change.removed.size() + sizeof(Change);
    changes.push_back(std::move(change));
}

// Runs after the text has changed, as the budget follows the new length. The newest change stays
// even when it alone is over the budget.
void LineEdit::trim() {
    const std::size_t budget = 2 * text.size() + undoSlack;
    while (changes.size() > 1 && changeBytes > budget) {
        changeBytes -= changes.front().removed.size() + sizeof(Change);
        changes.pop_front();
    }
}

void LineEdit::change(std::size_t from, std::size_t to, std::string_view with) {
    keep({from, with.size(), std::string(text.view({from, to})), point});
    text.replace({from, to}, with);
    point = from + with.size();
    toClusterStart();
    trim();
}

void LineEdit::kill(std::size_t from, std::size_t to) {
    if (from >= to) {
        return;
    }
    const std::string_view gone = text.view({from, to});
    if (previousKey != Run::kill || ring.empty()) {
        ring.emplace_back(gone);
    } else if (to <= point) {
        ringKept -= ring.back().size();
        ring.back().insert(0, gone);
    } else {
        ringKept -= ring.back().size();
        ring.back().append(gone);
    }
    ringKept += ring.back().size();
    // The newest entry is kept even when it alone passes ringBytes.
    while (ring.size() > 1 && (ring.size() > ringSize || ringKept > ringBytes)) {
        ringKept -= ring.front().size();
        ring.pop_front();
    }
    // Comes after the ring has its copy, since `gone` is a view of the text being removed.
    change(from, to, {});
    thisKey = Run::kill;
}

// Bytes from 0x80 up all count as word bytes, so a word movement cannot stop inside a multi-byte
// UTF-8 character. An underscore parts words.
bool LineEdit::isWordByte(unsigned char byte) {
    return (byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'z') ||
           (byte >= 'A' && byte <= 'Z') || byte >= 0x80;
}

std::size_t LineEdit::wordStartBefore(std::size_t pos) const {
    while (pos > 0 && !isWordByte(static_cast<unsigned char>(text.at(pos - 1)))) {
        --pos;
    }
    while (pos > 0 && isWordByte(static_cast<unsigned char>(text.at(pos - 1)))) {
        --pos;
    }
    return pos;
}

namespace {

// Past the white space and punctuation from pos, then past the word after
// them, in a text of `size` bytes that `at` reads.
template <typename At>
std::size_t wordEndFrom(std::size_t pos, std::size_t size, At at) {
    while (pos < size && !LineEdit::isWordByte(static_cast<unsigned char>(at(pos)))) {
        ++pos;
    }
    while (pos < size && LineEdit::isWordByte(static_cast<unsigned char>(at(pos)))) {
        ++pos;
    }
    return pos;
}

}  // namespace

std::size_t LineEdit::wordEndAfter(std::size_t pos) const {
    return wordEndFrom(pos, text.size(), [this](std::size_t at) { return text.at(at); });
}

// Works on a text of its own, apart from the line: for " foo-bar" it returns 4, past the space and
// "foo".
std::size_t LineEdit::firstWordEnd(std::string_view text) {
    return wordEndFrom(0, text.size(), [text](std::size_t at) { return text[at]; });
}
