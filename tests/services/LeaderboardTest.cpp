// The game's own leaderboard: reports wait for sign-in, the best score stays, and a
// board without an id fails.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "services/Leaderboard.h"

namespace {

struct LeaderboardTest : ::testing::Test {
    std::shared_ptr<engine::SettingsStore> store = engine::SettingsStore::CreateInMemory();
    std::unique_ptr<engine::Runtime> runtime;
    std::vector<std::string> lines;
    int sink = 0;

    void SetUp() override {
        engine::SettingsStore::SetCurrent(store);
        runtime = std::make_unique<engine::Runtime>(std::make_unique<engine::HeadlessBackend>());
        sink = engine::Log::AddSink([this](const engine::LogLine& l) {
            // Only this category is kept, so messages from the engine can't upset the exact
            // comparisons of `lines`.
            if (l.category == "Services") lines.push_back(l.message);
        });
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture and must be gone before the fixture is.
        engine::Log::RemoveSink(sink);
        runtime.reset();
        engine::SettingsStore::SetCurrent(nullptr);
    }
};

TEST_F(LeaderboardTest, TheSettingsStoreTheBoardIdThenReportsKeepTheBest) {
    auto* settings = runtime->CreateObject("Leaderboard")->AddComponent<LeaderboardSettings>();
    settings->androidLeaderboardId = "story";
    // A few frames let the settings component store its id, sign in and remove itself.
    for (int i = 0; i < 4; ++i) runtime->Step(1.0f / 60);
    EXPECT_EQ(store->GetString(Leaderboard::kBoardIdKey, ""), "story");
    EXPECT_TRUE(*LeaderboardSettings::initialised);
    EXPECT_EQ(runtime->Find("Leaderboard"), nullptr) << "it removes itself";
    EXPECT_TRUE(Leaderboard::Service().IsSignedIn());

    struct Case {
        long long score;
        long long best;
    };
    // The cases build on each other in one store, so their order matters: 7 comes after 12 and
    // leaves the best at 12, and so does -5.
    for (const Case c : {Case{3, 3}, Case{12, 12}, Case{7, 12}, Case{-5, 12}}) {
        lines.clear();
        Leaderboard::ReportScore(c.score);
        EXPECT_EQ(Leaderboard::LocalBest(), c.best) << c.score;
        // A report that doesn't beat the best is still a success, and logs exactly one line.
        EXPECT_EQ(lines, std::vector<std::string>{"Update Score Success"});
    }
    Leaderboard::ReportScore("", 40);
    EXPECT_EQ(lines.back(), "Update Score Fail");
}

TEST_F(LeaderboardTest, AReportBeforeSignInSignsInAndIsNotCounted) {
    // No settings component runs here, so the id is written straight into the store.
    store->SetString(Leaderboard::kBoardIdKey, "story");
    Leaderboard::ReportScore(5);
    EXPECT_EQ(lines, std::vector<std::string>{"AuthAndroid success = True"});
    EXPECT_EQ(Leaderboard::LocalBest(), 0);
    // The same score counts now, with no frame stepped in between: signing in finished within the
    // first call.
    Leaderboard::ReportScore(5);
    EXPECT_EQ(Leaderboard::LocalBest(), 5);
}

}  // namespace
