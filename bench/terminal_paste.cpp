// Pastes one key of SIZE bytes into PROGRAM running on a pseudo-terminal, as
// a person pastes at the prompt, enters it with a value, ends the input with
// Ctrl-D, and prints the program's peak resident memory in KiB.
//
//   terminal_paste PROGRAM SIZE

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "terminal_paste: %s: %s\n", what, std::strerror(errno));
    std::exit(1);
}

// Reads what the terminal shows, so that the program never waits on it.
bool drain(int master, int timeoutMs) {
    pollfd fd{master, POLLIN, 0};
    if (poll(&fd, 1, timeoutMs) <= 0) {
        return true;
    }
    char buffer[65536];
    return read(master, buffer, sizeof buffer) > 0 || errno == EAGAIN;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: terminal_paste PROGRAM SIZE\n");
        return 2;
    }
    const std::string key(std::strtoul(argv[2], nullptr, 10), 'K');
    int master = -1;
    winsize size{};
    size.ws_row = 24;
    size.ws_col = 80;
    const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid < 0) {
        fail("forkpty");
    }
    if (pid == 0) {
        setenv("TERM", "xterm", 1);
        execl(argv[1], argv[1], static_cast<char*>(nullptr));
        _exit(127);
    }
    // Writing while the program draws: neither may wait on the other.
    if (fcntl(master, F_SETFL, O_NONBLOCK) != 0) {
        fail("fcntl");
    }
    // Keys typed before the editor reads key by key would meet the
    // terminal's own line editing.
    termios modes{};
    while (tcgetattr(master, &modes) == 0 && (modes.c_lflag & ICANON) != 0) {
        drain(master, 1);
    }
    const std::string keys = key.empty() ? "\x04" : key + " 1\r\x04";
    for (std::size_t sent = 0; sent < keys.size();) {
        pollfd fds[2] = {{master, POLLOUT, 0}, {master, POLLIN, 0}};
        poll(fds, 2, 100);
        if ((fds[1].revents & POLLIN) != 0) {
            drain(master, 0);
        }
        if ((fds[0].revents & POLLOUT) != 0) {
            const ssize_t n = write(master, keys.data() + sent, keys.size() - sent);
            if (n < 0 && errno != EAGAIN && errno != EINTR) {
                fail("write");
            }
            sent += n > 0 ? static_cast<std::size_t>(n) : 0;
        }
    }
    while (drain(master, 100)) {
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) {
        fail("wait4");
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "terminal_paste: the program did not end with status 0\n");
        return 1;
    }
    std::printf("%ld\n", usage.ru_maxrss);
    return 0;
}
