#include "content/PromotedApps.h"

#include "ads/AdManager.h"
#include "ads/LoadListAds.h"
#include "engine/AppOptions.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"

namespace content {

void RegisterAdsOptions() {
    engine::AppOptions::Register(
        "--feed", true,
        "URL  the promoted apps' feed for this run (https only; \"\" turns it off)");
    engine::AppOptions::Register(
        "--feed-ca", true, "FILE  trust the certificates in FILE for the feed (a test server)");
}

void CreateAdsObjects(engine::Runtime& runtime) {
    // The banner's manager, unless the loader scene made it already.
    AdManager::Instance();
    auto* loader = runtime.CreateObject("LoadListAds")->AddComponent<LoadListAds>();
    const auto feed = engine::AppOptions::Value("--feed");
    loader->hostName =
        feed ? *feed : engine::SettingsStore::Current().GetString(LoadListAds::kFeedKey, "");
    loader->caFile = engine::AppOptions::Value("--feed-ca").value_or("");
}

}  // namespace content
