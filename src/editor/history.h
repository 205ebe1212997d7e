#ifndef SYMTAB_HISTORY_H
#define SYMTAB_HISTORY_H

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

// The lines entered that held a word, oldest first, and which of them is
// recalled in place of the line being written, which is kept meanwhile as
// the draft.
class History {
public:
    static constexpr std::size_t entryLimit = 1000;
    // The oldest lines go first once the newest pass this in all; a line
    // longer than that alone is not kept.
    static constexpr std::size_t byteLimit = std::size_t{64} << 20;

    // A new line is being written: nothing recalled.
    void startLine();

    void add(std::string_view line);

    const std::deque<std::string>& entries() const { return lines; }

    // The entry recalled, entries().size() for the line being written.
    std::size_t recalledEntry() const { return recalled; }

    // Recalls `entry` in place of `current`; returns the line it brings.
    const std::string& recall(std::size_t entry, std::string_view current);

    bool hasOlder() const { return recalled > 0; }
    bool hasNewer() const { return recalled < lines.size(); }

    // The newest entry that begins with `line` and goes on past it; false
    // when there is none.
    bool newestGoingOn(std::string_view line, std::size_t& entry) const;

    // The newest place before `pos` in entry `entry`, or in an older entry,
    // that holds `text`; false when there is none.
    bool findBefore(std::string_view text, std::size_t& entry, std::size_t& pos) const;

    // The oldest place from `pos` on in entry `entry` (none past its end),
    // or in a newer entry, that holds `text`; false when there is none.
    bool findFrom(std::string_view text, std::size_t& entry, std::size_t& pos) const;

private:
    std::deque<std::string> lines;
    std::size_t bytes = 0;
    std::size_t recalled = 0;
    std::string draft;
};

#endif
