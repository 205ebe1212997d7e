#ifndef SYMTAB_ATTRIBUTE_H
#define SYMTAB_ATTRIBUTE_H

// How a cell of the row is shown: as text is, or in standout (the active
// region: a paste until the next key, the text a search matched), dim (what
// the row shows beside the line: a hint, a suggestion) or underlined.
enum class Attribute : unsigned char { plain, standout, dim, underline };

// The attributes a terminal shows; plain text every terminal shows.
class Attributes {
public:
    static constexpr Attributes all() { return Attributes(kAll); }
    static constexpr Attributes none() { return Attributes(0); }

    constexpr Attributes without(Attribute attribute) const {
        return Attributes(bits & ~bitOf(attribute));
    }
    constexpr bool has(Attribute attribute) const {
        return attribute == Attribute::plain || (bits & bitOf(attribute)) != 0;
    }

private:
    static constexpr unsigned kAll = 0x7;
    unsigned bits;

    explicit constexpr Attributes(unsigned _bits) : bits(_bits) {}
    static constexpr unsigned bitOf(Attribute attribute) {
        return attribute == Attribute::plain ? 0U : 1U << (static_cast<unsigned>(attribute) - 1);
    }
};

#endif
