#ifndef SYMTAB_TESTS_TERMINAL_SESSION_H
#define SYMTAB_TESTS_TERMINAL_SESSION_H

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "process.h"
#include "screen.h"

// How a session starts.
struct TerminalOptions {
    // The terminal's modes; the system's defaults when null.
    const termios* modes = nullptr;
    // Runs in the child just before the program starts, to redirect a
    // descriptor, set a signal disposition, a limit or the environment.
    std::function<void()> beforeExec;
    // What runs on the terminal: the symtab binary when empty.
    std::vector<std::string> command;
    // Run as a job control shell runs a command: in a process group of its
    // own, in the foreground, under a parent that stays. Only then does
    // Ctrl-Z stop it.
    bool asJob = false;
    unsigned short columns = 80;
    // Whether the terminal answers the program's questions (where the
    // cursor is) by itself, and each twice, as some do; otherwise the test
    // answers with type().
    bool answers = true;
    bool answersTwice = false;
};

// The real symtab binary on a pseudo-terminal of 24 rows, as a person at a
// terminal runs it: TERM is xterm, no locale is set. What it writes is shown
// on a terminal emulator's screen, which answers it as a terminal would.
class TerminalSession {
public:
    explicit TerminalSession(const TerminalOptions& options = {});
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Sends keys as if typed, reading what the terminal shows meanwhile, so
    // that a long paste never waits on a full screen; stops when the program
    // has ended.
    void type(std::string_view keys);

    // Waits until the program edits a line: it reads the terminal a key at
    // a time, as it does for the whole run, and the terminal's signal keys
    // are off, as they are only while a line is edited; for at most
    // `timeout`. Whether it did before it ended.
    bool waitForLineEditing(std::chrono::milliseconds timeout);

    // Waits until the terminal shows `text` after what the last wait found,
    // for at most `timeout`; whether it came.
    bool waitFor(std::string_view text, std::chrono::milliseconds timeout);

    // Every byte the program has written to the terminal.
    const std::string& written() const { return shown; }

    // What the terminal shows.
    const Screen& screen() const { return display; }

    // The row the cursor stands on, as a person reads it, and the column
    // the cursor stands in.
    struct Row {
        std::string text;
        std::size_t cursor = 0;
    };
    Row row() const;

    // Waits until the screen shows what `shown` accepts, for at most
    // `timeout`; whether it did.
    bool waitForScreen(const std::function<bool(const Screen&)>& shown,
                       std::chrono::milliseconds timeout);

    // Writes to the terminal as another program on it would, such as the
    // shell that reports a job stopped.
    void writeAsShell(std::string_view text);

    // The modes of the terminal just before the program started, and now.
    const termios& modesAtStart() const { return startModes; }
    termios modesNow() const;
    // Sets the terminal's modes, as a shell does for itself while a program
    // is stopped.
    void setModes(const termios& modes);

    // The program's process, and its process group, which the terminal
    // signals.
    pid_t program() const;

    // Changes the window's size, the screen's first; the terminal tells the
    // program.
    void resize(unsigned short columns);

    // Stops the terminal's output as a program on it may, with tcflow, and
    // starts it again.
    void stopOutput();
    void startOutput();

    // Closes the terminal's other side, as when the terminal goes away.
    void hangUp();

    // How many bytes typed are waiting to be read from the terminal, as a
    // shell that reads it next would find them, byte by byte: while the
    // program is stopped or has ended.
    std::size_t inputWaiting();

    // Collects what the terminal shows until the program ends; kills it
    // after the timeout.
    ExitStatus finish(std::chrono::milliseconds timeout);

private:
    // Reads what the terminal shows next; false when nothing came by the
    // deadline or the terminal has no more to show.
    bool pumpUntil(Clock::time_point deadline);
    // Whether the program has ended, which is collected then; all it wrote
    // is read by then.
    bool programEnded();
    // Sends the program what the terminal answers it.
    void answer();

    pid_t pid = -1;
    int master = -1;
    // The terminal's own side, held open so that what a program wrote just
    // before it ended is still read: once no process holds it, a read can
    // say the terminal is gone before it gives the last bytes.
    int slave = -1;
    std::optional<ExitStatus> ending;
    Screen display;
    termios startModes{};
    std::string shown;
    std::size_t seen = 0;
    bool ended = false;
    bool answersByItself = true;
    bool answersTwice = false;
};

// Whether two sets of terminal modes are the same in every flag and
// special character.
bool sameModes(const termios& a, const termios& b);

// Whether process pid is stopped.
bool isStopped(pid_t pid);

// Whether process pid waits in a write, as a write to a terminal whose
// output Ctrl-S stopped waits.
bool waitsInAWrite(pid_t pid);

// Whether process pid waits in poll, as the endings and stops wait for the
// terminal's answer (the editor waits for keys in ppoll).
bool waitsInAPoll(pid_t pid);

// The processes whose parent is pid.
std::vector<pid_t> childrenOf(pid_t pid);

#endif
