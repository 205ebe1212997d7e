#ifndef SYMTAB_SYMBOL_TABLE_H
#define SYMTAB_SYMBOL_TABLE_H

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "line_buffer.h"
#include "line_purpose.h"

class Node {
public:
    Node* prev;
    Node* next;
    std::string key;
    // Changed only through setValue, which renders entryText again.
    std::int32_t value;
    // Every pair writes every entry three times, so its text is rendered once
    // here and again only when the value changes.
    std::string entryText;

    Node(std::string _key, std::int32_t _val)
        : prev(nullptr), next(nullptr), key(std::move(_key)), value(_val) {
        // With room for the longest value, a new value is rendered in place,
        // so a long key is never held a third time.
        entryText.reserve(key.size() + std::char_traits<char>::length(":-2147483648, "));
        entryText = key;
        setValue(_val);
    }

    // The form in which the listing and the link check write an entry:
    // "key:value, ".
    void setValue(std::int32_t newValue) {
        value = newValue;
        entryText.resize(key.size());
        entryText += ':';
        char digits[16];
        const auto result = std::to_chars(digits, digits + sizeof digits, value);
        entryText.append(digits, result.ptr);
        entryText += ", ";
    }
};

// Defined only by the tests, which inspect the links and break them on purpose.
struct SymbolTableInspector;

class SymbolTable {
    friend struct SymbolTableInspector;

    // Nothing reads or changes it after construction; it is kept as part of
    // the table's layout.
    std::int32_t currentSize;
    Node* head;
    // Every line the table writes is assembled here.
    LineBuffer line;

    // Keys are passed as copies throughout the table.
    // cppcheck-suppress passedByValue
    Node* findKey(std::string keyString) {  // NOLINT(performance-unnecessary-value-param)
        for (Node* temp = head; temp != nullptr; temp = temp->next) {
            if (temp->key == keyString) {
                return temp;
            }
        }
        return nullptr;
    }

public:
    SymbolTable() : currentSize(0), head(nullptr) {}

    SymbolTable(const SymbolTable&) = delete;
    SymbolTable& operator=(const SymbolTable&) = delete;

    ~SymbolTable() {
        while (head != nullptr) {
            Node* temp = head->next;
            delete head;
            head = temp;
        }
    }

    // True when the key was already present and its value has been
    // overwritten; false when a new entry has been put in front. Either way the
    // message is written before the table changes.
    bool insertKeyVal(std::string key, std::int32_t val) {
        Node* foundNode = findKey(key);
        if (foundNode != nullptr) {
            line.append("Overwrote key ");
            line.append(key);
            line.append(" with value new value = ");
            line.appendDecimal(val);
            line.endLine();
            foundNode->setValue(val);
            return true;
        }
        line.append("Inserting key:val ");
        line.append(key);
        line.append(":");
        line.appendDecimal(val);
        line.endLine();
        Node* newHead = new Node(std::move(key), val);
        newHead->next = head;
        if (head != nullptr) {
            head->prev = newHead;
        }
        head = newHead;
        return false;
    }

    // Every key that starts with prefix, newest first, given to each as it
    // stands in the table: a walk along the list that changes nothing, for
    // the keys a line editor completes.
    void keysStartingWith(std::string_view prefix, const KeyVisitor& each) const {
        for (const Node* temp = head; temp != nullptr; temp = temp->next) {
            if (std::string_view(temp->key).substr(0, prefix.size()) == prefix) {
                each(temp->key);
            }
        }
    }

    // The value held for key, if the table holds it: a walk along the list
    // that changes nothing, comparing lengths before bytes, for the hint a
    // line editor shows beside a key typed.
    std::optional<std::int32_t> valueOf(std::string_view key) const {
        for (const Node* temp = head; temp != nullptr; temp = temp->next) {
            if (temp->key.size() == key.size() && std::string_view(temp->key) == key) {
                return temp->value;
            }
        }
        return std::nullopt;
    }

    void printMe() {
        for (Node* temp = head; temp != nullptr; temp = temp->next) {
            line.append(temp->entryText);
        }
        line.endLine();
    }

    // Walks to the last node along next and back along prev; the two walks
    // must reach the same number of nodes.
    void testLinks() {
        line.append("testLinks() printing forward, then backward: ");
        Node* temp = head;
        // The last node, on which the forward walk stops, is counted here; an
        // empty table has none.
        std::int32_t count = temp != nullptr ? 1 : 0;
        while (temp != nullptr && temp->next != nullptr) {
            line.append(temp->entryText);
            ++count;
            temp = temp->next;
        }
        while (temp != nullptr) {
            line.append(temp->entryText);
            --count;
            temp = temp->prev;
        }
        line.endLine();
        if (count != 0) {
            line.append("testLinks(): Count did not return to zero... Abort!");
            line.endLine();
            // A detected corruption must not look like success.
            std::exit(EXIT_FAILURE);
        }
        line.append("testLinks(): Next and Prev links look great!");
        line.endLine();
    }
};

#endif
