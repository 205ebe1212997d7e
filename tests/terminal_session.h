#ifndef SYMTAB_TESTS_TERMINAL_SESSION_H
#define SYMTAB_TESTS_TERMINAL_SESSION_H

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

// The real symtab binary on a pseudo-terminal of 80 by 24, as a person at a
// terminal runs it: TERM is xterm, and no editor settings file is read.
class TerminalSession {
public:
    // Starts the program on a terminal with `modes` (the system's defaults
    // when null). beforeExec, when given, runs in the child just before the
    // program starts, to redirect a descriptor or set a signal disposition.
    explicit TerminalSession(const termios* modes = nullptr,
                             const std::function<void()>& beforeExec = {});
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Sends keys as if typed.
    void type(std::string_view keys);

    // Waits until the program reads the terminal a key at a time, as the line
    // editor does while a line is edited, for at most `timeout`; whether it
    // did. Keys typed before then meet the terminal's own line editing.
    bool waitForKeyByKey(std::chrono::milliseconds timeout);

    // Waits until the terminal shows `text` after what the last wait found,
    // for at most `timeout`; whether it came.
    bool waitFor(std::string_view text, std::chrono::milliseconds timeout);

    // Everything the terminal has shown, and what it showed since the last
    // wait found its text.
    const std::string& screen() const { return shown; }
    std::string sinceLastWait() const { return shown.substr(seen); }

    // The modes of the terminal just before the program started, and now.
    const termios& modesAtStart() const { return startModes; }
    termios modesNow() const;

    // Closes the terminal's other side, as when the terminal goes away.
    void hangUp();

    struct Ending {
        int exitCode = -1;  // -1 unless it exited by itself
        int signal = 0;     // the signal that ended it, if one did
        bool timedOut = false;
    };
    // Collects what the terminal shows until the program ends; kills it
    // after the timeout.
    Ending finish(std::chrono::milliseconds timeout);

private:
    using Clock = std::chrono::steady_clock;
    // Reads what the terminal shows next; false when nothing came by the
    // deadline or the terminal has no more to show.
    bool pumpUntil(Clock::time_point deadline);

    pid_t pid = -1;
    int master = -1;
    termios startModes{};
    std::string shown;
    std::size_t seen = 0;
    bool ended = false;
};

// Whether two sets of terminal modes are the same in every flag and
// special character.
bool sameModes(const termios& a, const termios& b);

#endif
