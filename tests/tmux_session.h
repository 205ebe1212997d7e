#ifndef SYMTAB_TESTS_TMUX_SESSION_H
#define SYMTAB_TESTS_TMUX_SESSION_H

#include <chrono>
#include <functional>
#include <string>
#include <vector>

// The real symtab binary in a window of tmux, a terminal that reflows long
// rows when it narrows, as most terminals a person uses do. Each session has
// a tmux server of its own, on its own socket and without any settings file,
// which ends with it. Keys go in through send-keys and the screen comes back
// through capture-pane.
class TmuxSession {
public:
    // The window runs `command`: by default symtab itself.
    TmuxSession(unsigned columns, unsigned rows,
                const std::vector<std::string>& command = {SYMTAB_BINARY});
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // Types text as it is, each byte a key.
    void type(const std::string& text);
    // Pastes text as tmux's paste-buffer -p does: bracketed where the
    // program asked for it, each newline sent as a carriage return.
    void paste(const std::string& text);
    // Presses keys by tmux's names for them: Enter, C-d, Left.
    void press(const std::vector<std::string>& keys);
    void resize(unsigned columns, unsigned rows);

    // The window's rows, without their trailing blanks.
    std::vector<std::string> rows() const;
    // The rows scrolled off the top, oldest first, then the window's.
    std::vector<std::string> rowsWithHistory() const;
    // Waits until the rows are as `shown` accepts, for at most `timeout`.
    bool waitFor(const std::function<bool(const std::vector<std::string>&)>& shown,
                 std::chrono::milliseconds timeout) const;

    // The cursor's column and row, from 0.
    struct Cursor {
        unsigned column;
        unsigned row;
    };
    Cursor cursor() const;

    // How the program ended: its exit status, or -1 while it runs.
    int exitStatus() const;

private:
    // Runs tmux on this session's socket with args; what it printed.
    std::string tmux(std::vector<std::string> args) const;
    // The rows a capture-pane with args prints.
    std::vector<std::string> captured(std::vector<std::string> args) const;

    std::string directory;
    std::string socket;
};

#endif
