#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Runtime.h"
#include "tests/support/Frame.h"

using namespace engine;

namespace {

using game_test::kFrame;

std::string At(const std::string& name) {
    return name + "@" + std::to_string(Time::frameCount());
}

// Looks once, writes that it did, and sleeps.
class Dozer : public Component {
  public:
    std::vector<std::string>* log = nullptr;
    std::string name;

  protected:
    void Update() override {
        log->push_back(At(name));
        Sleep();
    }
};

// Runs `act` in its Update while set.
class Hand : public Component {
  public:
    std::function<void()> act;

  protected:
    void Update() override {
        if (act) act();
    }
};

struct SleepFixture : ::testing::Test {
    Runtime runtime;
    std::vector<std::string> log;
    Dozer* Add(const std::string& name) {
        Dozer* d = runtime.CreateObject(name)->AddComponent<Dozer>();
        d->log = &log;
        d->name = name;
        return d;
    }
};

// A sleeper woken in the middle of the frame's Update calls runs where it would have
// run had it looked every frame: after the waker in this frame, before it in the next.
TEST_F(SleepFixture, WokenComponentsTakeTheirOwnPlaceInTheFrame) {
    Add("before");
    Hand* hand = runtime.CreateObject("hand")->AddComponent<Hand>();
    Add("after");
    runtime.Step(kFrame);
    runtime.Step(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"before@1", "after@1"})) << "both sleep";
    EXPECT_TRUE(runtime.HasSleepers());
    hand->act = [this] { runtime.WakeSleepers(); };
    runtime.Step(kFrame);
    hand->act = nullptr;
    runtime.Step(kFrame);
    runtime.Step(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"before@1", "after@1", "after@3", "before@4"}));
}

// A routine waiting UntilWoken goes on in the routines step at its own place: this
// frame when woken by an Update or an earlier routine, the next when woken by a later
// one or in the very frame it fell asleep.
TEST_F(SleepFixture, WokenRoutinesGoOnWhereALookingRoutineWould) {
    struct Case {
        const char* waker;
        int wakeFrame;
        int resumesIn;
    };
    const Case cases[] = {
        {"update", 3, 3},
        {"earlier routine", 3, 3},
        {"later routine", 3, 4},
        {"later routine, in the frame it fell asleep", 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.waker);
        Runtime rt;
        std::vector<std::string> seen;
        Hand* hand = rt.CreateObject("hand")->AddComponent<Hand>();
        const std::string waker = c.waker;
        const auto wakeNow = [&] {
            if (Time::frameCount() == static_cast<uint64_t>(c.wakeFrame)) rt.WakeSleepers();
        };
        const auto watcher = [&]() -> Routine {
            for (;;) {
                wakeNow();
                co_await NextFrame();
            }
        };
        const auto sleeper = [&]() -> Routine {
            co_await NextFrame();  // falls asleep in frame 1
            for (;;) {
                seen.push_back(At("sleeper"));
                co_await UntilWoken();
            }
        };
        if (waker == "earlier routine") hand->StartRoutine(watcher());
        hand->StartRoutine(sleeper());
        if (waker.rfind("later routine", 0) == 0) hand->StartRoutine(watcher());
        if (waker == "update") hand->act = wakeNow;
        for (int i = 0; i < 5; ++i) rt.Step(kFrame);
        EXPECT_EQ(seen, (std::vector<std::string>{"sleeper@1",
                                                  "sleeper@" + std::to_string(c.resumesIn)}));
    }
}

// Sleepers catch up on the frames they slept through by the frame time of each.
TEST_F(SleepFixture, PastFrameTimesFollowTheTimeScale) {
    runtime.Step(kFrame);  // 1
    runtime.Step(kFrame);  // 2
    runtime.SetTimeScale(0);
    runtime.Step(kFrame);  // 3
    runtime.Step(kFrame);  // 4
    runtime.SetTimeScale(2);
    runtime.Step(kFrame);  // 5
    EXPECT_FLOAT_EQ(runtime.DeltaTimeOf(1), kFrame);
    EXPECT_FLOAT_EQ(runtime.DeltaTimeOf(2), kFrame);
    EXPECT_FLOAT_EQ(runtime.DeltaTimeOf(3), 0);
    EXPECT_FLOAT_EQ(runtime.DeltaTimeOf(4), 0);
    EXPECT_FLOAT_EQ(runtime.DeltaTimeOf(5), 2 * kFrame);
    EXPECT_EQ(runtime.NextDeltaChange(1), 3u);
    EXPECT_EQ(runtime.NextDeltaChange(3), 5u);
    EXPECT_GT(runtime.NextDeltaChange(5), 5u) << "no change after the last frame";
}

}  // namespace
