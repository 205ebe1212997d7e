#ifndef SYMTAB_REVERSE_SEARCH_H
#define SYMTAB_REVERSE_SEARCH_H

#include <cstddef>
#include <string>
#include <string_view>

#include "history.h"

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

    // Leaves the search, whose query a later Ctrl-R on no query takes up
    // again, as readline's does.
    void stop() {
        if (searching && !text.empty()) {
            last = text;
        }
        searching = false;
    }

    // Ctrl-G: leaves the search and forgets its query, as readline does.
    void cancel() { searching = false; }

    // The query grows; the place found may still hold it.
    void type(const History& history, std::string_view bytes);

    // Ctrl-R again: the next earlier place, in the line found, then older;
    // on no query, the query of the search before.
    void again(const History& history);

    // Backspace: a shorter query, which the place found still holds, so the
    // line found stays, as in readline.
    void shorten(const History& history);

private:
    bool utf8;
    bool searching = false;
    bool failed = false;
    bool hasMatch = false;
    std::string text;
    // The query of the last search left with one.
    std::string last;
    std::size_t startEntry = 0;
    std::size_t found = 0;
    std::size_t at = 0;

    // Where nothing is found, the search fails and what it showed stays.
    void look(const History& history, std::size_t from, std::size_t before);
};

#endif
