#ifndef SYMTAB_LINE_BUFFER_H
#define SYMTAB_LINE_BUFFER_H

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

// One line of output, assembled from many small pieces and then written in
// one. It keeps its capacity from line to line, and appending stays inline,
// because the listing and the link check append every entry of the table.
class LineBuffer {
    std::size_t capacity = 4096;
    std::size_t size = 0;
    std::unique_ptr<char[]> data{new char[capacity]};

    void reserveMore(std::size_t extra) {
        std::size_t newCapacity = capacity;
        while (newCapacity - size < extra) {
            newCapacity *= 2;
        }
        std::unique_ptr<char[]> newData(new char[newCapacity]);
        std::memcpy(newData.get(), data.get(), size);
        data = std::move(newData);
        capacity = newCapacity;
    }

public:
    void clear() { size = 0; }

    void append(std::string_view text) {
        if (capacity - size < text.size()) {
            reserveMore(text.size());
        }
        char* out = data.get() + size;
        const std::size_t n = text.size();
        // Most entries are 8 to 16 bytes: two overlapping fixed-size copies
        // move them without a call into memcpy.
        if (n >= 8 && n <= 16) {
            std::memcpy(out, text.data(), 8);
            std::memcpy(out + n - 8, text.data() + n - 8, 8);
        } else {
            std::memcpy(out, text.data(), n);
        }
        size += n;
    }

    std::string_view text() const { return {data.get(), size}; }
};

#endif
