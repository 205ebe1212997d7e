#include "suggestion.h"

std::string_view Suggestion::after(const History& history, std::string_view typed) {
    if (typed.empty()) {
        return {};
    }
    const auto& entries = history.entries();
    const auto goesOn = [&](std::size_t index) {
        return index < entries.size() && entries[index].size() > typed.size() &&
               entries[index].compare(0, typed.size(), typed) == 0;
    };
    // Typed on as the entry goes on, the newest entry that went on from the
    // line before is the newest that goes on from this one.
    const bool kept = known && found && typed.substr(0, line.size()) == line && goesOn(entry);
    if (!kept && !(known && line == typed)) {
        found = history.newestGoingOn(typed, entry);
    }
    known = true;
    line = typed;
    return foundFor(history, typed);
}

std::string_view Suggestion::foundFor(const History& history, std::string_view typed) const {
    if (!known || !found || line.size() != typed.size() || line != typed) {
        return {};
    }
    return std::string_view(history.entries()[entry]).substr(line.size());
}
