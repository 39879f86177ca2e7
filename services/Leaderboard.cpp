/*
 * Routes sign-in and score reports to the installed service, creating the local one on first use.
 * A report made while signed out starts a sign-in and its score is dropped, not queued. The local
 * service keeps one settings key per board. Reports without an id read it from the same store, so
 * LeaderboardSettings has to have stored it before they can reach its board.
 */
#include "services/Leaderboard.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/SettingsStore.h"

namespace {
constexpr const char* kLog = "Services";
}

void LocalLeaderboard::SignIn(std::function<void(bool)> done) {
    signedIn_ = true;
    if (done) done(true);
}

void LocalLeaderboard::ReportScore(const std::string& board, long long score,
                                   std::function<void(bool)> done) {
    auto& store = engine::SettingsStore::Current();
    // The board keeps whole numbers of the settings store's range.
    const int value = static_cast<int>(std::clamp<long long>(score, 0, 2147483647));
    // With no board id the caller hears false and nothing is stored.
    const bool ok = !board.empty();
    // Only a higher score is written: with 12 stored, a 12 or a 9 changes nothing yet still counts
    // as success. Negative scores were raised to 0, so they never beat the default.
    if (ok && value > store.GetInt(Key(board), 0)) {
        store.SetInt(Key(board), value);
        store.Save();
    }
    if (done) done(ok);
}

LeaderboardService& Leaderboard::Service() {
    // Setting a null service brings back a new, signed-out local one here. Don't keep the returned
    // reference across SetService, which may destroy the object.
    if (!*service_) *service_ = std::make_shared<LocalLeaderboard>();
    return **service_;
}

void Leaderboard::SetService(std::unique_ptr<LeaderboardService> service) {
    *service_ = std::move(service);
}

void Leaderboard::SignIn() {
    Service().SignIn([](bool success) {
        engine::Log::Info(kLog, "Leaderboard",
                          std::string("AuthAndroid success = ") + (success ? "True" : "False"));
    });
}

void Leaderboard::ReportScore(long long score) {
    ReportScore(engine::SettingsStore::Current().GetString(kBoardIdKey, ""), score);
}

void Leaderboard::ReportScore(const std::string& id, long long score) {
    LeaderboardService& service = Service();
    if (!service.IsSignedIn()) {
        SignIn();
        return;
    }
    service.ReportScore(id, score, [](bool success) {
        engine::Log::Info(kLog, "Leaderboard",
                          success ? "Update Score Success" : "Update Score Fail");
    });
}

void Leaderboard::ShowAchievementsUI() {
    LeaderboardService& service = Service();
    if (service.IsSignedIn())
        service.ShowAchievements();
    else
        SignIn();
}

// Reads the settings store directly, so it doesn't see scores that another installed service keeps
// elsewhere.
long long Leaderboard::LocalBest() {
    auto& store = engine::SettingsStore::Current();
    return store.GetInt(LocalLeaderboard::Key(store.GetString(kBoardIdKey, "")), 0);
}

void LeaderboardSettings::Start() {
    StartRoutine(Store());
}

// The flag is set a frame after the id is saved, so code that sees `initialised` can rely on the
// id being stored.
engine::Routine LeaderboardSettings::Store() {
    co_await engine::NextFrame();
    auto& store = engine::SettingsStore::Current();
    store.SetString(Leaderboard::kBoardIdKey, androidLeaderboardId);
    engine::Log::Info(kLog, "LeaderboardSettings",
                      "setting leaderboard id = " + androidLeaderboardId);
    store.Save();
    co_await engine::NextFrame();
    initialised = true;
    // The player is signed in from the start, so the first win is reported.
    if (!Leaderboard::Service().IsSignedIn()) Leaderboard::SignIn();
    gameObject().Destroy();
}
