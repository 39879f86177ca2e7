/*
 * Runs tasks in forked children and brings their string results back over pipes. RunTasks deals a
 * known count out to a fixed set of children, each sending framed records down its one pipe;
 * RunUntil gives each task a child of its own, whose whole stream is the result. The parent polls
 * the read ends and normally drains a pipe to end of file before it waits for the child's exit
 * status, as a child blocked on a full pipe could not exit.
 */
#include "sim/Jobs.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>

namespace sim {

namespace {

// A pipe may take fewer bytes than asked, so the rest goes out in further rounds, and a write
// interrupted by a signal is repeated. False means the stream was left short.
bool WriteAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// A child's stream: records of [index u32][size u32][bytes].
struct Channel {
    pid_t pid = -1;
    int fd = -1;
    std::string buffer;
};

// A read may end in the middle of a record, so bytes stay buffered until the record is whole. A
// 3-byte output makes a record of 11 bytes: with 10 buffered nothing is taken, with 11 the output
// is stored and those 11 bytes go. The header is in the machine's own byte order, which both sides
// of a fork share.
void TakeRecords(Channel& c, std::vector<std::string>& outputs, std::vector<bool>& done) {
    for (;;) {
        if (c.buffer.size() < 8) return;
        uint32_t index = 0, size = 0;
        std::memcpy(&index, c.buffer.data(), 4);
        std::memcpy(&size, c.buffer.data() + 4, 4);
        if (c.buffer.size() < 8 + static_cast<size_t>(size)) return;
        // An index outside the outputs is dropped, but its bytes are still erased below so that
        // the next header lines up.
        if (index < outputs.size()) {
            outputs[index] = c.buffer.substr(8, size);
            done[index] = true;
        }
        c.buffer.erase(0, 8 + static_cast<size_t>(size));
    }
}

}  // namespace

JobsResult RunTasks(int count, int jobs, const std::function<std::string(int)>& task,
                    bool forkAlways) {
    JobsResult result;
    result.outputs.resize(count > 0 ? count : 0);
    result.delivered.assign(count > 0 ? count : 0, false);
    if (count <= 0) return result;
    if (jobs < 1) jobs = 1;
    if (jobs > count) jobs = count;
    // The cap above comes first: with a count of 1 and 8 jobs asked for, jobs is 1 here and the
    // task runs in this process unless forkAlways is set.
    if (jobs == 1 && !forkAlways) {
        for (int i = 0; i < count; ++i) {
            result.outputs[i] = task(i);
            result.delivered[i] = true;
        }
        return result;
    }

    // Whatever the parent has buffered must not be written again by every child.
    std::fflush(stdout);
    std::fflush(stderr);
    std::vector<Channel> channels;
    for (int j = 0; j < jobs; ++j) {
        int fds[2];
        if (::pipe(fds) != 0) {
            // Children forked before this still run and are read below; the error set here is the
            // one returned.
            result.error = std::string("cannot make a pipe: ") + std::strerror(errno);
            break;
        }
        const pid_t pid = ::fork();
        if (pid < 0) {
            ::close(fds[0]);
            ::close(fds[1]);
            result.error = std::string("cannot start a process: ") + std::strerror(errno);
            break;
        }
        if (pid == 0) {
            ::close(fds[0]);
            // The child inherits the read ends of the pipes made before its own. Left open, they
            // would keep a reader on those pipes even after the parent has closed its end.
            for (auto& other : channels) ::close(other.fd);
            bool ok = true;
            // With 7 tasks and 3 jobs, child 0 runs tasks 0, 3 and 6 and child 1 runs 1 and 4. A
            // failed write ends the child's share.
            for (int i = j; i < count && ok; i += jobs) {
                const std::string out = task(i);
                const uint32_t header[2] = {static_cast<uint32_t>(i),
                                            static_cast<uint32_t>(out.size())};
                ok = WriteAll(fds[1], header, sizeof header) &&
                     WriteAll(fds[1], out.data(), out.size());
            }
            // _exit skips the stdio flush along with the exit handlers copied from the parent, so
            // what the tasks printed is flushed by hand.
            std::fflush(stdout);
            std::fflush(stderr);
            ::_exit(ok ? 0 : 1);
        }
        ::close(fds[1]);
        // The parent's copy of the write end is closed by now; with it open, read would never
        // return 0 and the poll loop would not end.
        channels.push_back({pid, fds[0], {}});
    }

    std::vector<bool>& done = result.delivered;
    std::vector<pollfd> polls;
    for (;;) {
        polls.clear();
        for (auto& c : channels)
            if (c.fd >= 0) polls.push_back({c.fd, POLLIN, 0});
        if (polls.empty()) break;
        if (::poll(polls.data(), polls.size(), -1) < 0) {
            if (errno == EINTR) continue;
            result.error = std::string("poll failed: ") + std::strerror(errno);
            break;
        }
        for (auto& c : channels) {
            if (c.fd < 0) continue;
            pollfd* p = nullptr;
            for (auto& q : polls)
                if (q.fd == c.fd) p = &q;
            // A child that has closed its end may show as POLLHUP without POLLIN, so a hang-up
            // must lead to a read too; that read returns 0 and closes the channel.
            if (!p || !(p->revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buf[65536];
            // One read for a ready channel in each round: the descriptors block, so a second read
            // with nothing left would hold up the other children.
            const ssize_t n = ::read(c.fd, buf, sizeof buf);
            if (n > 0) {
                c.buffer.append(buf, static_cast<size_t>(n));
                TakeRecords(c, result.outputs, done);
            } else if (n == 0 || errno != EINTR) {
                ::close(c.fd);
                c.fd = -1;
            }
        }
    }
    for (auto& c : channels) {
        if (c.fd >= 0) ::close(c.fd);
        int status = 0;
        // Without the retry an interrupted wait would leave status at 0, which reads as a normal
        // exit.
        while (::waitpid(c.pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (result.error.empty() && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
            result.error = WIFSIGNALED(status) ? "a worker process died of signal " +
                                                     std::to_string(WTERMSIG(status))
                                               : "a worker process failed";
        }
    }
    if (result.error.empty())
        for (int i = 0; i < count; ++i)
            if (!done[i]) {
                result.error = "task " + std::to_string(i) + " delivered no result";
                break;
            }
    return result;
}

namespace {

struct Running {
    pid_t pid = -1;
    int fd = -1;
    std::string buffer;
};

std::string ExitText(int status) {
    if (WIFSIGNALED(status))
        return "the game's process died of signal " + std::to_string(WTERMSIG(status));
    if (WIFEXITED(status))
        return "the game's process exited with status " + std::to_string(WEXITSTATUS(status));
    return "the game's process ended oddly";
}

}  // namespace

// Each pass fills the free places, ends what still runs if the deadline or a stop has come, and
// otherwise polls and collects the children that reached end of file. onDone runs in the parent
// between polls, so a slow one delays both the reading and the deadline check.
void RunUntil(std::chrono::steady_clock::time_point deadline, int jobs,
              const std::function<std::string(int)>& task,
              const std::function<bool(const TaskOutcome&)>& onDone) {
    using Clock = std::chrono::steady_clock;
    if (jobs < 1) jobs = 1;
    std::map<int, Running> running;  // by task index
    int next = 0;
    bool stop = false;
    // Ends one child and reports it; taking it out of the map is left to the caller. The kill
    // comes before the wait, which would otherwise last as long as the task.
    auto finish = [&](int index, Running& r, bool cutShort) {
        if (cutShort) ::kill(r.pid, SIGKILL);
        if (r.fd >= 0) ::close(r.fd);
        int status = 0;
        while (::waitpid(r.pid, &status, 0) < 0 && errno == EINTR) {
        }
        TaskOutcome o;
        o.index = index;
        o.cutShort = cutShort;
        // A delivered output is the whole buffer of a child that exited normally.
        o.delivered = !cutShort && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (o.delivered)
            o.output = std::move(r.buffer);
        else if (!cutShort)
            o.error = ExitText(status);
        if (!onDone(o)) stop = true;
    };
    for (;;) {
        while (!stop && static_cast<int>(running.size()) < jobs && Clock::now() < deadline) {
            int fds[2];
            if (::pipe(fds) != 0) {
                // Handled like a false from onDone: the children already running are cut short
                // below.
                stop = true;
                break;
            }
            std::fflush(stdout);
            std::fflush(stderr);
            const pid_t pid = ::fork();
            if (pid < 0) {
                ::close(fds[0]);
                ::close(fds[1]);
                stop = true;
                break;
            }
            if (pid == 0) {
                ::close(fds[0]);
                for (auto& [i, other] : running) ::close(other.fd);
                const std::string out = task(next);
                const bool ok = WriteAll(fds[1], out.data(), out.size());
                std::fflush(stdout);
                std::fflush(stderr);
                ::_exit(ok ? 0 : 1);
            }
            ::close(fds[1]);
            running[next] = {pid, fds[0], {}};
            ++next;
        }
        if (running.empty()) return;
        if (stop || Clock::now() >= deadline) {
            for (auto& [i, r] : running) finish(i, r, true);
            running.clear();
            return;
        }
        std::vector<pollfd> polls;
        for (auto& [i, r] : running) polls.push_back({r.fd, POLLIN, 0});
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // Rounding down to whole milliseconds can give 0 just before the deadline, and the lower
        // bound of 1 keeps that from becoming a busy loop. With 5 s left the wait is 1000 ms, with
        // 400 ms left it is 400.
        const int timeout =
            static_cast<int>(std::max<long long>(1, std::min<long long>(left, 1000)));
        if (::poll(polls.data(), polls.size(), timeout) < 0 && errno != EINTR) return;
        // Gathered first, as erasing from the map inside the loop over it would invalidate the
        // iterator in use.
        std::vector<int> ended;
        for (const pollfd& p : polls) {
            if (!(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
            for (auto& [i, r] : running) {
                if (r.fd != p.fd) continue;
                char buf[65536];
                const ssize_t n = ::read(r.fd, buf, sizeof buf);
                if (n > 0)
                    r.buffer.append(buf, static_cast<size_t>(n));
                else if (n == 0 || errno != EINTR)
                    ended.push_back(i);
            }
        }
        for (int i : ended) {
            Running r = std::move(running[i]);
            running.erase(i);
            finish(i, r, false);
            // Ended children not yet taken out of the map meet the stop branch in the next pass
            // and are reported as cut short.
            if (stop) break;
        }
    }
}

}  // namespace sim
