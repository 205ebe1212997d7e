#ifndef SYMTAB_HISTORY_H
#define SYMTAB_HISTORY_H

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

// The lines entered that held a word, oldest first, and which of them is
// shown in place of the line being written, which is kept meanwhile as the
// draft.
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

    // The entry shown, entries().size() for the line being written.
    std::size_t shownEntry() const { return shown; }

    // Shows `entry` in place of `current`; returns the line to show then.
    const std::string& show(std::size_t entry, std::string_view current);

    bool hasOlder() const { return shown > 0; }
    bool hasNewer() const { return shown < lines.size(); }

    // The newest place before `pos` in entry `entry`, or in an older entry,
    // that holds `text`; false when there is none.
    bool findBefore(std::string_view text, std::size_t& entry, std::size_t& pos) const;

private:
    std::deque<std::string> lines;
    std::size_t bytes = 0;
    std::size_t shown = 0;
    std::string draft;
};

// Ctrl-R: the history searched backward as the text looked for is typed.
// It only finds; what is found becomes the line when the search is left.
class ReverseSearch {
public:
    static constexpr std::size_t queryLimit = 256;

    explicit ReverseSearch(bool utf8) : utf8(utf8) {}

    bool active() const { return searching; }
    bool failing() const { return failed; }
    bool matched() const { return hasMatch; }
    const std::string& query() const { return text; }
    std::size_t entry() const { return found; }
    std::size_t place() const { return at; }

    // Searches from the entry shown back.
    void start(const History& history);

    void stop() { searching = false; }

    // The query grows; the place found may still hold it.
    void type(const History& history, std::string_view bytes);

    // Ctrl-R again: the next earlier place, in the line found, then older.
    void again(const History& history);

    // Backspace: a shorter query, looked for afresh; at none, the line found
    // stays.
    void shorten(const History& history);

private:
    bool utf8;
    bool searching = false;
    bool failed = false;
    bool hasMatch = false;
    std::string text;
    std::size_t startEntry = 0;
    std::size_t found = 0;
    std::size_t at = 0;

    // Where nothing is found, the search fails and what it showed stays.
    void look(const History& history, std::size_t from, std::size_t before);
};

#endif
