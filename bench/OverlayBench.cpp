// What the developer overlay costs a frame of the real game: hidden (as every game
// starts), left out of the scene, and shown. Each iteration steps level 1 in play one
// frame, chips always falling, and builds what the window would draw. The game counts
// as seen, as in the window, so the hidden overlay files every status line it hears.
// Run with --benchmark_repetitions=9 --benchmark_report_aggregates_only=true and compare
// the medians of "hidden" and "without". BM_StatusLine times the one thing the hidden
// overlay does: filing a line it hears.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchGames.h"
#include "board/Chip.h"
#include "board/GameData.h"
#include "board/Slot.h"
#include "debug/DebugPanel.h"
#include "engine/DrawList.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "session/SessionAssistant.h"
#include "sim/HeadlessGame.h"

namespace {

using namespace engine;

enum Overlay { kHidden = 0, kWithout = 1, kShown = 2 };

void BM_FrameWithTheOverlay(benchmark::State& state) {
    const auto overlay = static_cast<Overlay>(state.range(0));
    state.SetLabel(overlay == kHidden ? "hidden" : overlay == kWithout ? "without" : "shown");
    auto game = bench::StartGame(state, {1, "", 7});
    if (!game) return;
    Runtime& runtime = game->runtime();
    runtime.SetUnseen(false);
    DebugPanel* panel = DebugPanel::main.get();
    if (!panel) {
        state.SkipWithError("the scene has no overlay");
        return;
    }
    if (overlay == kWithout) panel->gameObject().Destroy();
    if (overlay == kShown) panel->Show(true);
    game->RunUntilCalm();
    const Vec2 screen{540, 960};
    DrawList list;
    for (int i = 0; i < 300; ++i) {
        bench::KeepBusy();
        game->Step();
        BuildDrawList(runtime, screen, list);
    }
    int lines = 0;
    const int sink = Log::AddSink([&lines](const LogLine&) { ++lines; });
    for (auto _ : state) {
        bench::KeepBusy();
        game->Step();
        BuildDrawList(runtime, screen, list);
    }
    Log::RemoveSink(sink);
    state.counters["lines/frame"] =
        static_cast<double>(lines) / static_cast<double>(state.iterations());
    state.counters["overlay"] = DebugPanel::main ? 1 : 0;
    state.counters["items"] = static_cast<double>(list.items.size());
}
// The same 2000 frames of the same game in every run, so the runs differ only in the
// overlay.
BENCHMARK(BM_FrameWithTheOverlay)
    ->Arg(kHidden)
    ->Arg(kWithout)
    ->Arg(kShown)
    ->Iterations(2000)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// One status line as the session writes four a frame: heard and filed by the hidden
// overlay of a seen game, or with no overlay to hear it.
void BM_StatusLine(benchmark::State& state) {
    const bool overlay = state.range(0) != 0;
    state.SetLabel(overlay ? "hidden" : "without");
    Log::SetStderrLevel(LogLevel::Error);
    Runtime runtime;
    if (overlay) runtime.CreateObject("DebugPanel")->AddComponent<DebugPanel>();
    runtime.Step(1.0f / 60);
    int n = 0;
    for (auto _ : state) DebugPanel::Log("Busy", "Session", std::to_string(n++ % 40));
}
BENCHMARK(BM_StatusLine)->Arg(1)->Arg(0);

}  // namespace
