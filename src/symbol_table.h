#ifndef SYMTAB_SYMBOL_TABLE_H
#define SYMTAB_SYMBOL_TABLE_H

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

#include "checked_output.h"
#include "line_buffer.h"

// Writes an int as the standard stream does by default, without its locale work.
inline void appendDecimal(std::string& text, std::int32_t value) {
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    text.append(digits, result.ptr);
}

class Node {
public:
    Node* prev;
    Node* next;
    std::string key;
    std::int32_t value;
    // Every pair writes every entry three times, so its text is rendered once
    // here and again only when the value changes.
    std::string entryText;

    Node(std::string _key, std::int32_t _val)
        : prev(nullptr),
          next(nullptr),
          key(std::move(_key)),
          value(_val),
          entryText(renderEntryText(key, value)) {}

    void setValue(std::int32_t newValue) {
        value = newValue;
        entryText = renderEntryText(key, value);
    }

    // The form in which the listing and the link check write an entry.
    static std::string renderEntryText(const std::string& key, std::int32_t value) {
        std::string text = key;
        text += ':';
        appendDecimal(text, value);
        text += ", ";
        return text;
    }
};

// Defined only by the tests, which inspect the links and break them on purpose.
struct SymbolTableInspector;

class SymbolTable {
    friend struct SymbolTableInspector;

    std::int32_t currentSize;
    Node* head;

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

    static void writeMessage(std::string message, std::int32_t val) {
        appendDecimal(message, val);
        message += '\n';
        writeAndFlush(message);
    }

    // One buffer for every line of entries, kept across calls so that a long
    // line costs no allocation.
    static LineBuffer& emptyLine() {
        static LineBuffer line;
        line.clear();
        return line;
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

    bool insertKeyVal(std::string key, std::int32_t val) {
        Node* foundNode = findKey(key);
        if (foundNode != nullptr) {
            writeMessage("Overwrote key " + key + " with value new value = ", val);
            foundNode->setValue(val);
            return true;
        }
        writeMessage("Inserting key:val " + key + ':', val);
        Node* newHead = new Node(std::move(key), val);
        newHead->next = head;
        if (head != nullptr) {
            head->prev = newHead;
        }
        head = newHead;
        return false;
    }

    void printMe() {
        LineBuffer& line = emptyLine();
        for (Node* temp = head; temp != nullptr; temp = temp->next) {
            line.append(temp->entryText);
        }
        line.append("\n");
        writeAndFlush(line.text());
    }

    // Walks to the last node along next and back along prev; the two walks
    // must reach the same number of nodes.
    void testLinks() {
        LineBuffer& line = emptyLine();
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
        line.append("\n");
        writeAndFlush(line.text());
        if (count != 0) {
            writeAndFlush("testLinks(): Count did not return to zero... Abort!\n");
            // A detected corruption must not look like success.
            std::exit(EXIT_FAILURE);
        }
        writeAndFlush("testLinks(): Next and Prev links look great!\n");
    }
};

#endif
