// Jumping over idle frames: a game whose routines wait for a time, a held condition or a
// change ends up, frame for frame, where stepping every frame leaves it.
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

// What a routine of the game may wait on; `flag` is state another part of the game sets.
class IdleWaiter : public Component {
  public:
    std::vector<std::string> log;
    bool flag = false;
    float counted = 0;

    void Note(const char* what) {
        log.push_back(std::string(what) + "@" + std::to_string(Time::frameCount()) +
                      " t=" + std::to_string(Time::time()));
    }
    Routine Timed() {
        co_await Seconds(0.35f);
        Note("seconds");
        co_await RealSeconds(0.2f);
        Note("real");
    }
    Routine Held() {
        co_await WaitFor([this] { return !flag; }, 0.5f);
        Note("held");
    }
    Routine Counted() {
        for (;;) {
            co_await HeldCount(
                counted, 0.4f, [this] { return !flag; }, [this] { return flag; });
            Note(flag ? "interrupted" : "counted");
            if (!flag) co_return;
            flag = false;
        }
    }
    // Clears the flag a twentieth of a second of real time at most after it went up.
    Routine Clearing() {
        for (;;) {
            const auto nothingToClear = [this] { return !flag; };
            co_await RealCount(counted, 0.05f, nothingToClear);
            if (flag) Note("cleared");
            flag = false;
            counted = 0;
        }
    }
    // Raises the flag for a tenth of a second.
    Routine Raise(float seconds) {
        co_await Seconds(seconds);
        flag = true;
        co_await Seconds(0.1f);
        flag = false;
    }
    Routine Flagged() {
        co_await Until([this] { return flag; });
        Note("until");
    }
};

struct WaitingGame {
    Runtime runtime;
    IdleWaiter* waiter;
    // `raiseAfter`: the game seconds after which another routine raises the flag for a
    // while (0: never).
    WaitingGame(const std::function<Routine(IdleWaiter&)>& start, float raiseAfter) {
        waiter = runtime.CreateObject("Waiter")->AddComponent<IdleWaiter>();
        runtime.Step(kFrame);
        if (raiseAfter > 0) waiter->StartRoutine(waiter->Raise(raiseAfter));
        waiter->StartRoutine(start(*waiter));
    }
};

TEST(IdleFrames, JumpsEndWhereEveryFrameEnds) {
    struct Case {
        const char* what;
        std::function<Routine(IdleWaiter&)> start;
        float raiseAfter;  // when another routine raises the flag (0: never)
    };
    const Case cases[] = {
        {"game and real seconds", [](IdleWaiter& w) { return w.Timed(); }, 0},
        {"a condition held for a while", [](IdleWaiter& w) { return w.Held(); }, 0},
        {"a held condition broken on the way", [](IdleWaiter& w) { return w.Held(); }, 0.3f},
        {"a count kept by the routine", [](IdleWaiter& w) { return w.Counted(); }, 0},
        {"a count interrupted, then counted again", [](IdleWaiter& w) { return w.Counted(); },
         0.25f},
        {"a change waited for", [](IdleWaiter& w) { return w.Flagged(); }, 0.6f},
        {"a count of real time that starts again", [](IdleWaiter& w) { return w.Clearing(); },
         0.7f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WaitingGame stepped(c.start, c.raiseAfter), jumped(c.start, c.raiseAfter);
        uint64_t jumps = 0;
        while (stepped.runtime.frameCount() < 120) {
            stepped.runtime.Step(kFrame);
            if (const uint64_t idle = jumped.runtime.IdleFrames(kFrame, 1000); idle > 0) {
                jumped.runtime.SkipFrames(idle, kFrame);
                ++jumps;
                // Stepping catches up with the jump: nothing may happen on the way.
                const std::vector<std::string> before = stepped.waiter->log;
                while (stepped.runtime.frameCount() < jumped.runtime.frameCount())
                    stepped.runtime.Step(kFrame);
                EXPECT_EQ(stepped.waiter->log, before)
                    << "something happened in a jumped frame before "
                    << stepped.runtime.frameCount();
            } else {
                jumped.runtime.Step(kFrame);
            }
            ASSERT_EQ(jumped.runtime.frameCount(), stepped.runtime.frameCount());
            EXPECT_EQ(jumped.runtime.time(), stepped.runtime.time());
            EXPECT_EQ(jumped.runtime.unscaledTime(), stepped.runtime.unscaledTime());
            EXPECT_EQ(jumped.waiter->counted, stepped.waiter->counted);
            EXPECT_EQ(jumped.waiter->log, stepped.waiter->log);
        }
        EXPECT_FALSE(stepped.waiter->log.empty());
        EXPECT_GT(jumps, 0u);
    }
}

// Whatever would act in the next frame keeps it: a frame wait, a component that cannot
// tell, a condition that holds, a start pending.
TEST(IdleFrames, NoneWhileSomethingIsDue) {
    struct IdleTicker : Component {
        Routine Tick() {
            for (;;) co_await NextFrame();
        }
    };
    struct BusyUpdater : Component {
      protected:
        void Update() override {}
    };
    {
        Runtime runtime;
        auto* t = runtime.CreateObject("Ticker")->AddComponent<IdleTicker>();
        runtime.Step(kFrame);
        EXPECT_GT(runtime.IdleFrames(kFrame, 10), 0u) << "nothing waits yet";
        t->StartRoutine(t->Tick());
        EXPECT_EQ(runtime.IdleFrames(kFrame, 10), 0u);
    }
    {
        Runtime runtime;
        runtime.CreateObject("Busy")->AddComponent<BusyUpdater>();
        EXPECT_EQ(runtime.IdleFrames(kFrame, 10), 0u) << "its start is pending";
        runtime.Step(kFrame);
        EXPECT_EQ(runtime.IdleFrames(kFrame, 10), 0u) << "it has an Update and cannot tell";
    }
    {
        WaitingGame game([](IdleWaiter& w) { return w.Flagged(); }, 0);
        EXPECT_GT(game.runtime.IdleFrames(kFrame, 10), 0u);
        game.waiter->flag = true;
        EXPECT_EQ(game.runtime.IdleFrames(kFrame, 10), 0u);
    }
    {
        WaitingGame game([](IdleWaiter& w) { return w.Timed(); }, 0);
        game.runtime.input().mouseHeld[0] = true;
        EXPECT_EQ(game.runtime.IdleFrames(kFrame, 10), 0u) << "a held button";
    }
}

}  // namespace
