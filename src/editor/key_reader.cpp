#include "key_reader.h"

#include <algorithm>
#include <cstring>

#include "glyph.h"

std::size_t KeyReader::next(std::string_view input, Key& key, bool reportExpected) {
    reportDue = reportExpected;
    if (heldAt < heldSize) {
        heldAt += take(std::string_view(held + heldAt, heldSize - heldAt), key);
        return 0;
    }
    return take(input, key);
}

std::size_t KeyReader::take(std::string_view input, Key& key) {
    key = Key{};
    std::size_t taken = 0;
    if (state == State::plain && !literalNext) {
        while (taken < input.size() && !isControlByte(byteAt(input, taken))) {
            ++taken;
        }
        if (taken > 0) {
            key.kind = Key::Kind::text;
            key.text = input.substr(0, taken);
            return taken;
        }
    }
    while (taken < input.size() && key.kind == Key::Kind::none) {
        step(byteAt(input, taken), key);
        ++taken;
    }
    if (key.kind == Key::Kind::text) {
        key.text = input.substr(taken - 1, 1);
    }
    return taken;
}

void KeyReader::literalEscapeAfterAll(unsigned char byte, Key& key) {
    held[0] = '[';
    std::memcpy(held + 1, parameters, parameterCount);
    heldSize = state == State::literalCsi ? parameterCount + 1 : 0;
    held[heldSize++] = static_cast<char>(byte);
    heldAt = 0;
    state = State::plain;
    literalNext = false;
    key.kind = Key::Kind::literal;
    key.byte = 0x1B;
}

void KeyReader::step(unsigned char byte, Key& key) {
    switch (state) {
        case State::plain:
            if (literalNext && byte == 0x1B && reportDue) {
                // Typed after Ctrl-V, or the start of the answer that is due.
                state = State::literalEscape;
            } else if (literalNext) {
                literalNext = false;
                key.kind = Key::Kind::literal;
                key.byte = byte;
            } else if (byte == 0x1B) {
                state = State::escape;
                altSequence = false;
            } else {
                plainByte(byte, key);
            }
            return;
        case State::escape:
            afterEscape(byte, key);
            return;
        case State::csi:
        case State::ss3:
            inSequence(byte, key);
            return;
        case State::literalEscape:
        case State::literalCsi:
            afterLiteralEscape(byte, key);
            return;
    }
}

void KeyReader::plainByte(unsigned char byte, Key& key) {
    if (isControlByte(byte)) {
        key.kind = Key::Kind::press;
        key.byte = byte;
    } else {
        // Text that ends an unfinished sequence, a byte at a time.
        key.kind = Key::Kind::text;
    }
}

void KeyReader::afterLiteralEscape(unsigned char byte, Key& key) {
    if (state == State::literalEscape) {
        if (byte == '[') {
            state = State::literalCsi;
            parameterCount = 0;
            return;
        }
        literalEscapeAfterAll(byte, key);
        return;
    }
    if (((byte >= '0' && byte <= '9') || byte == ';') && parameterCount < parameterLimit) {
        parameters[parameterCount++] = static_cast<char>(byte);
        return;
    }
    if (byte == 'R' && isReport()) {
        state = State::plain;
        key.kind = Key::Kind::cursorReport;
        numbers(key.row, key.column);
        return;
    }
    literalEscapeAfterAll(byte, key);
}

void KeyReader::afterEscape(unsigned char byte, Key& key) {
    state = State::plain;
    if (byte == '[' || byte == 'O') {
        state = byte == '[' ? State::csi : State::ss3;
        parameterCount = 0;
        unusual = false;
        return;
    }
    if (byte == 0x1B && !altSequence) {
        // ESC ESC [ C: Alt with an arrow; ESC ESC ESC: the last one counts.
        state = State::escape;
        altSequence = true;
        return;
    }
    if (byte == 0x08 || byte == 0x7F || (!isControlByte(byte) && byte < 0x80)) {
        key.kind = Key::Kind::press;
        key.byte = byte;
        key.modifiers = Key::alt;
        return;
    }
    // A lone ESC: the key after it counts as itself.
    if (byte == 0x1B) {
        state = State::escape;
        return;
    }
    plainByte(byte, key);
}

void KeyReader::inSequence(unsigned char byte, Key& key) {
    if (byte >= 0x30 && byte <= 0x3F) {
        if (parameterCount < parameterLimit) {
            parameters[parameterCount++] = static_cast<char>(byte);
        } else {
            unusual = true;
        }
        return;
    }
    // rxvt ends Shift with an editing-pad key in $, elsewhere an
    // intermediate byte.
    const bool rxvtShift = byte == '$' && state == State::csi && parameterCount > 0;
    if (byte >= 0x20 && byte <= 0x2F && !rxvtShift) {
        unusual = true;
        return;
    }
    const bool ss3 = state == State::ss3;
    state = State::plain;
    if ((byte < 0x40 || byte > 0x7E) && !rxvtShift) {
        plainByte(byte, key);
        return;
    }
    unsigned first = 0;
    unsigned second = 0;
    numbers(first, second);
    // Whether asked for or not, a report is never a key: the terminal
    // may answer twice, or late. The keys with the same bytes (Shift-F3
    // and F3 with other modifiers) do nothing here anyway.
    if (byte == 'R' && !ss3 && !unusual && isReport()) {
        key.kind = Key::Kind::cursorReport;
        key.row = first;
        key.column = second;
        return;
    }
    key.kind = Key::Kind::press;
    key.name = unusual ? Key::Name::other : nameOf(byte, ss3, first);
    // xterm: 1 plus the modifiers' bits, its meta bit left out. rxvt:
    // ESC before the sequence for Alt, SS3 and a lower-case final for
    // Ctrl with an arrow, and $, ^ and @ in place of ~ for Shift, Ctrl
    // and both.
    if (second > 1) {
        key.modifiers = (second - 1) & (Key::shift | Key::alt | Key::ctrl);
    }
    if (altSequence) {
        key.modifiers |= Key::alt;
    }
    if (ss3 && byte >= 'a' && byte <= 'd') {
        key.modifiers |= Key::ctrl;
    }
    if (!ss3 && (byte == '$' || byte == '@')) {
        key.modifiers |= Key::shift;
    }
    if (!ss3 && (byte == '^' || byte == '@')) {
        key.modifiers |= Key::ctrl;
    }
}

Key::Name KeyReader::nameOf(unsigned char byte, bool ss3, unsigned first) {
    // rxvt's Ctrl with an arrow is SS3 and the arrow's letter in lower case.
    const unsigned char letter =
        ss3 && byte >= 'a' && byte <= 'd' ? static_cast<unsigned char>(byte - 'a' + 'A') : byte;
    switch (letter) {
        case 'A':
            return Key::Name::up;
        case 'B':
            return Key::Name::down;
        case 'C':
            return Key::Name::right;
        case 'D':
            return Key::Name::left;
        case 'H':
            return Key::Name::home;
        case 'F':
            return Key::Name::end;
        default:
            break;
    }
    if (ss3 || (byte != '~' && byte != '$' && byte != '^' && byte != '@')) {
        return Key::Name::other;  // F1-F4, Shift-Tab, ...
    }
    // The editing pad's numbers; rxvt's Home and End are 7 and 8.
    switch (first) {
        case 1:
        case 7:
            return Key::Name::home;
        case 2:
            return Key::Name::insert;
        case 3:
            return Key::Name::del;
        case 4:
        case 8:
            return Key::Name::end;
        case 5:
            return Key::Name::pageUp;
        case 6:
            return Key::Name::pageDown;
        default:
            return Key::Name::other;  // the function keys
    }
}

bool KeyReader::isReport() const {
    const std::string_view text(parameters, parameterCount);
    const std::size_t semicolon = text.find(';');
    return semicolon != std::string_view::npos && semicolon > 0 && semicolon + 1 < text.size() &&
           text.find_first_not_of("0123456789;") == std::string_view::npos &&
           text.find(';', semicolon + 1) == std::string_view::npos;
}

void KeyReader::numbers(unsigned& first, unsigned& second) const {
    unsigned values[2] = {0, 0};
    std::size_t which = 0;
    for (std::size_t i = 0; i < parameterCount && which < 2; ++i) {
        const char c = parameters[i];
        if (c == ';') {
            ++which;
        } else if (c >= '0' && c <= '9') {
            values[which] = std::min(values[which] * 10 + static_cast<unsigned>(c - '0'), 99999u);
        }
    }
    first = values[0];
    second = values[1];
}
