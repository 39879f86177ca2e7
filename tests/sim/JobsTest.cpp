/*
 * Runs numbered tasks in forked worker processes and checks what comes back to the parent: outputs
 * by index, deaths by signal, and tasks cut short. RunTasks is given a fixed number of tasks,
 * while RunUntil keeps starting new ones until a deadline passes or its callback returns false.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "sim/Jobs.h"

namespace {

TEST(JobsTest, EveryTaskDeliversInIndexOrderWhateverTheProcessCount) {
    for (int jobs : {1, 2, 3, 8}) {
        // Task 0 returns an empty string, which must still count as delivered. The lengths then
        // grow to 9000 characters for task 9, so a mixed-up or truncated output shows.
        const auto r = sim::RunTasks(
            10, jobs, [](int i) { return std::string(i * 1000, 'a' + i); },
            /*forkAlways=*/true);
        ASSERT_TRUE(r.ok()) << r.error;
        ASSERT_EQ(r.outputs.size(), 10u);
        for (int i = 0; i < 10; ++i) EXPECT_EQ(r.outputs[i], std::string(i * 1000, 'a' + i));
    }
}

TEST(JobsTest, ChildrenWorkOnACopyOfTheParent) {
    int counter = 5;
    // With two workers, child 1 runs tasks 1 and 3: its copy goes 5 + 1 = 6, then 6 + 3 = 9. Child
    // 0 gets 5 + 0 = 5, then 5 + 2 = 7.
    const auto r = sim::RunTasks(4, 2, [&](int i) {
        counter += i;  // only the child's copy changes
        return std::to_string(counter);
    });
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(counter, 5);
    EXPECT_EQ(r.outputs[0], "5");  // child 0 runs tasks 0 and 2 in order
    EXPECT_EQ(r.outputs[2], "7");
    EXPECT_EQ(r.outputs[1], "6");
    EXPECT_EQ(r.outputs[3], "9");
}

TEST(JobsTest, LargeOutputsDoNotStallOtherWorkers) {
    // Each output is far larger than a Linux pipe holds by default, so a worker writing to one
    // would block until the parent reads.
    const auto r =
        sim::RunTasks(6, 3, [](int i) { return std::string(300000, static_cast<char>('0' + i)); });
    ASSERT_TRUE(r.ok()) << r.error;
    for (int i = 0; i < 6; ++i) EXPECT_EQ(r.outputs[i].size(), 300000u);
}

TEST(JobsTest, AWorkerThatDiesIsReported) {
    const auto r = sim::RunTasks(4, 2, [](int i) {
        // Tasks 1 and 3 share a worker, so task 1 is already delivered when its process dies.
        if (i == 3) ::raise(SIGKILL);
        return std::string("ok");
    });
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find("signal"), std::string::npos) << r.error;
    EXPECT_EQ(r.outputs[0], "ok");
    EXPECT_EQ(r.outputs[2], "ok");
    EXPECT_EQ(r.delivered, (std::vector<bool>{true, true, true, false}));
}

TEST(JobsTest, OneJobRunsInThisProcess) {
    int calls = 0;
    // Without forkAlways a single job does not fork, so the captured counter itself changes.
    const auto r = sim::RunTasks(3, 1, [&](int) { return std::to_string(++calls); });
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(r.outputs[2], "3");
}

}  // namespace

namespace {

TEST(JobsTest, RunUntilKeepsStartingTasksAndStopsThemAtTheDeadline) {
    using Clock = std::chrono::steady_clock;
    std::vector<sim::TaskOutcome> seen;
    const auto start = Clock::now();
    sim::RunUntil(
        // Long enough that a loaded machine (or the sanitizers) still forks task 6
        // before the deadline; task 5 holds its process until then.
        start + std::chrono::seconds(2), 3,
        [](int i) {
            // Only a signal can end this wait, so the task is sure to be running at the deadline;
            // the other two processes carry on meanwhile.
            if (i == 5) ::pause();  // never ends by itself
            if (i == 6) ::raise(SIGKILL);
            return std::to_string(i * i);
        },
        [&](const sim::TaskOutcome& o) {
            seen.push_back(o);
            return true;
        });
    // The slack over the two-second deadline allows for a slow machine, yet still shows that the
    // paused task was not waited for.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(8));
    bool sawCut = false, sawDead = false;
    for (const auto& o : seen) {
        if (o.index == 5) {
            EXPECT_TRUE(o.cutShort);
            sawCut = true;
        } else if (o.index == 6) {
            EXPECT_FALSE(o.delivered);
            EXPECT_NE(o.error.find("signal 9"), std::string::npos) << o.error;
            sawDead = true;
        } else if (o.delivered) {
            // Tasks still running at the deadline have no output to compare, so only delivered
            // ones are checked, such as 49 for task 7.
            EXPECT_EQ(o.output, std::to_string(o.index * o.index));
        }
    }
    EXPECT_TRUE(sawCut);
    EXPECT_TRUE(sawDead);
}

TEST(JobsTest, RunUntilStopsWhenTold) {
    int delivered = 0;
    const auto start = std::chrono::steady_clock::now();
    sim::RunUntil(
        start + std::chrono::seconds(30), 2, [](int i) { return std::to_string(i); },
        [&](const sim::TaskOutcome& o) {
            // After the stop only tasks still running are heard of, cut short.
            EXPECT_TRUE(delivered < 3 || o.cutShort);
            if (o.delivered) ++delivered;
            // The third delivery returns false and stops the run; finishing well before the
            // 30-second deadline shows that the callback ended it.
            return delivered < 3;
        });
    EXPECT_EQ(delivered, 3);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

}  // namespace
