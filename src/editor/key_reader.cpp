#include "key_reader.h"

#include <algorithm>

#include "glyph.h"

namespace {

// What a terminal in bracketed paste mode sends around a paste: ESC [200~,
// taken as a sequence, and ESC [201~.
constexpr std::string_view pasteBegins = "200";
constexpr std::string_view pasteBeginning = "\x1b[200~";
constexpr std::string_view pasteEnds = "\x1b[201~";

}  // namespace

std::size_t KeyReader::next(std::string_view input, Key& key, bool reportExpected) {
    reportDue = reportExpected;
    if (heldAt < heldSize) {
        heldAt += cut(std::string_view(held + heldAt, heldSize - heldAt), key);
        return 0;
    }
    return cut(input, key);
}

std::size_t KeyReader::cut(std::string_view input, Key& key) {
    key = Key{};
    if (pasting) {
        return cutPaste(input, key);
    }
    std::size_t taken = 0;
    if (literalNext && state == State::plain &&
        input.substr(0, pasteBeginning.size()) == pasteBeginning) {
        // A paste is text whatever key waits: Ctrl-V's is dropped.
        literalNext = false;
    }
    if (state == State::plain && !literalNext) {
        while (taken < input.size() && !isControlByte(byteAt(input, taken)) &&
               !signals.holds(byteAt(input, taken))) {
            ++taken;
        }
        if (taken > 0) {
            key.kind = Key::Kind::text;
            key.text = input.substr(0, taken);
            return taken;
        }
    }
    while (taken < input.size() && key.kind == Key::Kind::none && !pasting) {
        feedByte(byteAt(input, taken), key);
        ++taken;
    }
    if (key.kind == Key::Kind::text) {
        key.text = input.substr(taken - 1, 1);
    }
    return taken;
}

// A paste's bytes, as text, up to its end's marker, which may come cut
// across reads: the part of it at the end of one input is held, and given
// as text after all if the next input does not go on with it.
std::size_t KeyReader::cutPaste(std::string_view input, Key& key) {
    if (endMatched > 0) {
        std::size_t taken = 0;
        while (endMatched < pasteEnds.size() && taken < input.size() &&
               input[taken] == pasteEnds[endMatched]) {
            ++endMatched;
            ++taken;
        }
        if (endMatched == pasteEnds.size()) {
            pasting = false;
            endMatched = 0;
        } else if (taken < input.size()) {
            pasted(pasteEnds.substr(0, endMatched), key);
            endMatched = 0;
        }
        return taken;
    }
    const std::size_t escape = input.find('\x1b');
    if (escape != 0) {
        const std::size_t end = std::min(escape, input.size());
        if (end > 0) {
            pasted(input.substr(0, end), key);
        }
        return end;
    }
    std::size_t matched = 0;
    while (matched < pasteEnds.size() && matched < input.size() &&
           input[matched] == pasteEnds[matched]) {
        ++matched;
    }
    if (matched == pasteEnds.size()) {
        pasting = false;
        return matched;
    }
    if (matched == input.size()) {
        endMatched = matched;
        return matched;
    }
    pasted(input.substr(0, 1), key);
    return 1;
}

void KeyReader::pasted(std::string_view bytes, Key& key) {
    key.kind = Key::Kind::paste;
    key.text = bytes;
    key.pasteStarts = pasteBegun;
    pasteBegun = false;
}

void KeyReader::feedByte(unsigned char byte, Key& key) {
    switch (state) {
        case State::plain:
            if (literalNext && byte == 0x1B && reportDue) {
                // Typed after Ctrl-V, or the start of the answer that is due.
                state = State::literalEscape;
                report = CursorReport();
                report.feed(byte);
                collected = 0;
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
        case State::linuxFunctionKey:
            state = State::plain;
            if (byte >= 0x40 && byte <= 0x7E) {
                key.kind = Key::Kind::press;
                key.name = Key::Name::other;  // F1 to F5
            } else {
                plainByte(byte, key);
            }
            return;
        case State::literalEscape:
            afterLiteralEscape(byte, key);
            return;
    }
}

void KeyReader::plainByte(unsigned char byte, Key& key) const {
    if (isControlByte(byte) || signals.holds(byte)) {
        key.kind = Key::Kind::press;
        key.byte = byte;
    } else {
        // Text that ends an unfinished sequence, a byte at a time.
        key.kind = Key::Kind::text;
    }
}

void KeyReader::afterLiteralEscape(unsigned char byte, Key& key) {
    const CursorReport::Progress progress = report.feed(byte);
    if (progress == CursorReport::Progress::whole) {
        // The answer: the key after Ctrl-V is still to come.
        state = State::plain;
        key.kind = Key::Kind::cursorReport;
        key.row = report.row();
        key.column = report.column();
        return;
    }
    held[collected++] = static_cast<char>(byte);
    if (progress != CursorReport::Progress::partial) {
        escapeIsTheKey(key);
    }
}

bool KeyReader::releaseEscape(Key& key) {
    key = Key{};
    if (state != State::literalEscape) {
        return false;
    }
    escapeIsTheKey(key);
    return true;
}

// The ESC was the person's key after all; what followed it is read again.
void KeyReader::escapeIsTheKey(Key& key) {
    heldSize = collected;
    heldAt = 0;
    state = State::plain;
    literalNext = false;
    key.kind = Key::Kind::literal;
    key.byte = 0x1B;
}

void KeyReader::afterEscape(unsigned char byte, Key& key) {
    state = State::plain;
    if (byte == '[' || byte == 'O') {
        state = byte == '[' ? State::csi : State::ss3;
        parameterCount = 0;
        unusual = false;
        report = CursorReport();
        report.feed(0x1B);
        mayBeReport = byte == '[' && report.feed(byte) == CursorReport::Progress::partial;
        return;
    }
    if (byte == 0x1B) {
        // ESC ESC [ C: Alt with an arrow, as rxvt sends it; an ESC more
        // changes nothing.
        state = State::escape;
        altSequence = true;
        return;
    }
    if (byte < 0x80) {
        key.kind = Key::Kind::press;
        key.byte = byte;
        key.modifiers = Key::alt;
        return;
    }
    plainByte(byte, key);
}

void KeyReader::inSequence(unsigned char byte, Key& key) {
    if (byte == '[' && state == State::csi && parameterCount == 0 && !unusual) {
        state = State::linuxFunctionKey;
        return;
    }
    if (byte >= 0x30 && byte <= 0x3F) {
        // < = > ? begin a private sequence, such as a terminal's answer.
        unusual = unusual || byte >= 0x3C;
        if (parameterCount < parameterLimit) {
            parameters[parameterCount++] = static_cast<char>(byte);
        } else {
            unusual = true;
        }
        mayBeReport = mayBeReport && report.feed(byte) == CursorReport::Progress::partial;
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
    if (byte == '~' && !ss3 && !unusual &&
        std::string_view(parameters, parameterCount) == pasteBegins) {
        pasting = true;
        pasteBegun = true;
        return;
    }
    // Whether asked for or not, a report is never a key: the terminal
    // may answer twice, or late. The keys with the same bytes (Shift-F3
    // and F3 with other modifiers) do nothing here anyway.
    if (mayBeReport && !unusual && report.feed(byte) == CursorReport::Progress::whole) {
        key.kind = Key::Kind::cursorReport;
        key.row = report.row();
        key.column = report.column();
        return;
    }
    unsigned first = 0;
    unsigned second = 0;
    numbers(first, second);
    key.kind = Key::Kind::press;
    key.name = unusual ? Key::Name::other : nameOf(byte, ss3, parameterCount, first);
    // xterm: 1 plus the modifiers' bits, its meta bit left out. rxvt:
    // ESC before the sequence for Alt, a lower-case arrow's letter after
    // SS3 for Ctrl and after CSI for Shift, and $, ^ and @ in place of ~
    // for Shift, Ctrl and both.
    if (second > 1 && !unusual) {
        key.modifiers = (second - 1) & (Key::shift | Key::alt | Key::ctrl);
    }
    if (altSequence) {
        key.modifiers |= Key::alt;
    }
    if (byte >= 'a' && byte <= 'd' && parameterCount == 0) {
        key.modifiers |= ss3 ? Key::ctrl : Key::shift;
    }
    if (!ss3 && (byte == '$' || byte == '@')) {
        key.modifiers |= Key::shift;
    }
    if (!ss3 && (byte == '^' || byte == '@')) {
        key.modifiers |= Key::ctrl;
    }
}

Key::Name KeyReader::nameOf(unsigned char byte, bool ss3, std::size_t parameters, unsigned first) {
    // rxvt's Ctrl and Shift with an arrow are the arrow's letter in lower
    // case, with nothing before it.
    const bool rxvtArrow = byte >= 'a' && byte <= 'd' && parameters == 0;
    const unsigned char letter = rxvtArrow ? static_cast<unsigned char>(byte - 'a' + 'A') : byte;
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
