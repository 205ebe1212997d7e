/*
 * Keeps a query and the last place that held it, and searches on from that place as the query
 * changes or the search is repeated. A failed look leaves the place untouched, so a later one
 * resumes from it.
 */
#include "reverse_search.h"

#include <algorithm>

#include "glyph.h"

void ReverseSearch::start(const History& history) {
    searching = true;
    failed = false;
    hasMatch = false;
    text.clear();
    startEntry = history.shownEntry();
}

void ReverseSearch::type(const History& history, std::string_view bytes) {
    const std::size_t room = queryLimit - text.size();
    text.append(bytes.substr(0, std::min(room, bytes.size())));
    // Every match of the longer query would start a match of the one that
    // failed.
    if (failed) {
        return;
    }
    // Passing at + 1 lets the present place match again, where again() passes at to get beyond it.
    look(history, hasMatch ? found : startEntry, hasMatch ? at + 1 : 0);
}

void ReverseSearch::again(const History& history) {
    if (text.empty()) {
        if (!last.empty()) {
            type(history, last);
        }
        return;
    }
    if (!hasMatch) {
        return;
    }
    look(history, found, at);
}

void ReverseSearch::shorten(const History& history) {
    if (text.empty()) {
        return;
    }
    text.erase(glyphBefore(text, text.size(), utf8));
    failed = false;
    if (text.empty()) {
        return;
    }
    if (hasMatch) {
        look(history, found, at + 1);
    } else {
        // Without a match, found and at hold nothing from this search, so it begins at the start
        // entry again.
        look(history, startEntry, 0);
    }
}

void ReverseSearch::look(const History& history, std::size_t from, std::size_t before) {
    if (history.findBefore(text, from, before)) {
        failed = false;
        hasMatch = true;
        found = from;
        at = before;
    } else {
        failed = true;
    }
}
