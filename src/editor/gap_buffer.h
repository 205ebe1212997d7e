#ifndef SYMTAB_GAP_BUFFER_H
#define SYMTAB_GAP_BUFFER_H

#include <cstddef>
#include <string>
#include <string_view>

// The bytes of a line with a gap where it was last changed, so that an edit
// costs in proportion to what it changes and to how far it is from the edit
// before, not to the line: typing anywhere is amortised constant time a byte.
class GapBuffer {
public:
    // The bytes from `from` up to `to`.
    struct Range {
        std::size_t from;
        std::size_t to;
    };

    std::size_t size() const { return bytes.size() - (gapEnd - gapStart); }
    bool empty() const { return size() == 0; }
    char at(std::size_t pos) const {
        return bytes[pos < gapStart ? pos : pos + (gapEnd - gapStart)];
    }

    // The bytes of range, contiguous. A gap inside them moves out to the
    // nearer end, which costs in proportion to them; no byte of the line
    // changes.
    std::string_view view(Range range) const;

    // The bytes of range become `with`.
    void replace(Range range, std::string_view with);
    void assign(std::string text);
    void clear() { assign({}); }
    // The line, which the buffer then no longer holds.
    std::string release();

private:
    // A view moves the gap, which changes no byte of the line.
    mutable std::string bytes;
    mutable std::size_t gapStart = 0;
    mutable std::size_t gapEnd = 0;

    void moveGap(std::size_t to) const;
};

#endif
