#ifndef SYMTAB_KEY_READER_H
#define SYMTAB_KEY_READER_H

#include <cstddef>
#include <string_view>

#include "cursor_report.h"

// One key, in one form whatever the terminal's dialect for it.
struct Key {
    enum class Kind {
        none,          // the bytes taken were only the start of a key
        text,          // typed or pasted text: a run of bytes that are not controls
        press,         // a key that is not text: `name`, or the character `byte`
        literal,       // the byte after Ctrl-V, whatever it is, in `byte`
        cursorReport,  // the terminal's answer to where the cursor is: row, column
        paste,         // pasted bytes, whatever they are; `pasteStarts` on the first
    };
    // The keys a press can be: a character (a control byte, or an ASCII
    // character with Alt), the keys of the cursor and editing pads, and any
    // other key a terminal sends as a sequence (the function keys).
    enum class Name {
        character,
        up,
        down,
        right,
        left,
        home,
        end,
        insert,
        del,
        pageUp,
        pageDown,
        other
    };
    // The modifiers held with a press, as bits, in the order of xterm's
    // modifier parameter.
    static constexpr unsigned shift = 1;
    static constexpr unsigned alt = 2;
    static constexpr unsigned ctrl = 4;

    Kind kind = Kind::none;
    std::string_view text;
    Name name = Name::character;
    unsigned char byte = 0;
    unsigned modifiers = 0;
    unsigned row = 0;
    unsigned column = 0;
    bool pasteStarts = false;
};

// The bytes the terminal's settings make its interrupt, quit and suspend
// keys (stty intr, quit, susp), which the editor reads itself while a line
// is edited; `none` for a key the person disabled.
struct SignalKeys {
    static constexpr int none = -1;
    int interrupt = 0x03;
    int quit = 0x1C;
    int suspend = 0x1A;

    bool holds(unsigned char byte) const {
        return byte == interrupt || byte == quit || byte == suspend;
    }
};

// Cuts the bytes a terminal sends into keys: text, control keys, Alt and a
// key, and the escape sequences of arrows and function keys, whole, however
// the bytes arrive. What it holds between reads is bounded whatever arrives.
class KeyReader {
public:
    // Takes the next key, or the start of one, from input; returns the bytes
    // taken from it. A text run stops before a control byte. Bytes held back
    // earlier (see hasHeldBytes) come first, and input may then be empty.
    // reportExpected: the terminal has been asked where the cursor is, or
    // has just answered and may answer again, so that its answer may come
    // next.
    std::size_t next(std::string_view input, Key& key, bool reportExpected = false);

    // Bytes taken and held back, which are keys still to come: after Ctrl-V,
    // what followed an ESC that might have begun the terminal's answer.
    bool hasHeldBytes() const { return heldAt < heldSize; }

    // Whether a paste has begun (ESC [200~) and not yet ended (ESC [201~):
    // what comes is text, whatever it is.
    bool inPaste() const { return pasting; }

    // The signal keys: each is a key of its own, a printable byte too, but
    // in a paste and after Ctrl-V.
    void setSignalKeys(SignalKeys keys) { signals = keys; }
    const SignalKeys& signalKeys() const { return signals; }

    // Ctrl-V: the byte after it is a key of its own, whatever it is, unless
    // a paste begins with it.
    void takeNextLiterally() { literalNext = true; }
    bool takesNextLiterally() const { return literalNext; }

    // No answer of the terminal's is expected any more: an ESC after Ctrl-V
    // held in case it began one is the key, given in key, and what followed
    // it is held to be read again. False when no ESC was held.
    bool releaseEscape(Key& key);

private:
    // What the bytes so far have begun: nothing, a key after ESC, a control
    // sequence (ESC [, or ESC O), a function key of the Linux console (ESC [
    // [), or, after Ctrl-V, an ESC that may begin the terminal's answer.
    enum class State { plain, escape, csi, ss3, linuxFunctionKey, literalEscape };
    static constexpr std::size_t parameterLimit = 16;

    State state = State::plain;
    SignalKeys signals;
    bool literalNext = false;
    bool reportDue = false;
    // What followed a literal ESC while it might have begun an answer, read
    // again once it proved not to: the bytes collected, then those to read.
    char held[CursorReport::longest] = {};
    std::size_t collected = 0;
    std::size_t heldSize = 0;
    std::size_t heldAt = 0;
    // The sequence being read: whether an ESC came before it (Alt), its
    // parameter bytes, whether a byte made it a key of no name, and whether
    // it may still be the terminal's answer.
    bool altSequence = false;
    char parameters[parameterLimit] = {};
    std::size_t parameterCount = 0;
    bool unusual = false;
    bool mayBeReport = false;
    CursorReport report;
    // A paste: its bytes go on until its end's marker, of which so many
    // bytes came at the end of the input before and are held.
    bool pasting = false;
    bool pasteBegun = false;
    std::size_t endMatched = 0;

    std::size_t cut(std::string_view input, Key& key);

    std::size_t cutPaste(std::string_view input, Key& key);

    void pasted(std::string_view bytes, Key& key);

    void feedByte(unsigned char byte, Key& key);

    void plainByte(unsigned char byte, Key& key) const;

    void afterLiteralEscape(unsigned char byte, Key& key);

    void escapeIsTheKey(Key& key);

    void afterEscape(unsigned char byte, Key& key);

    // CSI (ESC [) and SS3 (ESC O): parameter bytes, intermediate bytes, then a
    // final byte. Every one is taken whole; a byte that cannot belong to a
    // sequence ends it and counts as itself.
    void inSequence(unsigned char byte, Key& key);

    // The key a sequence ending in `byte` names, with its count of
    // parameter bytes and its first number.
    static Key::Name nameOf(unsigned char byte, bool ss3, std::size_t parameters, unsigned first);

    // The first two numbers of a sequence's parameters: "1;5" is 1 and 5.
    void numbers(unsigned& first, unsigned& second) const;
};

#endif
