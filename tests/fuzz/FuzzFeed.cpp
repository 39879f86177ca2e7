// The promoted apps' feed as a hostile server may send it. Processjson refuses it or
// lists at most the most apps, each one a tile may show and none the game itself, and
// the cache it writes reads back as the same list.
#include <stdlib.h>

#include <memory>
#include <string>
#include <string_view>

#include "ads/AppDataFile.h"
#include "ads/LoadListAds.h"
#include "engine/Backend.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "tests/fuzz/FuzzTarget.h"

FUZZ_TARGET(feed) {
    static const std::string folder = [] {
        engine::Log::SetStderrLevel(engine::LogLevel::Error);
        char pattern[] = "/tmp/match3-fuzz-feed-XXXXXX";
        const char* made = mkdtemp(pattern);
        return std::string(made ? made : "/tmp");
    }();
    engine::SetDataDirectory(folder);
    engine::Runtime runtime(std::make_unique<engine::HeadlessBackend>());
    auto* loader = runtime.CreateObject("LoadListAds")->AddComponent<LoadListAds>();
    const std::string_view json(reinterpret_cast<const char*>(data), size);
    const std::string cache = engine::DataDirectory() + "store2.dat";
    std::remove(cache.c_str());
    if (!loader->Processjson(json)) {
        FUZZ_CHECK(!loader->isListAppLoaded);
        FUZZ_CHECK(!engine::ReadFile(cache));
    } else {
        const AppData& list = loader->Appdata();
        FUZZ_CHECK(list.listApp.size() <= AppRules::kMaxApps);
        for (const App& app : list.listApp) {
            FUZZ_CHECK(AppRules::IsAcceptable(app, nullptr));
            FUZZ_CHECK(app.package != loader->ownPackage);
        }
        const auto back = AppDataFile::Read(engine::ReadFile(cache).value_or(""), nullptr);
        FUZZ_CHECK(back.has_value());
        FUZZ_CHECK(*back == list);
    }
    engine::SetDataDirectory("");
    return 0;
}
