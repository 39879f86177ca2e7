/*
 * Starts coroutines on components and steps the game frame by frame to pin down when each wait
 * ends. A routine runs up to its first wait inside StartRoutine, then resumes from the frame step
 * once its wait is over. Stopping, removing or deactivating the owner ends it. The last part runs
 * WaitFor against a table of condition patterns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Runtime.h"
#include "tests/support/Frame.h"

using namespace engine;

namespace {

using game_test::kFrame;

// A component whose routines write what happened, frame by frame.
class Recorder : public Component {
  public:
    std::vector<std::string> log;
    Routine Steps() {
        log.push_back("start@" + std::to_string(Time::frameCount()));
        co_await NextFrame();
        log.push_back("next@" + std::to_string(Time::frameCount()));
        co_await Seconds(0.5f);
        log.push_back("half@" + std::to_string(Time::frameCount()));
    }
    // The counter is held by reference across the wait, so the caller's variable must live as long
    // as the routine can resume.
    Routine Child(int& counter) {
        ++counter;
        co_await NextFrame();
        ++counter;
    }
    Routine Parent(int& counter, bool& after) {
        co_await Child(counter);
        after = true;
    }
    // Counts before waiting, so the start itself gives the first tick and every frame after it one
    // more.
    Routine Forever(int& ticks) {
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    }
};

struct RoutineFixture : ::testing::Test {
    // These members initialise in order of declaration, and each one needs the one above it.
    Runtime runtime;
    GameObject* object = runtime.CreateObject("Owner");
    Recorder* rec = object->AddComponent<Recorder>();
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Step(kFrame);
    }
};

TEST_F(RoutineFixture, RunsAtOnceThenOncePerFrame) {
    runtime.Step(kFrame);  // frame 1
    rec->StartRoutine(rec->Steps());
    EXPECT_EQ(rec->log, (std::vector<std::string>{"start@1"}));
    Frames(1);
    EXPECT_EQ(rec->log.back(), "next@2");
    // 0.5 s of game time from frame 2 is reached at frame 32.
    Frames(29);
    // Frame 31 is reached, one short of the end of the wait, so only the first two entries exist.
    EXPECT_EQ(rec->log.size(), 2u);
    Frames(1);
    EXPECT_EQ(rec->log.back(), "half@32");
}

TEST_F(RoutineFixture, SecondsStandStillAtTimeScaleZeroButRealSecondsRun) {
    bool game = false, real = false;
    struct Waiter : Component {
        Routine Game(bool& f) {
            co_await Seconds(0.1f);
            f = true;
        }
        Routine Real(bool& f) {
            co_await RealSeconds(0.1f);
            f = true;
        }
    };
    auto* w = object->AddComponent<Waiter>();
    runtime.SetTimeScale(0);
    w->StartRoutine(w->Game(game));
    w->StartRoutine(w->Real(real));
    // Ten frames are about 0.17 s of real time, enough for the 0.1 s wait, while game time has not
    // moved.
    Frames(10);
    EXPECT_FALSE(game);
    EXPECT_TRUE(real);
    runtime.SetTimeScale(1);
    Frames(10);
    EXPECT_TRUE(game);
}

TEST_F(RoutineFixture, AwaitingARoutineRunsItInsideAndContinuesAfterIt) {
    int counter = 0;
    bool after = false;
    rec->StartRoutine(rec->Parent(counter, after));
    // The child already ran to its own first wait, inside the parent's start.
    EXPECT_EQ(counter, 1);
    EXPECT_FALSE(after);
    Frames(1);
    EXPECT_EQ(counter, 2);
    EXPECT_TRUE(after);  // same frame as the child's end
    EXPECT_EQ(runtime.runningRoutineCount(), 0);
}

TEST_F(RoutineFixture, StopAllRoutinesAndOwnerRemovalEndThem) {
    int ticks = 0;
    rec->StartRoutine(rec->Forever(ticks));
    Frames(3);
    EXPECT_EQ(ticks, 4);
    rec->StopAllRoutines();
    Frames(3);
    EXPECT_EQ(ticks, 4);

    RoutineRef ref = rec->StartRoutine(rec->Forever(ticks));
    EXPECT_TRUE(ref.IsRunning());
    // Removal waits for the end of the frame, so the tick from the start (5) is followed by one
    // more (6).
    object->Destroy();
    Frames(1);  // still alive during this frame's routine step
    EXPECT_EQ(ticks, 6);
    EXPECT_FALSE(ref.IsRunning());
    Frames(2);
    EXPECT_EQ(ticks, 6);
}

TEST_F(RoutineFixture, DeactivationEndsRoutinesAndRefusesNewOnes) {
    int ticks = 0;
    rec->StartRoutine(rec->Forever(ticks));
    object->SetActive(false);
    Frames(2);
    EXPECT_EQ(ticks, 1);
    // The refused routine never reaches its body, or the first tick would have raised the count.
    EXPECT_FALSE(rec->StartRoutine(rec->Forever(ticks)).IsRunning());
    EXPECT_EQ(ticks, 1);
}

// WaitFor: the counter adds frame time while the condition holds, resets when it
// does not, and the routine ends once the counter is above the delay.
struct WaitForCase {
    const char* name;
    float delay;
    std::vector<int> pattern;  // condition per frame, repeated
    int framesToRun;
    bool expectEnded;
};

class WaitForTest : public ::testing::TestWithParam<WaitForCase> {};

TEST_P(WaitForTest, CounterRules) {
    const WaitForCase& c = GetParam();
    Runtime runtime;
    auto* rec = runtime.CreateObject("o")->AddComponent<Recorder>();
    int frame = 0;
    bool ended = false;
    struct Host : Component {
        // The condition is taken by value because the lambda passed in is a temporary that is gone
        // while the routine still waits.
        Routine Run(std::function<bool()> cond, float delay, bool& ended) {
            co_await WaitFor(std::move(cond), delay);
            ended = true;
        }
    };
    auto* host = rec->gameObject().AddComponent<Host>();
    host->StartRoutine(
        host->Run([&] { return c.pattern[frame % c.pattern.size()] != 0; }, c.delay, ended));
    for (int i = 0; i < c.framesToRun; ++i) {
        // Advances before the step, so the first frame stepped reads the second entry of the
        // pattern.
        ++frame;
        runtime.Step(kFrame);
    }
    EXPECT_EQ(ended, c.expectEnded) << c.name;
}

// Half a second is 30 frames; 29 and 32 stay clear of the exact frame. The flickering case gathers
// two frames, about 0.033 s, before each reset and so never passes 0.05. A counter of 0 is already
// above a delay of -1, even with a false condition, but not above a delay of 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, WaitForTest,
    ::testing::Values(WaitForCase{"negative delay ends at once", -1.0f, {0}, 0, true},
                      WaitForCase{"steady condition ends after the delay", 0.5f, {1}, 32, true},
                      WaitForCase{"steady condition not before the delay", 0.5f, {1}, 29, false},
                      WaitForCase{"flickering condition never ends", 0.05f, {1, 1, 0}, 600, false},
                      WaitForCase{"false condition never ends", 0.0f, {0}, 100, false}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in test names, so everything
        // else becomes an underscore.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

}  // namespace
