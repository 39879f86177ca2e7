// What a frame of the story map costs while it scrolls, drawn by SDL's software renderer
// (no display) at 540 x 960, over a set of 300 story levels (30 locations). The map
// glides up to its top and back down to its bottom for ever; each iteration steps the
// real game one frame and draws it as the window does. Only the locations near the
// screen exist, so the frame should not grow with the length of the map: the counters
// say how many locations and scene objects live while it scrolls.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

#include "board/GameData.h"
#include "content/Content.h"
#include "engine/Backend.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "engine/platform/SdlBackend.h"
#include "engine/platform/SdlFonts.h"
#include "profile/UserProfileUtils.h"
#include "screens/CPanel.h"
#include "screens/LevelMap.h"
#include "screens/UIAssistant.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

constexpr int kLevels = 300;
constexpr float kFrame = 1.0f / 60;
// The glide's speed in screen pixels a frame: a brisk flick.
constexpr float kGlide = 40;

// The game's data with `levels` story levels, each a copy of the first.
fs::path DataWithLevels(int levels) {
    const fs::path source = MATCH3_SOURCE_DIR "/data";
    const fs::path dir = fs::temp_directory_path() / ("match3-map-bench-" + std::to_string(levels));
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir / "levels");
    for (const char* folder : {"tables", "languages"})
        fs::create_directory_symlink(source / folder, dir / folder);
    for (int n = 1; n <= levels; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "%03d.json", n);
        fs::copy_file(source / "levels" / "001.json", dir / "levels" / name);
    }
    return dir;
}

void BM_FrameOfTheMapScrolling(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    Log::SetStderrLevel(LogLevel::Error);
    const fs::path data = DataWithLevels(kLevels);
    GameData::SetDirectory(data.string() + "/");
    InstallTtfFonts();
    auto store = SettingsStore::CreateInMemory();
    store->SetInt("Avata", 0);
    // The day's free spin is not due, so the wheel does not come over the map.
    store->SetString(UserProfileUtils::kDailyRewardKey,
                     UserProfileUtils::DateTimeText(*DateTime::FromCalendar(9000, 1, 1)));
    SettingsStore::SetCurrent(store);
    auto owned = std::make_unique<HeadlessBackend>(
        Vec2{static_cast<float>(width), static_cast<float>(height)});
    Runtime runtime(std::move(owned), 7);
    content::RegisterContent();
    runtime.LoadSceneNow("Loader");
    const auto stepUntil = [&](const auto& done, int frames) {
        for (int i = 0; i < frames && !done(); ++i) runtime.Step(kFrame);
        return done();
    };
    const auto shown = [](const char* page) {
        return [page] {
            return UIAssistant::main && UIAssistant::main->GetCurrentPage() == page &&
                   CPanel::uiAnimation == 0;
        };
    };
    if (!stepUntil(shown("MainMenu"), 600)) {
        state.SkipWithError("the main menu never came");
        return;
    }
    UIAssistant::main->ShowPage("LevelList");
    if (!stepUntil(shown("LevelList"), 600) || !LevelMap::main) {
        state.SkipWithError("the map never came");
        return;
    }
    const auto started = std::chrono::steady_clock::now();
    OffscreenRenderer offscreen(width, height);
    if (!offscreen.ok()) {
        state.SkipWithError("no software renderer");
        return;
    }
    LevelMap& map = *LevelMap::main;
    DrawList list;
    float direction = 1;  // dragging down moves the view up the map
    size_t mostLocations = 0;
    int mostObjects = 0;
    int turns = 0;
    const auto frame = [&] {
        // The glide stops at either end of the map: then it goes the other way.
        if (map.inertion.y == 0) {
            direction = -direction;
            ++turns;
        }
        map.inertion = {0, -direction * kGlide};
        runtime.Step(kFrame);
        BuildDrawList(runtime, offscreen.size(), list);
        offscreen.DrawChanges(list);
        mostLocations = std::max(mostLocations, map.locationsList.size());
        mostObjects = std::max(mostObjects, runtime.objectCount());
    };
    // Down to the bottom and up the whole map first, so every scenery texture is painted.
    for (int i = 0; turns < 3; ++i) {
        if (i == 100000) {
            state.SkipWithError("the map never reached its top");
            return;
        }
        frame();
    }
    const auto warmup = std::chrono::steady_clock::now() - started;
    mostLocations = 0;
    mostObjects = 0;
    for (auto _ : state) frame();
    state.counters["locations"] = static_cast<double>(mostLocations);
    state.counters["objects"] = mostObjects;
    state.counters["levels"] = kLevels;
    state.counters["textures"] = offscreen.drawer().cachedTextures();
    state.counters["warmup_s"] = std::chrono::duration<double>(warmup).count();
    std::error_code ec;
    fs::remove_all(data, ec);
}
BENCHMARK(BM_FrameOfTheMapScrolling)
    ->Args({540, 960})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
