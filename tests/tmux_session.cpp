/*
 * Drives a terminal program inside a private, detached tmux server, so that a test can send it
 * input and look at the screen it draws. The constructor starts the server on a socket in a fresh
 * directory, and the destructor kills it and removes both. Every action and query in between runs
 * one short-lived tmux client through tmux(), which returns what the client printed or throws if
 * it exits non-zero. Since programs redraw in their own time, waitFor() polls the screen until a
 * condition holds.
 */
#include "tmux_session.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "process.h"

namespace {

constexpr std::chrono::seconds kCommandPatience(10);

}  // namespace

TmuxSession::TmuxSession(unsigned columns, unsigned rows, const std::vector<std::string>& command) {
    // Under the build tree, where what a killed test left is ended after the
    // suite; a socket's path must stay short.
    ::mkdir(SYMTAB_TMUX_SOCKETS, 0700);
    // mkdtemp replaces the six X's in place, so the string must be writable and holds the real
    // path afterwards.
    std::string name = SYMTAB_TMUX_SOCKETS "/XXXXXX";
    check(::mkdtemp(name.data()) != nullptr, "mkdtemp");
    directory = name;
    socket = directory + "/socket";
    std::vector<std::string> start = {"new-session",           "-d", "-x",
                                      std::to_string(columns), "-y", std::to_string(rows)};
    start.insert(start.end(), command.begin(), command.end());
    tmux(start);
    // Kept after the program ends, to read its last screen and its status.
    tmux({"set-option", "-g", "remain-on-exit", "on"});
}

// The order matters: rmdir removes only an empty directory, so the socket has to be unlinked
// first.
TmuxSession::~TmuxSession() {
    try {
        tmux({"kill-server"});
    } catch (const std::exception&) {
        // The server may have gone already.
    }
    ::unlink(socket.c_str());
    ::rmdir(directory.c_str());
}

std::string TmuxSession::tmux(std::vector<std::string> args) const {
    // The private socket and empty configuration keep the user's own tmux server and settings out
    // of the test.
    args.insert(args.begin(), {"/usr/bin/tmux", "-S", socket, "-f", "/dev/null"});
    int out[2] = {-1, -1};
    check(::pipe2(out, O_CLOEXEC) == 0, "pipe2");
    pid_t pid = ::fork();
    check(pid >= 0, "fork");
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::setenv("TERM", "xterm", 1);
        ::setpgid(0, 0);
        // The copy dup2 made on stdout survives exec, while both original pipe ends close because
        // of O_CLOEXEC.
        execute(args);
    }
    ::close(out[1]);
    std::string printed;
    const ExitStatus ending = waitForExit(pid, Clock::now() + kCommandPatience, [&] {
        char buffer[4096];
        for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) {
            printed.append(buffer, static_cast<std::size_t>(n));
        }
    });
    // Picks up output still in the pipe once the wait is over.
    char buffer[4096];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) {
        printed.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    if (ending.exitCode != 0) {
        // Five arguments were put in front, so index 5 is the subcommand, such as "send-keys".
        throw std::runtime_error("tmux " + args[5] + " failed");
    }
    return printed;
}

// With -l the text is literal: "Enter" arrives as five letters, whereas press() sends the key.
void TmuxSession::type(const std::string& text) { tmux({"send-keys", "-l", text}); }

void TmuxSession::paste(const std::string& text) {
    // The "--" lets the text begin with a dash without being read as an option.
    tmux({"set-buffer", "--", text});
    // -p adds bracketed-paste markers if the program has asked for them; -d deletes the buffer
    // afterwards.
    tmux({"paste-buffer", "-p", "-d"});
}

void TmuxSession::press(const std::vector<std::string>& keys) {
    std::vector<std::string> args = {"send-keys"};
    args.insert(args.end(), keys.begin(), keys.end());
    tmux(args);
}

void TmuxSession::resize(unsigned columns, unsigned rows) {
    tmux({"resize-window", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

std::vector<std::string> TmuxSession::rows() const { return captured({"capture-pane", "-p"}); }

std::vector<std::string> TmuxSession::rowsWithHistory() const {
    // "-S -" starts the capture at the oldest line of the scrollback.
    return captured({"capture-pane", "-p", "-S", "-"});
}

std::vector<std::string> TmuxSession::captured(std::vector<std::string> args) const {
    std::istringstream printed(tmux(std::move(args)));
    std::vector<std::string> lines;
    for (std::string line; std::getline(printed, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The screen is checked before the clock, so even a zero timeout gets one look.
bool TmuxSession::waitFor(const std::function<bool(const std::vector<std::string>&)>& shown,
                          std::chrono::milliseconds timeout) const {
    const auto deadline = Clock::now() + timeout;
    while (!shown(rows())) {
        if (Clock::now() >= deadline) {
            return false;
        }
        ::usleep(10000);
    }
    return true;
}

TmuxSession::Cursor TmuxSession::cursor() const {
    const std::string place = tmux({"display-message", "-p", "#{cursor_x} #{cursor_y}"});
    Cursor at{0, 0};
    std::istringstream(place) >> at.column >> at.row;
    return at;
}

// Returns -1 while the program runs. A reply of "1 3" means it has ended with status 3, read from
// just past the "1 ".
int TmuxSession::exitStatus() const {
    const std::string dead = tmux({"display-message", "-p", "#{pane_dead} #{pane_dead_status}"});
    if (dead.rfind("1 ", 0) != 0) {
        return -1;
    }
    return std::atoi(dead.c_str() + 2);
}
