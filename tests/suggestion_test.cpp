#include "suggestion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

History historyOf(const std::vector<std::string>& lines) {
    History history;
    for (const std::string& line : lines) {
        history.add(line);
    }
    return history;
}

// Lines typed one after another, and what each is suggested: the rest of
// the newest line that goes on from it, kept as the line goes on and found
// again when it changes otherwise.
TEST(SuggestionTest, TheNewestLineThatGoesOnAsTheLineChanges) {
    const History history = historyOf({"apple 1", "apricot 2", "apple pie 3", "banana 4"});
    Suggestion suggestion;
    const struct {
        const char* typed;
        const char* rest;
    } steps[] = {{"a", "pple pie 3"}, {"ap", "ple pie 3"},
                 {"apr", "icot 2"},   {"ap", "ple pie 3"},
                 {"apple", " pie 3"}, {"apple ", "pie 3"},
                 {"apple 1", ""},     {"apple", " pie 3"},
                 {"x", ""},           {"", ""},
                 {"b", "anana 4"},    {"banana 4", ""}};
    for (const auto& step : steps) {
        EXPECT_EQ(suggestion.after(history, step.typed), step.rest) << step.typed;
        EXPECT_EQ(suggestion.foundFor(history, step.typed), step.rest) << step.typed;
    }
}

// What was found is what was found for that line alone.
TEST(SuggestionTest, FoundForNoOtherLine) {
    const History history = historyOf({"apple 1"});
    Suggestion suggestion;
    EXPECT_EQ(suggestion.foundFor(history, "a"), "");
    EXPECT_EQ(suggestion.after(history, "a"), "pple 1");
    EXPECT_EQ(suggestion.foundFor(history, "ap"), "");
    EXPECT_EQ(suggestion.foundFor(history, "b"), "");
    suggestion.reset();
    EXPECT_EQ(suggestion.foundFor(history, "a"), "");
}

// The history is not walked again for a line that stays the same, nor for
// one typed on as the entry found goes on: a line the history gains
// meanwhile, which only a new line can bring, is not seen.
TEST(SuggestionTest, ALineUnchangedOrTypedOnIsNotLookedUpAgain) {
    History history = historyOf({"apple 1"});
    Suggestion suggestion;
    EXPECT_EQ(suggestion.after(history, "a"), "pple 1");
    history.add("apricot 2");
    EXPECT_EQ(suggestion.after(history, "a"), "pple 1");
    EXPECT_EQ(suggestion.after(history, "ap"), "ple 1");
    EXPECT_EQ(suggestion.after(history, "apr"), "icot 2");
    EXPECT_EQ(suggestion.after(history, "b"), "");
    history.add("banana 3");
    EXPECT_EQ(suggestion.after(history, "b"), "");
}

// Typed on to the end of the entry found, the line looks further back for
// one that still goes on.
TEST(SuggestionTest, TypedToTheEntrysEndTheNextOneThatGoesOn) {
    const History history = historyOf({"apple pie 1", "apple"});
    Suggestion suggestion;
    EXPECT_EQ(suggestion.after(history, "a"), "pple");
    EXPECT_EQ(suggestion.after(history, "apple"), " pie 1");
}

// A new line looks again: the history gained a line.
TEST(SuggestionTest, AfterAResetTheHistoryIsWalkedAgain) {
    History history = historyOf({"apple 1"});
    Suggestion suggestion;
    EXPECT_EQ(suggestion.after(history, "a"), "pple 1");
    history.add("avocado 2");
    suggestion.reset();
    EXPECT_EQ(suggestion.after(history, "a"), "vocado 2");
}

}  // namespace
