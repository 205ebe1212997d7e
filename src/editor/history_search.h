#ifndef SYMTAB_HISTORY_SEARCH_H
#define SYMTAB_HISTORY_SEARCH_H

#include <cstddef>
#include <string>
#include <string_view>

#include "history.h"

// Ctrl-R and Ctrl-S: the history searched backward or forward as the text
// looked for is typed, as readline's incremental search does. It only
// finds; what is found becomes the line when the search is left.
class HistorySearch {
public:
    static constexpr std::size_t queryLimit = 256;

    explicit HistorySearch(bool utf8) : utf8(utf8) {}

    bool active() const { return searching; }
    bool forward() const { return forwards; }
    bool failing() const { return failed; }
    bool matched() const { return hasMatch; }
    const std::string& query() const { return text; }
    std::size_t entry() const { return found; }
    std::size_t place() const { return at; }

    // Searches from the entry shown on: back to older entries, or forward
    // to newer ones.
    void start(const History& history, bool forwards);

    // Leaves the search, whose query a later search on no query takes up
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

    // Ctrl-R or Ctrl-S again: the next place that way from the one found,
    // in the line found, then in the lines beyond; on no query, the query
    // of the search before.
    void again(const History& history, bool forwards);

    // Backspace: a shorter query, which the place found still holds, so the
    // line found stays, as in readline.
    void shorten(const History& history);

private:
    bool utf8;
    bool searching = false;
    bool forwards = false;
    bool failed = false;
    bool hasMatch = false;
    std::string text;
    // The query of the last search left with one.
    std::string last;
    std::size_t startEntry = 0;
    std::size_t found = 0;
    std::size_t at = 0;

    // Looks the search's way from the place found, or past it; with none
    // found yet, from the entry the search started from.
    void lookOn(const History& history, bool past);

    // Where nothing is found, the search fails and what it showed stays.
    void look(const History& history, std::size_t from, std::size_t place);
};

#endif
