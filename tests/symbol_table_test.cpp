/*
 * Drives a SymbolTable through insertions, overwrites, lookups, printing and its own link check,
 * and compares what it returns and writes to std::cout. The fixture captures std::cout for the
 * length of a test; output() hands over the text and empties the stream, so a test calls it to
 * drop earlier messages before the step it checks. SymbolTableInspector reaches the list's nodes,
 * which entriesWithCheckedLinks walks to check order and links in one pass.
 */
#include "symbol_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

// Kept out of the unnamed namespace, where it would be a different type from a
// SymbolTableInspector declared at global scope elsewhere.
struct SymbolTableInspector {
    static Node* head(const SymbolTable& table) { return table.head; }
    static std::int32_t currentSize(const SymbolTable& table) { return table.currentSize; }
};

using namespace std::string_literals;

namespace {

// The entries from head to tail as "key:value" words, after checking that
// every link has its partner: the head has no prev, the tail no next, and
// each next node points back to the one before it.
std::string entriesWithCheckedLinks(SymbolTable& table) {
    std::string entries;
    const Node* before = nullptr;
    for (const Node* temp = SymbolTableInspector::head(table); temp != nullptr; temp = temp->next) {
        // EXPECT lets the walk go on after a bad link, so the entries are still listed for the
        // caller's comparison.
        EXPECT_EQ(temp->prev, before) << "prev of " << temp->key;
        entries += (entries.empty() ? "" : " ") + temp->key + ':' + std::to_string(temp->value);
        before = temp;
    }
    return entries;
}

class SymbolTableTest : public testing::Test {
protected:
    void SetUp() override { savedBuffer = std::cout.rdbuf(captured.rdbuf()); }
    void TearDown() override { std::cout.rdbuf(savedBuffer); }

    // What the table has written since the last call.
    std::string output() {
        std::string text = captured.str();
        captured.str("");
        return text;
    }

    // New keys go in front, so this leaves z as the head and x as the tail, with the insertions'
    // messages dropped.
    void insertXYZ() {
        table.insertKeyVal("x", 1);
        table.insertKeyVal("y", 2);
        table.insertKeyVal("z", 3);
        output();
    }

    std::ostringstream captured;
    std::streambuf* savedBuffer = nullptr;
    SymbolTable table;
};

TEST_F(SymbolTableTest, FirstInsertionMakesALoneHead) {
    EXPECT_FALSE(table.insertKeyVal("x", 1));
    EXPECT_EQ(output(), "Inserting key:val x:1\n");
    const Node* head = SymbolTableInspector::head(table);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->prev, nullptr);
    EXPECT_EQ(head->next, nullptr);
    EXPECT_EQ(head->key, "x");
    EXPECT_EQ(head->value, 1);
    // One entry leaves currentSize at 0, so it is not the number of entries.
    EXPECT_EQ(SymbolTableInspector::currentSize(table), 0);
}

TEST_F(SymbolTableTest, NewKeysGoInFrontLinkedBothWays) {
    insertXYZ();
    EXPECT_EQ(entriesWithCheckedLinks(table), "z:3 y:2 x:1");
}

TEST_F(SymbolTableTest, OverwriteChangesOnlyTheValue) {
    insertXYZ();
    // The node's address is kept to show that the overwrite happens in place; a new node in the
    // same position would give the same listing.
    const Node* y = SymbolTableInspector::head(table)->next;
    EXPECT_TRUE(table.insertKeyVal("y", -5));
    EXPECT_EQ(output(), "Overwrote key y with value new value = -5\n");
    EXPECT_EQ(SymbolTableInspector::head(table)->next, y);
    EXPECT_EQ(entriesWithCheckedLinks(table), "z:3 y:-5 x:1");
}

TEST_F(SymbolTableTest, KeysAreComparedByteForByte) {
    for (const char* key : {"a", "A", "ab", "a ", ""}) {
        EXPECT_FALSE(table.insertKeyVal(key, 1)) << "key: '" << key << "'";
    }
    // The s suffix keeps the NUL, so this key has two bytes and is new; compared as a C string it
    // would match "a" and return true.
    EXPECT_FALSE(table.insertKeyVal("a\0"s, 2));
    EXPECT_TRUE(table.insertKeyVal("ab", 3));
    EXPECT_EQ(entriesWithCheckedLinks(table), "a\0:2 :1 a :1 ab:3 A:1 a:1"s);
}

TEST_F(SymbolTableTest, EmptyKeyIsAKeyLikeAnyOther) {
    EXPECT_FALSE(table.insertKeyVal("", 1));
    EXPECT_TRUE(table.insertKeyVal("", 2));
    EXPECT_EQ(output(), "Inserting key:val :1\nOverwrote key  with value new value = 2\n");
    EXPECT_EQ(entriesWithCheckedLinks(table), ":2");
}

TEST_F(SymbolTableTest, PrintMeListsEntriesNewestFirst) {
    // An empty table prints just the newline; otherwise a comma and a space follow each entry, the
    // last one too.
    table.printMe();
    EXPECT_EQ(output(), "\n");
    table.insertKeyVal("x", INT32_MIN);
    table.insertKeyVal("y", INT32_MAX);
    table.insertKeyVal("z", 0);
    output();
    table.printMe();
    EXPECT_EQ(output(), "z:0, y:2147483647, x:-2147483648, \n");
}

TEST_F(SymbolTableTest, OverwrittenValueIsListedAndChecked) {
    table.insertKeyVal("x", 1);
    table.insertKeyVal("yy", 2);
    table.insertKeyVal("x", -100000);
    output();
    table.printMe();
    table.testLinks();
    EXPECT_EQ(output(),
              "yy:2, x:-100000, \n"
              "testLinks() printing forward, then backward: yy:2, x:-100000, yy:2, \n"
              "testLinks(): Next and Prev links look great!\n");
}

TEST_F(SymbolTableTest, TestLinksWalksForwardThenBack) {
    const std::string header = "testLinks() printing forward, then backward: ";
    const std::string success = "testLinks(): Next and Prev links look great!\n";
    table.testLinks();
    EXPECT_EQ(output(), header + "\n" + success);

    struct Step {
        const char* key;
        std::int32_t value;
        const char* walk;
    };
    // The entries add up from step to step. The tail is the turning point and is printed once, so
    // three entries give five words: z, y, x, y, z.
    for (const Step& step : {Step{"x", 1, "x:1, "}, Step{"y", 2, "y:2, x:1, y:2, "},
                             Step{"z", 3, "z:3, y:2, x:1, y:2, z:3, "}}) {
        table.insertKeyVal(step.key, step.value);
        output();
        table.testLinks();
        std::string expected = header;
        expected.append(step.walk).append("\n").append(success);
        EXPECT_EQ(output(), expected) << "after inserting " << step.key;
    }
}

TEST_F(SymbolTableTest, TestLinksAbortsWithStatusOneOnABrokenList) {
    insertXYZ();
    Node* x = SymbolTableInspector::head(table)->next->next;
    // x is the tail, so the walk forward still prints all three entries, but the walk back ends at
    // x before the count is back at zero. EXPECT_EXIT runs its statement in a child process, so
    // the exit and the redirected std::cout there leave this process as it was.
    x->prev = nullptr;
    // The death test matches standard error, so the table writes there.
    EXPECT_EXIT(
        {
            std::cout.rdbuf(std::cerr.rdbuf());
            table.testLinks();
        },
        testing::ExitedWithCode(1),
        testing::Eq("testLinks() printing forward, then backward: z:3, y:2, x:1, \n"
                    "testLinks(): Count did not return to zero... Abort!\n"));
    // The destructor follows only next, so the broken prev needs no repair.
}

}  // namespace

namespace {

// The value a key holds, found by the whole key only, and none for a key
// the table does not hold; the lookup writes nothing.
TEST_F(SymbolTableTest, ValueOfIsTheValueOfTheWholeKey) {
    insertXYZ();
    table.insertKeyVal("xy", 4);
    // An overwrite, so the lookup below has to give -7, not the 2 that insertXYZ stored.
    table.insertKeyVal("y", -7);
    output();
    // An absent key gives nullopt, which no stored value can be mistaken for. The absent keys are
    // near misses of those held: longer, in the other case, or with a space added.
    const struct {
        const char* key;
        std::optional<std::int32_t> value;
    } cases[] = {{"x", 1},
                 {"xy", 4},
                 {"y", -7},
                 {"z", 3},
                 {"", std::nullopt},
                 {"xyz", std::nullopt},
                 {"X", std::nullopt},
                 {"x ", std::nullopt}};
    for (const auto& c : cases) {
        EXPECT_EQ(table.valueOf(c.key), c.value) << c.key;
    }
    EXPECT_EQ(output(), "");
}

}  // namespace
