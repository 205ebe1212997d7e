#include "line_edit.h"

#include <algorithm>
#include <utility>

#include "glyph.h"
#include "white_space.h"

void LineEdit::reset() {
    text.clear();
    point = 0;
    steps.clear();
    stepBytes = 0;
    previousKey = Run::none;
    thisKey = Run::none;
}

std::string LineEdit::take() {
    point = 0;
    steps.clear();
    stepBytes = 0;
    return std::move(text);
}

void LineEdit::beginKey() {
    previousKey = thisKey;
    thisKey = Run::none;
}

void LineEdit::insert(std::string_view bytes) {
    if (previousKey != Run::typing) {
        saveStep();
    }
    thisKey = Run::typing;
    text.insert(point, bytes);
    point += bytes.size();
    settle();
}

void LineEdit::moveTo(std::size_t pos) {
    point = std::min(pos, text.size());
    settle();
}

void LineEdit::left() {
    if (point > 0) {
        point = clusterStart(text, point, utf8);
    }
}

void LineEdit::right() {
    if (point < text.size()) {
        point = clusterEnd(text, point, utf8);
    }
}

void LineEdit::deleteBackward() {
    if (point > 0) {
        change(clusterStart(text, point, utf8), point, {});
    }
}

void LineEdit::deleteForward() {
    if (point < text.size()) {
        change(point, clusterEnd(text, point, utf8), {});
    }
}

void LineEdit::killSpacedWordBefore() {
    std::size_t from = point;
    while (from > 0 && isWordSpace(text[from - 1])) {
        --from;
    }
    while (from > 0 && !isWordSpace(text[from - 1])) {
        --from;
    }
    kill(from, point);
}

bool LineEdit::yank() {
    if (killed.empty()) {
        return true;
    }
    if (text.size() + killed.size() > yankLimit) {
        return false;
    }
    change(point, point, killed);
    return true;
}

void LineEdit::transpose() {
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

void LineEdit::replace(std::string line, std::size_t cursor) {
    saveStep();
    text = std::move(line);
    moveTo(cursor);
}

bool LineEdit::undo() {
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

void LineEdit::saveStep() {
    stepBytes += text.size();
    steps.push_back({text, point});
    const std::size_t budget = 2 * text.size() + undoSlack;
    while (steps.size() > 1 && stepBytes > budget) {
        stepBytes -= steps.front().text.size();
        steps.pop_front();
    }
}

void LineEdit::change(std::size_t from, std::size_t to, std::string_view with) {
    saveStep();
    text.replace(from, to - from, with);
    point = from + with.size();
    settle();
}

void LineEdit::kill(std::size_t from, std::size_t to) {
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

bool LineEdit::isWordByte(unsigned char byte) {
    return (byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'z') ||
           (byte >= 'A' && byte <= 'Z') || byte >= 0x80;
}

std::size_t LineEdit::wordStartBefore(std::size_t pos) const {
    while (pos > 0 && !isWordByte(byteAt(text, pos - 1))) {
        --pos;
    }
    while (pos > 0 && isWordByte(byteAt(text, pos - 1))) {
        --pos;
    }
    return pos;
}

std::size_t LineEdit::wordEndAfter(std::size_t pos) const {
    while (pos < text.size() && !isWordByte(byteAt(text, pos))) {
        ++pos;
    }
    while (pos < text.size() && isWordByte(byteAt(text, pos))) {
        ++pos;
    }
    return pos;
}
