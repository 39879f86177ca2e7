// Reading the player's record from the save: a long list must load in linear time, so a
// damaged save cannot hold the game at its start.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "profile/UserProfileUtils.h"

namespace {

void BM_ReadRecordWithLongInventory(benchmark::State& state) {
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    auto store = engine::SettingsStore::CreateInMemory();
    std::string items;
    for (int i = 0; i < state.range(0); ++i) items += "item" + std::to_string(i) + ":1;";
    store->SetString(UserProfileUtils::kInventoryKey, items);
    for (auto _ : state)
        benchmark::DoNotOptimize(UserProfileUtils::ReadProfileFromDevice(*store, 10));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadRecordWithLongInventory)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 18)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
