// Runs the console on arbitrary bytes as standard input and checks what it
// writes against a small model of the program written independently here.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console.h"

namespace model {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Words are the longest runs between spaces, so none is empty, and any other byte, even NUL,
// belongs to a word.
std::vector<std::string> tokens(std::string_view input) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < input.size()) {
        if (isSpace(input[i])) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < input.size() && !isSpace(input[i])) {
            ++i;
        }
        words.emplace_back(input.substr(start, i - start));
    }
    return words;
}

// The value grammar, computed with a digit count instead of a running clamp.
std::int32_t value(const std::string& text) {
    // Reads an optional sign and then digits, and ignores whatever follows them: "-007x" skips the
    // sign and two zeros, takes the 7 and gives -7.
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        i = 1;
    }
    // Zeros must not reach the digit count below: "00000000005" has eleven digits but is 5.
    while (i < text.size() && text[i] == '0') {
        ++i;
    }
    std::size_t end = i;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
        ++end;
    }
    // Eleven digits without a leading zero are at least 10000000000, beyond either limit.
    // Returning here also keeps std::stoll from throwing on a run of digits too long for it.
    if (end - i > 10) {
        return negative ? INT32_MIN : INT32_MAX;
    }
    // No digits are left for "abc", "+" or "000"; std::stoll would throw on the empty string, so
    // the value is 0.
    const long long magnitude = end == i ? 0 : std::stoll(text.substr(i, end - i));
    const long long signedValue = negative ? -magnitude : magnitude;
    if (signedValue > INT32_MAX) {
        return INT32_MAX;
    }
    if (signedValue < INT32_MIN) {
        return INT32_MIN;
    }
    return static_cast<std::int32_t>(signedValue);
}

std::string transcript(std::string_view input) {
    std::string out =
        "Symbol Table\nInstructions:\nTo insert: Enter a key string and then an integer value.\n";
    std::vector<std::pair<std::string, std::int32_t>> entries;  // newest first
    const std::vector<std::string> words = tokens(input);
    std::size_t w = 0;
    // Takes whole pairs only; a last key without a value leaves w on it for the prompts at the
    // end.
    for (; w + 1 < words.size(); w += 2) {
        const std::string& key = words[w];
        const std::int32_t val = value(words[w + 1]);
        out += "key? value ? ";
        bool found = false;
        // An overwritten key keeps its place in the list, and only a new one goes to the front.
        for (auto& entry : entries) {
            if (entry.first == key) {
                entry.second = val;
                found = true;
            }
        }
        if (found) {
            out += "Overwrote key " + key + " with value new value = " + std::to_string(val) + "\n";
        } else {
            out += "Inserting key:val " + key + ":" + std::to_string(val) + "\n";
            entries.insert(entries.begin(), {key, val});
        }
        std::vector<std::string> texts(entries.size());
        std::transform(entries.begin(), entries.end(), texts.begin(), [](const auto& entry) {
            return entry.first + ":" + std::to_string(entry.second) + ", ";
        });
        for (const auto& text : texts) {
            out += text;
        }
        out += "\ntestLinks() printing forward, then backward: ";
        // The forward pass stops short of the oldest entry and the backward pass starts with it,
        // so it appears once: for b:2 and a:1 the line reads "b:2, a:1, b:2, ".
        for (std::size_t i = 0; i + 1 < texts.size(); ++i) {
            out += texts[i];
        }
        for (std::size_t i = texts.size(); i-- > 0;) {
            out += texts[i];
        }
        out += "\ntestLinks(): Next and Prev links look great!\n";
    }
    // The input "a 1 b" runs the loop once and leaves w at 2 of 3 words, so both prompts end the
    // transcript; "a 1" ends with the key prompt alone.
    out += "key? ";
    if (w < words.size()) {
        out += "value ? ";
    }
    return out;
}

}  // namespace model

// libFuzzer calls the target by this name.
// NOLINTNEXTLINE(readability-identifier-naming)
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::istringstream in(input);
    std::ostringstream out;
    std::streambuf* const savedIn = std::cin.rdbuf(in.rdbuf());
    std::streambuf* const savedOut = std::cout.rdbuf(out.rdbuf());
    std::cin.clear();
    TokenReader reader;
    runConsole(reader);
    // Both buffers go back before the function returns, since in and out die with it and the
    // global streams would be left pointing at them.
    std::cin.rdbuf(savedIn);
    std::cout.rdbuf(savedOut);

    const std::string actual = out.str();
    const std::string expected = model::transcript(input);
    if (actual != expected) {
        std::size_t at = 0;
        // If one output is the start of the other, this stops at the shorter one's length.
        while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) {
            ++at;
        }
        std::fprintf(stderr, "output differs from the model at byte %zu of %zu (model: %zu)\n", at,
                     actual.size(), expected.size());
        // The abort is what makes libFuzzer report the input as a crash.
        std::abort();
    }
    return 0;
}
