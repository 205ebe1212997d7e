/*
 * Drives an incremental search: each change of the query or direction goes through lookOn, which
 * picks the starting place, and look, which asks the history and records the outcome. The place
 * found is meaningful only once hasMatch is set, and it outlives later failures until the next
 * start.
 */
#include "history_search.h"

#include <algorithm>

#include "glyph.h"

void HistorySearch::start(const History& history, bool _forwards) {
    searching = true;
    forwards = _forwards;
    failed = false;
    hasMatch = false;
    text.clear();
    startEntry = history.recalledEntry();
}

void HistorySearch::type(const History& history, std::string_view bytes) {
    // Cannot wrap: text grows only here, by no more than the room left.
    const std::size_t room = queryLimit - text.size();
    text.append(bytes.substr(0, std::min(room, bytes.size())));
    // Every match of the longer query would start a match of the one that
    // failed.
    if (failed) {
        return;
    }
    lookOn(history, false);
}

void HistorySearch::again(const History& history, bool _forwards) {
    const bool turned = forwards != _forwards;
    forwards = _forwards;
    if (text.empty()) {
        if (!last.empty()) {
            type(history, last);
        }
        return;
    }
    // Again the same way with nothing found finds nothing still.
    if (hasMatch || turned) {
        lookOn(history, true);
    }
}

void HistorySearch::shorten(const History& history) {
    if (text.empty()) {
        return;
    }
    // An emptied query looks for nothing and leaves the last match in place.
    text.erase(glyphBefore(text, text.size(), utf8));
    failed = false;
    if (!text.empty()) {
        lookOn(history, false);
    }
}

void HistorySearch::lookOn(const History& history, bool past) {
    if (!hasMatch) {
        // The entry the search started from is not searched.
        look(history, startEntry, forwards ? std::string::npos : 0);
    } else if (forwards) {
        look(history, found, past ? at + 1 : at);
    } else {
        // findBefore wants a start below the position given, so a match at 4 is found again with 5
        // and passed over with 4.
        look(history, found, past ? at : at + 1);
    }
}

void HistorySearch::look(const History& history, std::size_t from, std::size_t place) {
    // The history writes its hit into these parameter copies, so a failure leaves found and at
    // alone.
    const bool hit =
        forwards ? history.findFrom(text, from, place) : history.findBefore(text, from, place);
    if (hit) {
        failed = false;
        hasMatch = true;
        found = from;
        at = place;
    } else {
        failed = true;
    }
}
