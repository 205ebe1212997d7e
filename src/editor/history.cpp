/*
 * Keeps entered lines in a deque bounded by count and by bytes, with an index for the recalled
 * one; the index equal to the deque's size stands for the draft. Adding a line does not move that
 * index, so startLine has to follow add for editing to begin at the draft. The searches hand back
 * entry and position through their references, which stay untouched when nothing is found.
 */
#include "history.h"

#include <algorithm>

#include "pattern_match.h"
#include "white_space.h"

void History::startLine() {
    recalled = lines.size();
    draft.clear();
}

void History::add(std::string_view line) {
    if (std::all_of(line.begin(), line.end(), isWordSpace) || line.size() > byteLimit) {
        return;
    }
    // Ends at the latest with an empty deque, where bytes is 0 and the line fits by the test
    // above.
    while (lines.size() == entryLimit || (!lines.empty() && bytes + line.size() > byteLimit)) {
        bytes -= lines.front().size();
        lines.pop_front();
    }
    lines.emplace_back(line);
    bytes += line.size();
}

const std::string& History::recall(std::size_t entry, std::string_view current) {
    // Only text left at the draft's place is saved; changes made to a recalled entry are not kept
    // here.
    if (recalled == lines.size()) {
        draft = current;
    }
    recalled = std::min(entry, lines.size());
    return recalled == lines.size() ? draft : lines[recalled];
}

bool History::findBefore(std::string_view text, std::size_t& entry, std::size_t& pos) const {
    const PatternMatch match(text);
    if (entry < lines.size() && pos > 0) {
        // A match that starts before pos may end after it.
        const std::size_t end = std::min(lines[entry].size(), pos - 1 + text.size());
        // With pos 5 and a text of 3 bytes, end is at most 7, so the last start allowed is 4.
        const std::size_t at = match.lastIn(lines[entry], end);
        if (at != std::string::npos) {
            pos = at;
            return true;
        }
    }
    // Starts one entry older than `entry`, or at the newest when `entry` stands for the draft.
    for (std::size_t older = std::min(entry, lines.size()); older-- > 0;) {
        const std::size_t at = match.lastIn(lines[older], lines[older].size());
        if (at != std::string::npos) {
            entry = older;
            pos = at;
            return true;
        }
    }
    return false;
}

bool History::findFrom(std::string_view text, std::size_t& entry, std::size_t& pos) const {
    const PatternMatch match(text);
    if (entry < lines.size()) {
        const std::size_t at = match.firstIn(lines[entry], pos);
        if (at != std::string::npos) {
            pos = at;
            return true;
        }
    }
    for (std::size_t newer = entry + 1; newer < lines.size(); ++newer) {
        const std::size_t at = match.firstIn(lines[newer], 0);
        if (at != std::string::npos) {
            entry = newer;
            pos = at;
            return true;
        }
    }
    return false;
}

bool History::newestGoingOn(std::string_view line, std::size_t& entry) const {
    for (std::size_t index = lines.size(); index > 0; --index) {
        const std::string& candidate = lines[index - 1];
        if (candidate.size() > line.size() && candidate.compare(0, line.size(), line) == 0) {
            entry = index - 1;
            return true;
        }
    }
    return false;
}
