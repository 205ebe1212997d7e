#ifndef SYMTAB_LINE_BUFFER_H
#define SYMTAB_LINE_BUFFER_H

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "standard_output.h"

// One line of output, assembled from many small pieces. The listing and the
// link check append every entry of the table, so appending stays inline and
// the pieces collect in a buffer that goes out in one write when the line
// ends, or earlier when it fills. The buffer never grows: a piece too long for
// it is written straight from where it is, so a huge key is never copied here.
// The line is flushed once, at its newline.
class LineBuffer {
public:
    // A pipe's capacity: a table of a few thousand keys still writes each of
    // its lines in one piece.
    static constexpr std::size_t capacity = 65536;

private:
    std::unique_ptr<char[]> data{new char[capacity]};
    std::size_t size = 0;

    void writeBuffered() {
        standardOutput.write({data.get(), size});
        size = 0;
    }

    void spill(std::string_view text) {
        writeBuffered();
        if (text.size() >= capacity) {
            standardOutput.write(text);
        } else {
            std::memcpy(data.get(), text.data(), text.size());
            size = text.size();
        }
    }

public:
    void append(std::string_view text) {
        const std::size_t n = text.size();
        if (capacity - size < n) {
            spill(text);
            return;
        }
        char* out = data.get() + size;
        // Most entries are 8 to 16 bytes: two overlapping fixed-size copies
        // move them without a call into memcpy.
        if (n >= 8 && n <= 16) {
            std::memcpy(out, text.data(), 8);
            std::memcpy(out + n - 8, text.data() + n - 8, 8);
        } else if (n != 0) {
            std::memcpy(out, text.data(), n);
        }
        size += n;
    }

    // An int as the standard stream writes it by default, without its locale work.
    void appendDecimal(std::int32_t value) {
        constexpr std::size_t longest = 11;  // -2147483648
        if (capacity - size < longest) {
            writeBuffered();
        }
        char* const end = std::to_chars(data.get() + size, data.get() + capacity, value).ptr;
        size = static_cast<std::size_t>(end - data.get());
    }

    void endLine() {
        append("\n");
        standardOutput.writeAndFlush({data.get(), size});
        size = 0;
    }
};

#endif
