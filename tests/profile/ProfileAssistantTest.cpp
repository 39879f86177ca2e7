/*
 * Runs ProfileAssistant in a headless game to check when the player's record is loaded, changed
 * and written. The record is loaded when the component starts and is then changed in memory;
 * showing a page writes it at once, while SaveUserInventory puts the write off to the next frame.
 * Lives are refilled inside the stepped frames, so those tests first move the manual clock and
 * then step. Stored() reads back what was written, apart from the live record.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "engine/SqliteSettingsStore.h"
#include "profile/Clock.h"
#include "profile/Common.h"
#include "profile/ItemCounter.h"
#include "profile/ProfileAssistant.h"
#include "profile/UserProfileUtils.h"
#include "screens/UIAssistant.h"
#include "services/ProjectParameters.h"
#include "tests/engine/StorageTestSupport.h"
#include "tests/profile/RecordingStore.h"
#include "tests/profile/ZoneFixture.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// value() makes a date that does not exist fail the test instead of slipping through.
DateTime Local(int y, int mo, int d, int h, int mi = 0) {
    return DateTime::FromCalendar(y, mo, d, h, mi, 0, DateTimeKind::Local).value();
}

// A game with the profile component, a settings store the test can look into and a
// clock the test moves by hand.
struct ProfileFixture : BerlinTest {
    std::shared_ptr<RecordingStore> store = std::make_shared<RecordingStore>();
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::unique_ptr<Runtime> runtime;
    ProfileAssistant* assistant = nullptr;
    int refreshes = 0;

    ProfileFixture() {
        // Store and clock are process-wide slots, so both are filled before a component can start
        // and read them.
        SettingsStore::SetCurrent(store);
        Clock::SetCurrent(clock);
        clock->SetNow(Local(2022, 6, 1, 12));
        runtime = std::make_unique<Runtime>(std::make_unique<HeadlessBackend>());
        ItemCounter::refresh->Add([this] { ++refreshes; });
    }
    ~ProfileFixture() override {
        // The components are destroyed while the store and clock are still installed.
        runtime.reset();
        Clock::SetCurrent(nullptr);
        SettingsStore::SetCurrent(nullptr);
    }

    // Adds the component and runs the frame in which it starts.
    void StartGame() {
        assistant = runtime->CreateObject("Profile")->AddComponent<ProfileAssistant>();
        Step();
    }
    // A larger seconds value covers over a second of game time in a few frames: 2 x 0.6 or 3 x
    // 0.5.
    void Step(int frames = 1, float seconds = kFrame) {
        for (int i = 0; i < frames; ++i) runtime->Step(seconds);
    }
    UserProfile& profile() { return *assistant->local_profile; }
    UserProfile Stored() { return UserProfileUtils::ReadProfileFromDevice(*store, 10); }
    // Leaves the store as an earlier session would have, and clears the log so that only later
    // saves count. It has to run before StartGame, which is when the record is read.
    void Store(UserProfile p) {
        UserProfileUtils::WriteProfileOnDevice(p, *store, clock->UtcNow());
        store->calls.clear();
    }
};

TEST_F(ProfileFixture, NothingIsLoadedOrWrittenBeforeTheComponentStarts) {
    assistant = runtime->CreateObject("Profile")->AddComponent<ProfileAssistant>();
    // main is set as soon as the component is added, a frame before the record exists, so users of
    // main must expect a null local_profile.
    EXPECT_EQ(ProfileAssistant::main.get(), assistant);
    EXPECT_EQ(assistant->local_profile, nullptr);
    // With no record there is nothing to write, and a save already in the store is left as it was.
    assistant->TryToSaveProfile("MainMenu");
    EXPECT_EQ(store->Saves(), 0);
    Step();
    ASSERT_NE(assistant->local_profile, nullptr);
    EXPECT_EQ(profile().current_level, 1);
}

TEST_F(ProfileFixture, EveryPageShownWritesTheRecord) {
    StartGame();
    auto* ui = runtime->CreateObject("UI")->AddComponent<UIAssistant>();
    for (const char* name : {"MainMenu", "LevelList", "Field"}) {
        UIAssistant::Page page;
        page.name = name;
        ui->pages.push_back(page);
    }
    Step();
    profile().current_level = 4;
    ui->ShowPage("MainMenu");
    // The log was not cleared after the start, so a count of one also shows that loading wrote
    // nothing.
    EXPECT_EQ(store->Saves(), 1);
    EXPECT_EQ(Stored().current_level, 4);
    profile()["seed"] = 70;
    ui->ShowPage("LevelList");
    ui->ShowPage("Field");
    EXPECT_EQ(store->Saves(), 3);
    EXPECT_EQ(Stored()["seed"], 70);
}

TEST_F(ProfileFixture, SaveUserInventoryWritesOnceAFrameLaterPerCall) {
    StartGame();
    store->calls.clear();
    profile()["spoon"] = 3;
    assistant->SaveUserInventory();
    assistant->SaveUserInventory();
    EXPECT_EQ(store->Saves(), 0);
    profile()["spoon"] = 4;  // the write takes what the record holds next frame
    Step();
    // The two calls are not merged: each brings its own write, and both happen after the change to
    // 4.
    EXPECT_EQ(store->Saves(), 2);
    EXPECT_EQ(Stored()["spoon"], 4);
    Step(10);
    // Ten more frames show that neither write repeats.
    EXPECT_EQ(store->Saves(), 2);
}

TEST_F(ProfileFixture, SaveUserInventoryOnAnInactiveObjectWritesAtOnce) {
    StartGame();
    store->calls.clear();
    assistant->gameObject().SetActive(false);
    profile()["seed"] = 5;
    // No frame is stepped after this call, so the write must have happened inside it.
    assistant->SaveUserInventory();
    EXPECT_EQ(store->Saves(), 1);
    EXPECT_EQ(Stored()["seed"], 5);
}

TEST_F(ProfileFixture, ClearDataRemovesEveryKeyAndStartsAFreshRecord) {
    // A real SQLite store in a temporary directory takes the place of the recording one, so the
    // check after reopening covers the file and not only memory.
    const engine_test::TempDirectory dir;
    auto sqlite = SqliteSettingsStore::Open(dir.Path());
    SettingsStore::SetCurrent(sqlite);
    const std::vector<std::string> gameKeys = {"MODEGAME",       "Avata",
                                               "FirstWin",       "FirstPass",
                                               "LVB5",           "hhh1",
                                               "aaaa",           "Rated",
                                               "Mute",           "Music Volume",
                                               "SFX Volume",     "Language",
                                               "FBUsername",     "questionAboutShareScore",
                                               "__LEADERBOARDID"};
    // These keys lie outside the profile record, among them sound settings and a gift mark;
    // ClearData has to remove them too.
    for (const std::string& key : gameKeys) sqlite->SetInt(key, 1);
    UserProfile old;
    old.current_level = 40;
    old["seed"] = 900;
    old.SetScore(3, 500);
    UserProfileUtils::WriteProfileOnDevice(old, *sqlite, clock->UtcNow());
    int mapUpdates = 0;
    ProfileAssistant::levelMapUpdateParameters = [&] { ++mapUpdates; };

    StartGame();
    EXPECT_EQ(profile().current_level, 40);
    const int refreshesBefore = refreshes;
    assistant->ClearData();
    UserProfile fresh;
    // A default record has a different save time, so it is copied over to let the comparison cover
    // the remaining fields.
    fresh.lastSave = profile().lastSave;
    EXPECT_EQ(profile(), fresh);
    EXPECT_EQ(mapUpdates, 1);
    EXPECT_EQ(refreshes, refreshesBefore + 1);

    // What reached the disk: the fresh record and nothing else.
    sqlite.reset();
    // The current-store slot shares ownership of the database with the local pointer; both are let
    // go before the directory is opened again.
    SettingsStore::SetCurrent(nullptr);
    const auto reopened = SqliteSettingsStore::Open(dir.Path());
    for (const std::string& key : gameKeys) EXPECT_FALSE(reopened->HasKey(key)) << key;
    const UserProfile read = UserProfileUtils::ReadProfileFromDevice(*reopened, 10);
    EXPECT_EQ(read.current_level, 1);
    EXPECT_TRUE(read.inventory.empty());
    EXPECT_TRUE(read.score.empty());
    // The key is present with an empty text; a missing key would have returned "?".
    EXPECT_EQ(reopened->GetString(UserProfileUtils::kInventoryKey, "?"), "");
}

TEST_F(ProfileFixture, UnlockingLevelsDropsChangesNotYetWritten) {
    UserProfile saved;
    saved.current_level = 6;
    saved["seed"] = 10;
    Store(saved);
    int mapRefreshes = 0;
    ProfileAssistant::levelMapRefresh = [&] { ++mapRefreshes; };
    StartGame();
    // These changes are in memory only. Unlocking goes back to the stored record, so seed returns
    // to 10 and level 2 has no score again.
    profile()["seed"] = 500;
    profile().SetScore(2, 99);

    assistant->UnlockAllLevels();
    EXPECT_EQ(profile().current_level, 9999);
    EXPECT_EQ(profile()["seed"], 10);
    EXPECT_EQ(profile().GetScore(2), 0);
    EXPECT_EQ(Stored().current_level, 9999);
    EXPECT_EQ(Stored()["seed"], 10);
    EXPECT_EQ(mapRefreshes, 1);

    profile()["seed"] = 77;
    // Sets the level outright, even downwards: 9999 becomes 12.
    assistant->UnlockLevels(12);
    EXPECT_EQ(profile().current_level, 12);
    EXPECT_EQ(profile()["seed"], 10);
    EXPECT_EQ(Stored().current_level, 12);
    EXPECT_EQ(mapRefreshes, 2);
}

// --- The life refill routine, with the clock moved by hand.

TEST_F(ProfileFixture, FreshInstallFillsTheLivesOnTheFirstPass) {
    StartGame();
    EXPECT_EQ(profile()["life"], 5);
    // One refresh for the loaded record, then one per life.
    EXPECT_EQ(refreshes, 6);
    EXPECT_EQ(profile().next_life_time, clock->Now().AddMinutes(30));
    EXPECT_EQ(profile().next_life_time.Kind(), DateTimeKind::Local);
    // Full lives keep the due time sliding with the clock.
    clock->AdvanceMinutes(45);
    Step(2, 0.6f);
    EXPECT_EQ(profile()["life"], 5);
    EXPECT_EQ(profile().next_life_time, clock->Now().AddMinutes(30));
}

TEST_F(ProfileFixture, OverdueLivesArriveAtOnceAndTheLastOneOnTime) {
    UserProfile saved;
    saved["life"] = 1;
    saved.next_life_time = clock->Now().AddMinutes(-70);
    Store(saved);
    StartGame();
    // The start's own pass catches up: due times 70, 40 and 10 minutes ago give three lives, and
    // the next is due 20 minutes from now.
    EXPECT_EQ(profile()["life"], 4);
    EXPECT_EQ(profile().next_life_time, clock->Now().AddMinutes(20));

    // A paused game (time scale 0) does not hold the lives back.
    runtime->SetTimeScale(0);
    clock->AdvanceMinutes(19);
    Step(3, 0.5f);
    // 19 of the 20 minutes have passed, so the fifth life is not due yet.
    EXPECT_EQ(profile()["life"], 4);
    clock->AdvanceMinutes(1);
    Step(3, 0.5f);
    EXPECT_EQ(profile()["life"], 5);
    EXPECT_EQ(profile().next_life_time, clock->Now().AddMinutes(30));
}

TEST_F(ProfileFixture, LivesAboveTheLimitAreKept) {
    UserProfile saved;
    saved["life"] = 7;
    saved.next_life_time = clock->Now().AddMinutes(-300);
    Store(saved);
    StartGame();
    clock->AdvanceMinutes(90);
    Step(3, 0.5f);
    EXPECT_EQ(profile()["life"], 7);
    // The one refresh is for the loaded record; no life was given, although the due time was hours
    // past.
    EXPECT_EQ(refreshes, 1);
}

TEST_F(ProfileFixture, TheRefillIntervalIsFixedWhenTheGameStarts) {
    auto* parameters = runtime->CreateObject("Parameters")->AddComponent<ProjectParameters>();
    parameters->refilling_time = 10;
    StartGame();
    parameters->refilling_time = 60;
    // The start filled the lives to five and set the due time 10 minutes ahead. Spending one
    // leaves that time standing, so the life comes back after 9 + 1 minutes and the later setting
    // of 60 plays no part.
    profile()["life"] = 4;
    clock->AdvanceMinutes(9);
    Step(2, 0.6f);
    EXPECT_EQ(profile()["life"], 4);
    clock->AdvanceMinutes(1);
    Step(2, 0.6f);
    EXPECT_EQ(profile()["life"], 5);
}

// --- The session's calls.

TEST_F(ProfileFixture, WinsAddCoinsProgressScoresAndTotals) {
    struct Case {
        const char* what;
        int current, level, bestBefore, score;
        bool challenge, nextExists;
        int seed, currentAfter, bestAfter, totalAfter, firstWinKey;
        bool report, unlocked;
    };
    // A win on current_level pays 20 coins and moves it on by one if a next level exists; the wins
    // on other levels pay 10 and leave it alone. The best score only rises: 1400 replaces 1000,
    // 400 does not. The challenge win keeps its best of 300 and adds to its total, 300 + 250 =
    // 550.
    const Case cases[] = {
        {"first win of the current level", 5, 5, 0, 900, false, true,  //
         20, 6, 900, 0, 0, true, true},
        {"current level, none after it", 5, 5, 0, 900, false, false,  //
         20, 5, 900, 0, 0, true, false},
        {"replay of an old level, lower score", 9, 5, 1000, 400, false, true,  //
         10, 9, 1000, 0, 1, false, false},
        {"replay, higher score", 9, 5, 1000, 1400, false, true,  //
         10, 9, 1400, 0, 1, false, false},
        {"challenge level adds to its total", 9, 302, 300, 250, true, true,  //
         10, 9, 300, 550, 1, false, false},
    };
    for (const Case& c : cases) {
        UserProfile p;
        p.current_level = c.current;
        // Zero stands for a level not scored before, so no entry is made.
        if (c.bestBefore) p.SetScore(c.level, c.bestBefore);
        if (c.challenge) p.SetScoreTotal(c.level, 300);
        // A new store for each row keeps the FirstWin and FirstPass marks of one case out of the
        // next.
        RecordingStore keys;
        const auto record =
            ProfileAssistant::ApplyWin(p, keys, c.level, c.score, c.challenge, c.nextExists);
        EXPECT_EQ(p["seed"], c.seed) << c.what;
        EXPECT_EQ(record.coins, c.seed) << c.what;
        // The key is inverted: 0 is stored for a first win and 1 for a replay.
        EXPECT_EQ(record.firstWin, c.firstWinKey == 0) << c.what;
        EXPECT_EQ(keys.GetInt("FirstWin", -1), c.firstWinKey) << c.what;
        EXPECT_EQ(keys.GetInt("FirstPass", -1), 1) << c.what;
        EXPECT_EQ(p.current_level, c.currentAfter) << c.what;
        EXPECT_EQ(p.GetScore(c.level), c.bestAfter) << c.what;
        EXPECT_EQ(p.GetScoreTotal(c.level), c.totalAfter) << c.what;
        EXPECT_EQ(record.reportToLeaderboard, c.report) << c.what;
        EXPECT_EQ(record.levelUnlocked, c.unlocked) << c.what;
        EXPECT_EQ(p["life"], 0) << c.what;  // lives are not in use
        // ApplyWin changes the record and sets keys but leaves the saving to its caller.
        EXPECT_EQ(keys.Saves(), 0) << c.what;
    }
}

TEST_F(ProfileFixture, RecordWinRefreshesTheCountersAndWritesNextFrame) {
    StartGame();
    store->calls.clear();
    const int refreshesBefore = refreshes;
    // Level 1 is the current level of a fresh record, so this counts as a first win: 20 coins and
    // current_level 2.
    const auto record = assistant->RecordWin(1, 1500, false, true);
    EXPECT_TRUE(record.firstWin);
    EXPECT_EQ(refreshes, refreshesBefore + 1);
    EXPECT_EQ(store->Saves(), 0);
    Step();
    EXPECT_EQ(store->Saves(), 1);
    const UserProfile stored = Stored();
    EXPECT_EQ(stored["seed"], 20);
    EXPECT_EQ(stored.current_level, 2);
    EXPECT_EQ(stored.GetScore(1), 1500);
    EXPECT_EQ(store->GetInt("FirstWin", -1), 0);
}

TEST_F(ProfileFixture, WithLivesInUseAStartTakesOneAndAWinGivesItBack) {
    StartGame();
    // The start has filled the lives to five, so a level start leaves 4 and the win brings back 5.
    Common::isUseHeart = true;
    assistant->RecordLevelStart();
    EXPECT_EQ(profile()["life"], 4);
    assistant->RecordWin(1, 100, false, true);
    EXPECT_EQ(profile()["life"], 5);
    // With the flag off a start costs no life. The flag is static, so it must not stay on for
    // later tests.
    Common::isUseHeart = false;
    assistant->RecordLevelStart();
    EXPECT_EQ(profile()["life"], 5);
    Step();
    EXPECT_EQ(Stored()["life"], 5);
}

TEST_F(ProfileFixture, TheFreeSpinIsDueOnAFreshInstallAndRenewsAtTheRewardHour) {
    StartGame();
    // 09:15 is before the reward hour of 10, so the next spin is due the same day; the one taken
    // at 10:30 waits until the following day.
    clock->SetNow(Local(2022, 6, 1, 9, 15));
    EXPECT_TRUE(assistant->IsFreeSpinDue());
    assistant->TakeFreeSpin();
    EXPECT_FALSE(assistant->IsFreeSpinDue());
    EXPECT_EQ(profile().daily_raward, Local(2022, 6, 1, 10));
    clock->SetNow(Local(2022, 6, 1, 10, 30));
    EXPECT_TRUE(assistant->IsFreeSpinDue());
    assistant->TakeFreeSpin();
    EXPECT_EQ(profile().daily_raward, Local(2022, 6, 2, 10));
    Step();
}

}  // namespace
