/*
 * Keeps a line in one string with an unused stretch, gapStart to gapEnd, that moves to wherever
 * the line is edited. Positions passed in count the line's bytes only; those behind the gap are
 * shifted by its width. replace, view and release all rely on moveGap to bring the gap where they
 * need it.
 */
#include "gap_buffer.h"

#include <algorithm>
#include <utility>

// The view lasts only until the gap next moves or the line changes.
std::string_view GapBuffer::view(Range range) const {
    const auto [from, to] = range;
    if (from < gapStart && to > gapStart) {
        moveGap(gapStart - from < to - gapStart ? from : to);
    }
    const std::size_t shift = from >= gapStart ? gapEnd - gapStart : 0;
    return std::string_view(bytes).substr(from + shift, to - from);
}

void GapBuffer::replace(Range range, std::string_view with) {
    const auto [from, to] = range;
    moveGap(to);
    // With the gap ending at the range's end, pulling its start back to from swallows the replaced
    // bytes without copying them.
    gapStart = from;
    if (gapEnd - gapStart < with.size()) {
        // Grown by half the line again at least, so that growing is
        // amortised over what is typed.
        const std::size_t content = size();
        // For 100 bytes kept and 1 inserted, the new gap is 114 bytes.
        const std::size_t gap = std::max(with.size(), content / 2 + 64);
        std::string grown(content + gap, '\0');
        std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(gapStart),
                  grown.begin());
        std::copy(bytes.begin() + static_cast<std::ptrdiff_t>(gapEnd), bytes.end(),
                  grown.begin() + static_cast<std::ptrdiff_t>(gapStart + gap));
        bytes = std::move(grown);
        gapEnd = gapStart + gap;
    }
    std::copy(with.begin(), with.end(), bytes.begin() + static_cast<std::ptrdiff_t>(gapStart));
    gapStart += with.size();
}

void GapBuffer::assign(std::string text) {
    bytes = std::move(text);
    gapStart = gapEnd = bytes.size();
}

std::string GapBuffer::release() {
    // With the gap last, cutting the string at gapStart leaves exactly the line.
    moveGap(size());
    bytes.resize(gapStart);
    std::string line = std::move(bytes);
    assign({});
    return line;
}

void GapBuffer::moveGap(std::size_t to) const {
    const auto place = [this](std::size_t pos) {
        return bytes.begin() + static_cast<std::ptrdiff_t>(pos);
    };
    if (to < gapStart) {
        // The bytes from `to` to the gap go behind it.
        std::copy_backward(place(to), place(gapStart), place(gapEnd));
        gapEnd -= gapStart - to;
        gapStart = to;
    } else if (to > gapStart) {
        const std::size_t count = to - gapStart;
        std::copy(place(gapEnd), place(gapEnd + count), place(gapStart));
        gapStart += count;
        gapEnd += count;
    }
}
