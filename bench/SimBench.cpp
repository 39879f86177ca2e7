// The simulator's speed: frames per second of a 9x9 level in play with six colours
// while a cascade keeps the board busy, frames of level 1 while its board rests, and
// full greedy and smart playouts of level 1 per second.
// Run with --benchmark_repetitions=5 --benchmark_report_aggregates_only=true for medians.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "bench/BenchGames.h"
#include "board/Chip.h"
#include "board/GameData.h"
#include "board/Slot.h"
#include "engine/Log.h"
#include "session/SessionAssistant.h"
#include "sim/HeadlessGame.h"
#include "sim/Playout.h"

namespace {

std::string BusyLevelFile() {
    // Nine columns fed by generators, six colours, no holes.
    std::string rows = "\"GGGGGGGGG\"";
    for (int i = 0; i < 8; ++i) rows += ", \".........\"";
    const std::string path = "/tmp/match3-bench-busy.json";
    std::ofstream(path) << "{\"colorCount\": 6, \"limit\": 999, \"rows\": [" << rows
                        << "], \"legend\": {\"G\": {\"generator\": true, \"chip\": "
                           "\"SimpleChip\"}, \".\": {\"chip\": \"SimpleChip\"}}}";
    return path;
}

// Frames of the level in play; whenever the board comes to rest the three bottom rows
// are destroyed, so chips are always falling, landing, matching and being made.
void BM_FramesOfABusyLevel(benchmark::State& state) {
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    GameData::SetDirectory(MATCH3_SOURCE_DIR "/data/");
    sim::GameStartError error;
    auto game = sim::HeadlessGame::Start({0, BusyLevelFile(), 7}, &error);
    if (!game) {
        state.SkipWithError(error.message.c_str());
        return;
    }
    game->RunUntilCalm();
    int64_t frames = 0;
    for (auto _ : state) {
        bench::KeepBusy();
        game->Step();
        ++frames;
    }
    state.SetItemsProcessed(frames);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FramesOfABusyLevel)->Unit(benchmark::kMicrosecond);

// Frames of level 1 (9x9) in play while nothing moves: the board has settled and no
// move is asked for. The goal, limit, hint and match routines run as in play.
void BM_FramesOfACalmLevel(benchmark::State& state) {
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    GameData::SetDirectory(MATCH3_SOURCE_DIR "/data/");
    sim::GameStartError error;
    auto game = sim::HeadlessGame::Start({1, "", 1}, &error);
    if (!game) {
        state.SkipWithError(error.message.c_str());
        return;
    }
    game->RunUntilCalm();
    game->StepFrames(600);  // past the first hint
    for (auto _ : state) game->Step();
    state.counters["busy"] = static_cast<double>(Chip::busyList->size());
}
BENCHMARK(BM_FramesOfACalmLevel)->Unit(benchmark::kMicrosecond);

// Whole games of level 1 (9x9, 20 moves) by the greedy bot, one seed after another,
// each in its own game world, from the level start to the result page.
void BM_GreedyPlayoutsOfLevel1(benchmark::State& state) {
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    GameData::SetDirectory(MATCH3_SOURCE_DIR "/data/");
    sim::PlayoutOptions options;
    options.bot = sim::BotKind::Greedy;
    uint64_t seed = 1;
    sim::PlayLevel({1, "", seed}, options);  // reads the levels and makes the sounds once
    int64_t frames = 0;
    for (auto _ : state) {
        const sim::Playout p = sim::PlayLevel({1, "", ++seed}, options);
        if (!p.result.finished) {
            state.SkipWithError(("a playout did not finish: " + p.result.error).c_str());
            return;
        }
        frames += static_cast<int64_t>(p.result.frames);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["frames/playout"] =
        static_cast<double>(frames) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_GreedyPlayoutsOfLevel1)->Unit(benchmark::kMillisecond);

// Whole games of level 1 by the smart bot, which plays each of its best few moves
// forward on a copy of the game before it chooses. Argument 1: the trials end once the
// board has settled; 0: after the full calm second. The copies run in child processes,
// so the time that counts is the wall clock's.
void BM_SmartPlayoutsOfLevel1(benchmark::State& state) {
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    GameData::SetDirectory(MATCH3_SOURCE_DIR "/data/");
    sim::PlayoutOptions options;
    options.bot = sim::BotKind::Smart;
    options.settledTrials = state.range(0) != 0;
    uint64_t seed = 1;
    for (auto _ : state) {
        const sim::Playout p = sim::PlayLevel({1, "", ++seed}, options);
        if (!p.result.finished) {
            state.SkipWithError(("a playout did not finish: " + p.result.error).c_str());
            return;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SmartPlayoutsOfLevel1)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->UseRealTime();

}  // namespace
