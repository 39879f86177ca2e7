// What a frame of the real game costs to draw with SDL's software renderer (no display):
// level 1 in play with chips always falling, the HUD and the backdrop, at the default
// window size and at a tall phone's. Each iteration steps the game one frame and draws
// what changed, as the window does with the software renderer. Run with
// --benchmark_repetitions=5 --benchmark_report_aggregates_only=true for medians.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "bench/BenchGames.h"
#include "board/Chip.h"
#include "board/GameData.h"
#include "board/Slot.h"
#include "engine/Backend.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/platform/SdlBackend.h"
#include "engine/platform/SdlFonts.h"
#include "session/SessionAssistant.h"
#include "sim/HeadlessGame.h"

namespace {

using namespace engine;

void BM_FrameOfALevelInPlay(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    const bool whole = state.range(2) != 0;
    InstallTtfFonts();
    auto game = bench::StartGame(state, {1, "", 7});
    if (!game) return;
    static_cast<HeadlessBackend&>(game->runtime().backend())
        .SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
    game->RunUntilCalm();
    OffscreenRenderer offscreen(width, height);
    if (!offscreen.ok()) {
        state.SkipWithError("no software renderer");
        return;
    }
    DrawList list;
    // A few seconds first, so every texture the level shows has been painted.
    for (int i = 0; i < 300; ++i) {
        bench::KeepBusy();
        game->Step();
        BuildDrawList(game->runtime(), offscreen.size(), list);
        offscreen.Draw(list);
    }
    for (auto _ : state) {
        bench::KeepBusy();
        game->Step();
        BuildDrawList(game->runtime(), offscreen.size(), list);
        if (whole)
            offscreen.Draw(list);
        else
            offscreen.DrawChanges(list);
    }
    state.counters["items"] = static_cast<double>(list.items.size());
    state.counters["textures"] = offscreen.drawer().cachedTextures();
    state.counters["composes"] = offscreen.drawer().stillLayerComposes();
    state.counters["layerUpdates"] = offscreen.drawer().stillLayerUpdates();
}
// The third argument 1 draws every frame whole (a renderer that keeps no pixels).
BENCHMARK(BM_FrameOfALevelInPlay)
    ->Args({540, 960, 0})
    ->Args({1080, 1920, 0})
    ->Args({540, 960, 1})
    ->Args({1080, 1920, 1})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// Play as a player sees it: the board rests (its hint pulsing) for three quarters of a
// second between moves, long enough for resting chips to join the still layer, then
// its three bottom rows go. Each iteration is one frame, drawn as the software
// renderer draws; the counters tell how often the still layer was composed whole and
// how often drawn again in parts, and the slowest frame.
void BM_FrameOfALevelBetweenRests(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    InstallTtfFonts();
    auto game = bench::StartGame(state, {1, "", 7});
    if (!game) return;
    static_cast<HeadlessBackend&>(game->runtime().backend())
        .SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
    game->RunUntilCalm();
    OffscreenRenderer offscreen(width, height);
    if (!offscreen.ok()) {
        state.SkipWithError("no software renderer");
        return;
    }
    DrawList list;
    int calmFrames = 0;
    const auto step = [&] {
        const SessionAssistant* s = SessionAssistant::main.get();
        calmFrames = s && s->CanIWait() ? calmFrames + 1 : 0;
        if (calmFrames > 45) {
            bench::ClearBottomRows();
            calmFrames = 0;
        }
        game->Step();
        BuildDrawList(game->runtime(), offscreen.size(), list);
        offscreen.DrawChanges(list);
    };
    for (int i = 0; i < 300; ++i) step();
    const int composesBefore = offscreen.drawer().stillLayerComposes();
    const int updatesBefore = offscreen.drawer().stillLayerUpdates();
    double slowest = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        step();
        slowest = std::max(slowest, std::chrono::duration<double, std::milli>(
                                        std::chrono::steady_clock::now() - start)
                                        .count());
    }
    state.counters["composes"] = offscreen.drawer().stillLayerComposes() - composesBefore;
    state.counters["layerUpdates"] = offscreen.drawer().stillLayerUpdates() - updatesBefore;
    state.counters["slowest_ms"] = slowest;
}
BENCHMARK(BM_FrameOfALevelBetweenRests)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
