// Cost of the board: building a 12 x 12 level headless (every frame of the build
// included), and one frame of a full 9 x 9 board on which every chip is falling.
#include <benchmark/benchmark.h>

#include <memory>

#include "board/Chip.h"
#include "board/FieldAssistant.h"
#include "board/Level.h"
#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "content/BoardTemplates.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "session/SessionAssistant.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::shared_ptr<LevelProfile> Square(int n) {
    auto p = std::make_shared<LevelProfile>();
    p->width = p->height = n;
    p->colorCount = 5;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            p->slots.emplace_back(x, y);
            p->slots.back().chip = "SimpleChip";
            p->slots.back().generator = y == n - 1;
        }
    return p;
}

// Frames from StartLevel until the session has the board.
void BM_BuildBoard12x12(benchmark::State& state) {
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    engine::Runtime runtime(nullptr, 1);
    content::CreateBoardObjects(runtime);
    LevelProfile::main = Square(12);
    int frames = 0;
    for (auto _ : state) {
        SessionAssistant::main->StopAllRoutines();
        SessionAssistant::main->isPlaying = false;
        FieldAssistant::main->StartLevel();
        frames = 0;
        while (!SessionAssistant::main->isPlaying && frames < 5000) {
            runtime.Step(kFrame);
            ++frames;
        }
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_BuildBoard12x12)->Unit(benchmark::kMillisecond);

// Lifts every chip of a full 9 x 9 board two cells above its slot, then times frames
// while they all fall.
void BM_FrameOfFallingBoard9x9(benchmark::State& state) {
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    engine::Runtime runtime(nullptr, 1);
    content::CreateBoardObjects(runtime);
    LevelProfile::main = Square(9);
    FieldAssistant::main->StartLevel();
    for (int i = 0; i < 2000 && !SessionAssistant::main->isPlaying; ++i) runtime.Step(kFrame);
    SessionAssistant::main->StopAllRoutines();  // only the board moves
    SessionAssistant::main->isPlaying = true;
    auto lift = [] {
        for (Slot* s : Slot::all->Values())
            if (Chip* c = s->chip()) {
                c->gameObject().localPosition = {0, 1.4f, 0};
                c->velocity = 0;
            }
        Chip::WakeBoard();  // a resting chip's physics sleeps until told
    };
    lift();
    runtime.Step(kFrame);
    int falling = 0;
    for (auto _ : state) {
        if (Chip::busyList->size() < 81) {
            state.PauseTiming();
            lift();
            runtime.Step(kFrame);
            state.ResumeTiming();
        }
        falling = static_cast<int>(Chip::busyList->size());
        runtime.Step(kFrame);
    }
    state.counters["falling"] = falling;
}
BENCHMARK(BM_FrameOfFallingBoard9x9)->Unit(benchmark::kMicrosecond);

}  // namespace
