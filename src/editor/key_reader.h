#ifndef SYMTAB_KEY_READER_H
#define SYMTAB_KEY_READER_H

#include <cstddef>
#include <string_view>

// One key, in one form whatever the terminal's dialect for it.
struct Key {
    enum class Kind {
        none,          // the bytes taken were only the start of a key
        text,          // typed or pasted text: a run of bytes that are not controls
        press,         // a key that is not text: `name`, or the character `byte`
        literal,       // the byte after Ctrl-V, whatever it is, in `byte`
        cursorReport,  // the terminal's answer to where the cursor is: row, column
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
};

// Cuts the bytes a terminal sends into keys: text, control keys, Alt and a
// key, and the escape sequences of arrows and function keys, whole, however
// the bytes arrive. What it holds between reads is bounded whatever arrives.
class KeyReader {
public:
    // Takes the next key, or the start of one, from input; returns the bytes
    // taken from it. A text run stops before a control byte. Bytes held back
    // earlier (see hasHeldBytes) come first, and input may then be empty.
    // reportExpected: the terminal has been asked where the cursor is, and
    // its answer may come next.
    std::size_t next(std::string_view input, Key& key, bool reportExpected = false);

    // Bytes taken and held back, which are keys still to come: after Ctrl-V,
    // an ESC that might have begun the terminal's answer.
    bool hasHeldBytes() const { return heldAt < heldSize; }

    // Ctrl-V: the byte after it is a key of its own, whatever it is.
    void takeNextLiterally() { literalNext = true; }
    bool takesNextLiterally() const { return literalNext; }

private:
    enum class State { plain, escape, csi, ss3, literalEscape, literalCsi };
    static constexpr std::size_t parameterLimit = 16;

    State state = State::plain;
    bool literalNext = false;
    // What a literal ESC was followed by, when it proved not to begin an
    // answer: ESC '[' and at most parameterLimit bytes then a final one.
    char held[parameterLimit + 2] = {};
    std::size_t heldSize = 0;
    std::size_t heldAt = 0;
    bool altSequence = false;
    bool reportDue = false;
    char parameters[parameterLimit] = {};
    std::size_t parameterCount = 0;
    bool unusual = false;

    std::size_t take(std::string_view input, Key& key);

    // The literal ESC proved to be a key: it is given now, and the bytes read
    // after it are held to be read again.
    void literalEscapeAfterAll(unsigned char byte, Key& key);

    void step(unsigned char byte, Key& key);

    static void plainByte(unsigned char byte, Key& key);

    void afterLiteralEscape(unsigned char byte, Key& key);

    void afterEscape(unsigned char byte, Key& key);

    // CSI (ESC [) and SS3 (ESC O): parameter bytes, intermediate bytes, then a
    // final byte. Every one is taken whole; a byte that cannot belong to a
    // sequence ends it and counts as itself.
    void inSequence(unsigned char byte, Key& key);

    // The key a sequence ending in `byte` names, with its first number.
    static Key::Name nameOf(unsigned char byte, bool ss3, unsigned first);

    // Only digits and one ';' make a report: row ; column.
    bool isReport() const;

    // The first two numbers of a sequence's parameters: "1;5" is 1 and 5.
    void numbers(unsigned& first, unsigned& second) const;
};

#endif
