#pragma once
// Helpers for the tests that kill a writing child process with SIGKILL and check what
// it left on disk: the child writes one byte on a pipe after each finished write.
#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace kill_test {

// Reads the child's bytes until `wanted` have come, the pipe closes or 20 s pass
// without one; returns how many came.
inline int ReadSignals(int fd, int wanted) {
    int count = 0;
    while (count < wanted) {
        pollfd readable{fd, POLLIN, 0};
        if (poll(&readable, 1, 20000) <= 0) break;
        char buffer[256];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        count += static_cast<int>(n);
    }
    return count;
}

// Busy-waits (no sleep) until `path` exists, the sign that the next write is under way.
inline void SpinUntilExists(const std::string& path) {
    for (int spin = 0; spin < 5000000 && !std::filesystem::exists(path); ++spin) {
    }
}

// Kills the child at once and reaps it; returns its wait status.
inline int KillAndReap(pid_t child) {
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

// What one round of KillDuringWrites saw.
struct Round {
    bool started = false;  // the pipe and the child could be made
    int signals = 0;       // finished writes the child told of before it was killed
    int status = 0;        // its wait status
};

// One round: forks a child that runs `writer(fd)` (it never returns and writes a byte
// on fd after each finished write), waits for `writesBeforeKill` of them, then, when
// `awaitPath` is not empty, until that file exists (the next write is under way), and
// kills and reaps the child.
template <class Writer>
Round KillDuringWrites(int writesBeforeKill, const std::string& awaitPath, Writer writer) {
    Round round;
    int fds[2];
    if (pipe(fds) != 0) return round;
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return round;
    }
    if (child == 0) {
        close(fds[0]);
        writer(fds[1]);
        _exit(0);
    }
    close(fds[1]);
    round.started = true;
    round.signals = ReadSignals(fds[0], writesBeforeKill);
    if (!awaitPath.empty()) SpinUntilExists(awaitPath);
    round.status = KillAndReap(child);
    close(fds[0]);
    return round;
}

}  // namespace kill_test
