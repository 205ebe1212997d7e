// Counts the bytes a line editor writes to the terminal for each key, for
// symtab and for bash's readline, on one pseudo-terminal 80 columns wide,
// through the same keys, and prints a table of bytes a key.
//
//   terminal_bytes SYMTAB INPUTRC_DIR
//
// Readline runs in an interactive bash with the prompt "key? ", TERM=xterm,
// and an INPUTRC from INPUTRC_DIR: inputrc (bracketed paste off) and, for
// the long line, inputrc-scrolling (horizontal-scroll-mode on as well,
// which scrolls a long line sideways as symtab does).

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "pseudo_terminal.h"

namespace {

// A line editor on a pseudo-terminal of its own.
class Program {
public:
    Program(const std::vector<std::string>& command, const std::string& inputrc,
            const std::string& prompt)
        : terminal(command, {{"INPUTRC", inputrc}, {"PS1", prompt}, {"LC_ALL", "C.UTF-8"}}) {
        terminal.settle(1000, 40);
    }

    // Types keys, each once what the last wrote has settled; the bytes
    // written for them.
    std::size_t type(const std::vector<std::string>& keys) {
        std::size_t written = 0;
        for (const std::string& key : keys) {
            written += terminal.write(key);
            written += terminal.settle(300, 40);
        }
        return written;
    }

private:
    PseudoTerminal terminal;
};

std::vector<std::string> times(std::size_t count, const std::string& key) {
    return std::vector<std::string>(count, key);
}

std::vector<std::string> letters(std::size_t count) {
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < count; ++i) {
        keys.emplace_back(1, static_cast<char>('a' + i % 26));
    }
    return keys;
}

std::vector<std::string> operator+(std::vector<std::string> keys,
                                   const std::vector<std::string>& more) {
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
}

struct Row {
    const char* name;
    std::vector<std::string> before;  // typed first, not counted
    std::vector<std::string> keys;    // counted
    bool scrolling;                   // readline with horizontal-scroll-mode on
    // What readline is given first where it differs from symtab's, and its
    // prompt, where its line holds more than symtab's.
    std::vector<std::string> readlineBefore = {};
    std::string readlinePrompt = "key? ";
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: terminal_bytes SYMTAB INPUTRC_DIR\n");
        return 2;
    }
    const std::string directory = argv[2];
    const std::vector<std::string> symtab = {argv[1]};
    const std::vector<std::string> bash = {"/bin/bash", "--norc", "--noprofile", "-i"};
    const std::vector<std::string> history = {"aa 1\r", "bb 2\r", "cc 3\r"};
    // Tab completes a name that the table holds alone; readline, a file's
    // name in an argument's place, in a folder that holds that one file.
    const std::string name = "completed_name";
    char folder[] = "/tmp/terminal_bytes.XXXXXX";
    if (mkdtemp(folder) == nullptr || !std::ofstream(std::string(folder) + "/" + name)) {
        std::perror("terminal_bytes: a folder with one file");
        return 1;
    }
    // Three Tabs list two keys; readline, two files' names, in a folder
    // that holds them alone, behind a prompt as much shorter as its line
    // is longer ("ls ").
    const std::string listed[] = {"alpha", "alps"};
    char listedFolder[] = "/tmp/terminal_bytes.XXXXXX";
    if (mkdtemp(listedFolder) == nullptr ||
        !std::ofstream(std::string(listedFolder) + "/" + listed[0]) ||
        !std::ofstream(std::string(listedFolder) + "/" + listed[1])) {
        std::perror("terminal_bytes: a folder with two files");
        return 1;
    }
    const std::string line = "one two three four";
    const std::string altB =
        "\x1b"
        "b";
    const Row rows[] = {
        {"typing 70 letters at the end", {}, letters(70), false},
        {"Left, ten times", letters(20), times(10, "\x1b[D"), false},
        {"Right, ten times", letters(20) + times(10, "\x1b[D"), times(10, "\x1b[C"), false},
        {"Home, then five letters at the start", letters(20), times(1, "\x01") + letters(5), false},
        {"End, then Backspace ten times", letters(20) + times(5, "\x1b[D"),
         times(1, "\x05") + times(10, "\x7f"), false},
        {"Up through three lines of history", history, times(3, "\x1b[A"), false},
        {"Ctrl-R and a three-letter query", history + letters(0), {"\x12", "b", "b", " "}, false},
        {"typing 200 letters at the end, scrolled", {}, letters(200), true},
        {"Tab completing a unique name",
         {name + " 1\r", "comp"},
         {"\t"},
         false,
         {"cd " + std::string(folder) + "\r", "ls comp"}},
        {"Home, then five letters before \"start word here aaaaaaaaaa\"",
         {"start word here aaaaaaaaaa"},
         times(1, "\x01") + letters(5),
         false},
        {"Backspace five times in the middle of it",
         {"start word here aaaaaaaaaa", "\x01",
          "\x1b"
          "f",
          "\x1b"
          "f"},
         times(5, "\x7f"),
         false},
        {"Alt-U on the word before the cursor",
         {"hello world",
          "\x1b"
          "b"},
         {"\x1bu"},
         false},
        {"Alt-T at the end", {"one two three"}, {"\x1bt"}, false},
        {"Ctrl-Y, then Alt-Y, after two kills",
         {"aaa", "\x17", "bbb", "\x17"},
         {"\x19", "\x1by"},
         false},
        {"Alt-., twice", {"x 1\r", "y 22\r"}, {"\x1b.", "\x1b."}, false, {": x 1\r", ": y 22\r"}},
        {"Ctrl-] and a character", {"abcabc", "\x01"}, {"\x1d", "c"}, false},
        {"Ctrl-@, Ctrl-E, Ctrl-X Ctrl-X",
         {"abcdef", "\x01"},
         {std::string(1, '\0'), "\x05", "\x18\x18"},
         false},
        {"Alt-T in the middle", {line, altB, altB}, {"\x1bt"}, false},
        {"Tab three times, listing two keys",
         {"alpha 1\r", "alps 2\r", "a"},
         times(3, "\t"),
         false,
         {"cd " + std::string(listedFolder) + "\r", "ls a"},
         "? "},
        {"Ctrl-A and Ctrl-E", {line}, {"\x01", "\x05"}, false},
        {"Alt-B and Alt-F, twice each",
         {line},
         {altB, altB,
          "\x1b"
          "f",
          "\x1b"
          "f"},
         false},
        {"Delete five times in the middle", {line, altB, altB}, times(5, "\x1b[3~"), false},
        {"Ctrl-D in the middle", {line, altB, altB}, {"\x04"}, false},
        {"Ctrl-K in the middle", {line, altB, altB}, {"\x0b"}, false},
        {"Ctrl-U in the middle", {line, altB, altB}, {"\x15"}, false},
        {"Ctrl-W at the end", {line}, {"\x17"}, false},
        {"Alt-D in the middle",
         {line, altB, altB},
         {"\x1b"
          "d"},
         false},
        {"Alt-Backspace at the end", {line}, {"\x1b\x7f"}, false},
        {"Ctrl-T in the middle", {line, altB}, {"\x14"}, false},
        {"Alt-L and Alt-C in the middle",
         {"ONE TWO THREE", altB, altB},
         {"\x1bl",
          "\x1b"
          "c"},
         false},
        {"a letter, then Ctrl-_", {line, altB}, {"x", "\x1f"}, false},
        {"Up, then Down back to the line",
         history + std::vector<std::string>{"dd"},
         {"\x1b[A", "\x1b[B"},
         false},
        {"Alt-<, then Alt->", history + std::vector<std::string>{"dd"}, {"\x1b<", "\x1b>"}, false},
        {"Up, an edit, then Alt-R", history, {"\x1b[A", "x", "\x1br"}, false},
        {"Ctrl-R, a query, then Ctrl-G",
         history + std::vector<std::string>{"dd"},
         {"\x12", "b", "\x07"},
         false},
        {"Alt-3, then a letter",
         {line},
         {"\x1b"
          "3",
          "x"},
         false},
        {"Ctrl-V, then Ctrl-A", {line}, {"\x16", "\x01"}, false},
        // What shows beside the line: symtab's hints and suggestions, which
        // readline does not show, through the same keys.
        {"typing 20 letters at the end, a suggestion following",
         {"abcdefghijklmnopqrstuvwxyz 1\r"},
         letters(20),
         false},
        {"typing 20 letters at the end, no suggestion", {"zz 1\r"}, letters(20), false},
        {"typing a held key, its hint showing", {"alpha 1\r"}, {"a", "l", "p", "h", "a"}, false},
        {"typing a key not held, no hint", {"alpha 1\r"}, {"g", "a", "m", "m", "a"}, false},
        {"typing a value stored as another number", {"alpha 1\r", "beta "}, {"1", "2", "x"}, false},
        {"Right taking a suggestion", {"apple pie 1\r", "a"}, {"\x1b[C"}, false},
        {"a letter in the middle while a hint shows",
         {"alpha 1\r", "alpha", "\x1b[D", "\x1b[D"},
         {"x"},
         false},
    };
    std::printf("| keys, 80 columns | symtab, bytes a key | bash's readline, bytes a key |\n");
    std::printf("|---|---|---|\n");
    for (const Row& row : rows) {
        const std::string inputrc = directory + (row.scrolling ? "/inputrc-scrolling" : "/inputrc");
        double perKey[2] = {};
        int which = 0;
        for (const std::vector<std::string>* command : {&symtab, &bash}) {
            Program program(*command, inputrc, command == &bash ? row.readlinePrompt : "key? ");
            program.type(command == &bash && !row.readlineBefore.empty() ? row.readlineBefore
                                                                         : row.before);
            perKey[which++] =
                static_cast<double>(program.type(row.keys)) / static_cast<double>(row.keys.size());
        }
        std::printf("| %s | %.1f | %.1f |\n", row.name, perKey[0], perKey[1]);
    }
    unlink((std::string(folder) + "/" + name).c_str());
    rmdir(folder);
    for (const std::string& file : listed) {
        unlink((std::string(listedFolder) + "/" + file).c_str());
    }
    rmdir(listedFolder);
    return 0;
}
