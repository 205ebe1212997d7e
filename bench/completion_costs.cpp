// The CPU time a Tab costs the line editor over a table of 10^3, 10^4 and
// 10^5 keys that share a long prefix, the table built directly and walked
// as the console walks it: a Tab that completes a unique key, one that
// grows a word all the keys share, one that matches nothing, the Tab that
// asks whether to list them all, and the hint's lookup of a key typed, held
// at the list's far end or not held at all; then a listing's time a key
// listed, and a Tab that completes a key of 1 MiB.
//
//   completion_costs

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "line_editor.h"
#include "symbol_table.h"

namespace {

constexpr std::size_t MiB = 1024 * 1024;

double cpuMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// What the table writes as it is built goes nowhere: only the figures are
// the benchmark's output.
class Silenced {
public:
    Silenced() : saved(dup(STDOUT_FILENO)) {
        std::fflush(stdout);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        close(null);
    }
    Silenced(const Silenced&) = delete;
    Silenced& operator=(const Silenced&) = delete;
    ~Silenced() {
        dup2(saved, STDOUT_FILENO);
        close(saved);
    }

private:
    int saved;
};

// A table and the walk that the console offers the editor.
struct Table {
    SymbolTable table;
    KeysStartingWith keys = [this](std::string_view prefix, const KeyVisitor& each) {
        table.keysStartingWith(prefix, each);
    };
    HeldValue held = [this](std::string_view key) { return table.valueOf(key); };
};

// A line at the key's prompt holding `typed`, the cursor at its end.
class Line {
public:
    Line(const Table& table, const std::string& typed) {
        editor.begin(LinePurpose{true, &table.keys, &table.held, nullptr});
        press(typed);
    }

    // Keys, as the terminal gives them, and the drawing that follows them.
    void press(const std::string& keys) {
        LineEditor::Event event{};
        for (std::string_view rest = keys; !rest.empty();) {
            rest.remove_prefix(editor.feed(rest, event));
        }
        editor.draw("key? ", 80, 0);
    }

    std::size_t size() const { return editor.line().size(); }

private:
    LineEditor editor;
};

// The CPU time of keys pressed on a line, in microseconds.
double timed(Line& line, const std::string& keys) {
    const double before = cpuMicroseconds();
    line.press(keys);
    return cpuMicroseconds() - before;
}

double timed(const Table& table, const std::string& typed, const std::string& keys) {
    Line line(table, typed);
    return timed(line, keys);
}

}  // namespace

int main() {
    // Keys share this much before they differ, as paths and dotted names do,
    // a combining mark among it.
    const std::string prefix = std::string(64, 'p') + "/shared/by/every/key/\xcc\x81";
    std::printf("CPU a Tab, in milliseconds, over keys that share %zu bytes:\n\n", prefix.size());
    std::printf(
        "| keys | unique key | the shared prefix | no match | the question | listing a key | "
        "hint, the oldest key | hint, a key not held |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    double slowestHint = 0;
    double largest = 0;
    double ratio = 0;
    double previous = 0;
    for (const std::size_t count : {1000, 10000, 100000}) {
        Table table;
        {
            const Silenced quiet;
            for (std::size_t i = 0; i < count; ++i) {
                table.table.insertKeyVal(prefix + std::to_string(i), 1);
            }
        }
        // The key put in first stands last in the list; the last letter
        // typed changes the word, which is looked up once. As after the
        // console's own last walk of the list, which each insertion makes.
        Line oldest(table, prefix);
        const double found = timed(oldest, "0");
        Line notHeld(table, prefix);
        const double missed = timed(notHeld, "x");
        slowestHint = std::max({slowestHint, found, missed});
        const double unique = timed(table, prefix + std::to_string(count - 1), "\t");
        const double shared = timed(table, prefix.substr(0, 1), "\t");
        const double none = timed(table, "q", "\t");
        // The second of two Tabs asks whether to list them, and y lists
        // every key.
        Line asked(table, prefix);
        asked.press("\t");
        const double question = timed(asked, "\t");
        const double listed = timed(asked, "y");
        std::printf("| %zu | %.2f | %.2f | %.2f | %.2f | %.3f | %.3f | %.3f |\n", count,
                    unique / 1e3, shared / 1e3, none / 1e3, question / 1e3,
                    listed / static_cast<double>(count), found / 1e3, missed / 1e3);
        std::fflush(stdout);
        const double slowest = std::max({unique, shared, none, question});
        if (previous > 0) {
            ratio = slowest / previous;
        }
        previous = slowest;
        largest = slowest;
    }

    Table huge;
    {
        const Silenced quiet;
        for (std::size_t i = 0; i < 1000; ++i) {
            huge.table.insertKeyVal("k" + std::to_string(i), 1);
        }
        huge.table.insertKeyVal(std::string(MiB, 'K'), 1);
    }
    Line line(huge, "K");
    const double completed = timed(line, "\t");
    std::printf("\nA Tab completing a key of 1 MiB among 1000: %.2f ms (the line %zu bytes)\n",
                completed / 1e3, line.size());

    // The targets: at most 20 ms a Tab over 10^5 keys, 1 ms a hint's lookup, and a key's share of
    // a Tab at 10^5 within 2.5 times its share at 10^4, where the table of
    // 10^5 keys (some 30 MB) no longer fits in a cache as the smaller does.
    bool met = true;
    if (largest > 20e3) {
        std::printf("target missed: a Tab over 10^5 keys takes %.1f ms\n", largest / 1e3);
        met = false;
    }
    if (slowestHint > 1e3) {
        std::printf("target missed: a hint's lookup over 10^5 keys takes %.2f ms\n",
                    slowestHint / 1e3);
        met = false;
    }
    if (ratio > 25) {
        std::printf("target missed: 10 times the keys cost %.1f times as much\n", ratio);
        met = false;
    }
    return met ? 0 : 1;
}
