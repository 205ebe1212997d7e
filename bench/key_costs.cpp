// The CPU time each key costs symtab's line editor at a terminal, on lines
// of 1 KiB to 4 MiB with the cursor in the middle, and the CPU time of a
// 16 MiB paste at the end of a line, in front of one of 4 MiB and between a
// bracketed paste's marks; then the time a byte of Ctrl-R's search takes,
// in-process, over a history of long lines with a query that never matches.
//
//   key_costs SYMTAB

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "history.h"
#include "pseudo_terminal.h"

namespace {

constexpr std::size_t KiB = 1024;
constexpr std::size_t MiB = 1024 * KiB;

// symtab at its key prompt.
class Session {
public:
    explicit Session(const std::string& symtab) : terminal({symtab}, {{"LC_ALL", "C.UTF-8"}}) {
        terminal.settle(2000, 100);
    }

    // Keys the CPU time is not counted for, then settled.
    void prepare(const std::string& keys) {
        terminal.write(keys);
        terminal.settle(10000, 200);
    }

    // Each key written once the program has drawn what the one before did;
    // the program's CPU time for them all, in microseconds.
    double cost(const std::vector<std::string>& keys) {
        terminal.settle(0, 50);
        const double before = terminal.cpuMicroseconds();
        for (const std::string& key : keys) {
            terminal.write(key);
            if (terminal.settle(2000, 2) == 0) {
                std::fprintf(stderr, "key_costs: a key drew nothing\n");
            }
        }
        terminal.settle(0, 200);
        return terminal.cpuMicroseconds() - before;
    }

private:
    PseudoTerminal terminal;
};

// Words of letters, each followed by a space, filling size bytes.
std::string words(std::size_t size) {
    std::string text;
    while (text.size() < size) {
        text += static_cast<char>('a' + text.size() % 26);
        if (text.size() % 8 == 7) {
            text += ' ';
        }
    }
    text.resize(size);
    return text;
}

// A line of about `size` bytes, typed as its second half, then Home and its
// first half, so that the cursor stands in its middle: before one word of
// 1 KiB for Alt-D to kill. No two bytes in a row are the same, so that every
// key changes what the row shows, and the next key is typed once it has.
std::string lineWithTheCursorInTheMiddle(std::size_t size) {
    std::string word;
    while (word.size() < KiB - 1) {
        word += static_cast<char>('a' + word.size() % 26);
    }
    return " " + word + " " + words(size / 2) + "\x01" + words(size / 2);
}

struct Key {
    const char* name;
    std::vector<std::string> presses;  // one round: the cost is a key's, averaged over it
    const char* before = "";           // lines entered first, for the history
    // Bytes the line is shorter by, so that what the keys put back stays
    // within the line's limit of 4 MiB, past which a yank is refused.
    std::size_t shorter = 0;
};

std::vector<std::string> repeated(const std::vector<std::string>& round, std::size_t times) {
    std::vector<std::string> all;
    for (std::size_t i = 0; i < times; ++i) {
        all.insert(all.end(), round.begin(), round.end());
    }
    return all;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: key_costs SYMTAB\n");
        return 2;
    }
    const std::string symtab = argv[1];
    const Key keys[] = {
        {"insert", {"x"}},
        {"Backspace", {"\x7f"}},
        {"Delete", {"\x1b[3~"}},
        {"Ctrl-T", {"\x14"}},
        // The word killed and yanked back, and the cursor back before it.
        {"Alt-D, Ctrl-Y, Alt-B",
         {"\x1b"
          "d",
          "\x19",
          "\x1b"
          "b"}},
        {"a letter, then Ctrl-_", {"x", "\x1f"}},
        {"Left", {"\x1b[D"}},
        {"Right", {"\x1b[C"}},
        {"Ctrl-A, Ctrl-E", {"\x01", "\x05"}},
        // The case keys move past the word; Alt-B goes back before it.
        {"Alt-U, Alt-L, Alt-C",
         {"\x1bu",
          "\x1b"
          "b",
          "\x1bl",
          "\x1b"
          "b",
          "\x1b"
          "c",
          "\x1b"
          "b"}},
        {"Alt-T", {"\x1bt"}},
        // Two kills apart, the newest yanked and the older in its place, then
        // all five undone, so that the round leaves the line as it was.
        {"Alt-D, x, Alt-D, Ctrl-Y, Alt-Y, five Ctrl-_",
         {"\x1b"
          "d",
          "x",
          "\x1b"
          "d",
          "\x19", "\x1by", "\x1f", "\x1f", "\x1f", "\x1f", "\x1f"},
         "",
         64 * KiB},
        {"Alt-., Alt-., Ctrl-_", {"\x1b.", "\x1b.", "\x1f"}, "alpha one\rbeta two\r"},
        // With keys in the table and lines in the history, which hints and
        // suggestions ask only for a line in sight whole.
        {"insert, after pairs entered", {"x"}, "alpha one\rbeta two\r"},
        {"End, Left, after pairs entered", {"\x05", "\x1b[D"}, "alpha one\rbeta two\r"},
    };
    const std::size_t rounds = 60;
    std::printf("CPU a key, in microseconds, the cursor in the middle of the line:\n\n");
    std::printf("| line |");
    for (const Key& key : keys) {
        std::printf(" %s |", key.name);
    }
    std::printf("\n|---|");
    for (std::size_t i = 0; i < sizeof keys / sizeof keys[0]; ++i) {
        std::printf("---|");
    }
    std::printf("\n");
    // Each key's cost on the shortest line and on the longest.
    std::vector<double> shortest;
    std::vector<double> longest;
    for (const std::size_t size : {KiB, 64 * KiB, MiB, 4 * MiB}) {
        std::printf("| %zu %s |", size >= MiB ? size / MiB : size / KiB,
                    size >= MiB ? "MiB" : "KiB");
        for (const Key& key : keys) {
            Session session(symtab);
            session.prepare(key.before +
                            lineWithTheCursorInTheMiddle(size - std::min(size / 2, key.shorter)));
            const double used = session.cost(repeated(key.presses, rounds)) /
                                static_cast<double>(rounds * key.presses.size());
            std::printf(" %.0f |", used);
            if (size == KiB) {
                shortest.push_back(used);
            } else if (size == 4 * MiB) {
                longest.push_back(used);
            }
            std::fflush(stdout);
        }
        std::printf("\n");
    }

    // Pasted as typed keys, and as a terminal in bracketed-paste mode
    // sends it, between its two marks.
    const std::string paste = words(16 * MiB);
    Session atTheEnd(symtab);
    const double end = atTheEnd.cost({paste});
    Session inFront(symtab);
    inFront.prepare(words(4 * MiB) + "\x01");
    const double front = inFront.cost({paste});
    Session bracketed(symtab);
    const double marked = bracketed.cost({"\x1b[200~" + paste + "\x1b[201~"});
    std::printf(
        "\n16 MiB pasted: at the end of an empty line %.2f s of CPU, in front of 4 MiB %.2f s, "
        "bracketed %.2f s\n",
        end / 1e6, front / 1e6, marked / 1e6);

    // Ctrl-R over 16 lines of 4 MiB with a query that never matches: the
    // search's time a byte searched.
    History history;
    for (int line = 0; line < 16; ++line) {
        history.add(std::string(4 * MiB - 1, ' ') + "x");
    }
    double slowestSearch = 0;
    for (const std::string& query : {std::string(255, ' ') + "Q", "Q" + std::string(255, ' ')}) {
        std::size_t entry = history.entries().size();
        std::size_t pos = 0;
        const auto start = std::chrono::steady_clock::now();
        const bool found = history.findBefore(query, entry, pos);
        const std::chrono::duration<double, std::nano> took =
            std::chrono::steady_clock::now() - start;
        std::printf(
            "Ctrl-R over 64 MiB, a query of %zu bytes %s: %.2f ns a byte%s\n", query.size(),
            query[0] == 'Q' ? "that starts with its mismatch" : "that ends with its mismatch",
            took.count() / (64.0 * MiB), found ? " (found?)" : "");
        slowestSearch = std::max(slowestSearch, took.count() / (64.0 * MiB));
    }

    // The targets: every key at 4 MiB within 3 times its cost at 1 KiB, the
    // paste in front within 2 times the paste at the end, the search within
    // 5 ns a byte.
    bool met = true;
    for (std::size_t i = 0; i < shortest.size(); ++i) {
        if (longest[i] > 3 * shortest[i]) {
            std::printf("target missed: %s costs %.1f times as much at 4 MiB as at 1 KiB\n",
                        keys[i].name, longest[i] / shortest[i]);
            met = false;
        }
    }
    if (marked > 2 * end) {
        std::printf("target missed: the bracketed paste costs %.1f times the paste as keys\n",
                    marked / end);
        met = false;
    }
    if (front > 2 * end) {
        std::printf("target missed: the paste in front costs %.1f times the paste at the end\n",
                    front / end);
        met = false;
    }
    if (slowestSearch > 5) {
        std::printf("target missed: the search takes %.2f ns a byte\n", slowestSearch);
        met = false;
    }
    return met ? 0 : 1;
}
