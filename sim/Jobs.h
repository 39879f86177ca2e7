#pragma once
// Parallel runs in child processes. The game keeps one world per process (its
// singletons are statics), so the simulator never runs two games in one process at a
// time: it forks. A child starts as a copy of the parent at the moment of the fork,
// which also lets a bot try a move on a copy of the running game.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace sim {

struct JobsResult {
    std::vector<std::string> outputs;  // by task index
    std::vector<bool> delivered;       // by task index: whether its output arrived
    std::string error;                 // "" when every task delivered its output
    bool ok() const { return error.empty(); }
};

// Runs task(i) for every i in [0, count) spread over `jobs` child processes (task i goes
// to child i % jobs, each child runs its tasks in order) and returns each task's output.
// With `jobs` = 1 and `forkAlways` false the tasks run in this process.
JobsResult RunTasks(int count, int jobs, const std::function<std::string(int)>& task,
                    bool forkAlways = false);

struct TaskOutcome {
    int index = 0;
    bool delivered = false;  // the task returned and its output arrived
    bool cutShort = false;   // stopped at the deadline
    std::string output;
    std::string error;  // why a task that was not cut short delivered nothing
};

// Runs task(0), task(1), ... one per child process, up to `jobs` at a time, starting no
// task after `deadline` and stopping those still running then. `onDone` hears of every
// task as it ends; returning false stops the rest.
void RunUntil(std::chrono::steady_clock::time_point deadline, int jobs,
              const std::function<std::string(int)>& task,
              const std::function<bool(const TaskOutcome&)>& onDone);

}  // namespace sim
