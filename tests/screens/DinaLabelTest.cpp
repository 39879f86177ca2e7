/*
 * Checks a label that fills placeholders such as {w} in a pattern with live values, each found
 * through a mask that ties the placeholder to a word. Make configures a label while its object is
 * inactive, and activating it writes the first text; later texts come from UpdateLabel, the
 * ItemCounter::refresh broadcast or the timed refresh. The values come from the record, the
 * session, the chosen level and the settings, so the tests change those and read the label again.
 * The current store, the clock, LevelProfile::main and the log sink are global: SetUp installs
 * them or a test sets them, and TearDown must undo them so that the next test starts clean.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "board/LevelProfile.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "engine/ui/UILabel.h"
#include "profile/Clock.h"
#include "profile/ItemCounter.h"
#include "profile/ProfileAssistant.h"
#include "profile/UserProfileUtils.h"
#include "screens/DinaLabel.h"
#include "screens/MainMenuManager.h"
#include "services/LocalizationAssistant.h"
#include "session/SessionAssistant.h"
#include "tests/support/Frame.h"

using namespace engine;

namespace {

using game_test::kFrame;

// A game with a record, a session, the main menu's challenge list and two phrases;
// labels are made on demand.
struct LabelFixture : ::testing::Test {
    std::shared_ptr<SettingsStore> store = SettingsStore::CreateInMemory();
    // Time stands still unless a test moves it, so countdowns can be compared to the exact second.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::unique_ptr<Runtime> runtime;
    ProfileAssistant* profile = nullptr;
    SessionAssistant* session = nullptr;
    std::vector<LogLine> logged;
    // The number AddSink returned, needed to remove the sink again.
    int sink = 0;

    void SetUp() override {
        // Store and clock are made current before any object exists, so components that read them
        // on waking find the test's own.
        SettingsStore::SetCurrent(store);
        Clock::SetCurrent(clock);
        // The process number keeps test runs going on at the same time from writing to each
        // other's phrase file.
        const std::string folder =
            ::testing::TempDir() + "label-phrases-" + std::to_string(::getpid()) + "/";
        std::filesystem::create_directories(folder);
        // The stream is a temporary, closed at the end of this statement, so the phrases are on
        // disk before the localization below is switched on.
        std::ofstream(folder + "English.xml")
            << "<phrases><phrase key=\"full\" text=\"Full!\"/>"
               "<phrase key=\"hud_level\" text=\"Level {n}\"/></phrases>";
        runtime = std::make_unique<Runtime>(std::make_unique<HeadlessBackend>());
        GameObject* services = runtime->CreateObject("Services");
        // Kept inactive until the languages and folder are set; otherwise the localization would
        // wake without them.
        services->SetActive(false);
        auto* loc = services->AddComponent<LocalizationAssistant>();
        loc->languages = {SystemLanguage::English};
        loc->folder = folder;
        services->AddComponent<MainMenuManager>();
        services->SetActive(true);
        session = runtime->CreateObject("Session")->AddComponent<SessionAssistant>();
        sink = Log::AddSink([this](const LogLine& l) { logged.push_back(l); });
    }
    void TearDown() override {
        // Removed first, because the sink writes into this fixture and the teardown of the runtime
        // may still log.
        Log::RemoveSink(sink);
        // The level is a static, so without this the next test would start with a level already
        // chosen.
        LevelProfile::main.reset();
        runtime.reset();
        Clock::SetCurrent(nullptr);
        SettingsStore::SetCurrent(SettingsStore::CreateInMemory());
    }
    void LoadRecord() {
        profile = runtime->CreateObject("Profile")->AddComponent<ProfileAssistant>();
        // The profile is ready for use only after a step, so tests call this before they touch
        // local_profile.
        runtime->Step(kFrame);
    }
    // Replaces the level with a fresh one on each call. The three star scores are fixed; only the
    // number varies.
    void PlayLevel(int number) {
        LevelProfile::main = std::make_shared<LevelProfile>();
        LevelProfile::main->level = number;
        LevelProfile::main->firstStarScore = 1000;
        LevelProfile::main->secondStarScore = 2000;
        LevelProfile::main->thirdStarScore = 3000;
    }
    DinaLabel* Make(const std::string& pattern, std::vector<DinaLabel::Mask> masks,
                    const std::string& shown = "before") {
        GameObject* obj = runtime->CreateObject("Label");
        // Inactive while the pattern and masks are filled in, since activation writes the text at
        // once and would otherwise work on an empty pattern.
        obj->SetActive(false);
        // This starting text is what remains when a fill is refused, so a test can tell "left
        // alone" from "filled with nothing".
        obj->AddComponent<UILabel>()->text = shown;
        auto* live = obj->AddComponent<DinaLabel>();
        live->text = pattern;
        live->masks = std::move(masks);
        obj->SetActive(true);
        return live;
    }
    std::string Shown(const std::string& pattern, const std::string& word) {
        // Each call makes a new label, so the value is read afresh and no earlier text can show
        // through.
        return Make(pattern, {{"w", word}})->label->text;
    }
};

TEST(TimerFormat, CountsUpToTheNextWholeSecond) {
    // Seconds are rounded up before they are split: 75.2 becomes 76, shown as 01:16, and 59.5
    // becomes 60, which carries into 01:00. Anything below zero shows as 00:00.
    const std::pair<float, const char*> cases[] = {
        {75.2f, "01:16"}, {5, "00:05"},   {0, "00:00"},    {0.01f, "00:01"},
        {59.5f, "01:00"}, {600, "10:00"}, {3599, "59:59"}, {-3, "00:00"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(DinaLabel::TimerFormat(seconds), text) << seconds;
}

TEST_F(LabelFixture, TheWordTableHoldsEveryWordInItsOrder) {
    const std::vector<std::string> order = {"CurrentLevel",
                                            "PlayerLevel",
                                            "TotalStar",
                                            "CurrentScore",
                                            "FirstStarScore",
                                            "SecondStarScore",
                                            "ThirdStarScore",
                                            "BestScore",
                                            "BlockCount",
                                            "BlockCountTotal",
                                            "JellyCount",
                                            "JellyCountTotal",
                                            "JamCount",
                                            "JamCountTotal",
                                            "SugarCount",
                                            "SugarCountTotal",
                                            "CurrentMoves",
                                            "CurrentTime",
                                            "WaitingStatus",
                                            "TargetBlock",
                                            "TargetSugar",
                                            "TargetJelly",
                                            "TargetJam",
                                            "TargetModeName",
                                            "BoosterSelectedName",
                                            "BoosterSelectedPackDescription",
                                            "LifesCount",
                                            "SpinCost",
                                            "LastReward",
                                            "ColorCollections",
                                            "NextLifeTimer",
                                            "Bonus"};
    const auto& words = DinaLabel::words();
    // The table may hold more words after these. The check also guards the loop, which would
    // otherwise read past the end of a short table.
    ASSERT_GE(words.size(), order.size());
    for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(words[i].first, order[i]) << i;
}

TEST_F(LabelFixture, LivesShowTheCountAndZeroBeforeTheRecordIsLoaded) {
    store->SetString("Profile_inventory", "life:3");
    // The next life is far off: the refill adds none meanwhile.
    store->SetString("Profile_next_life_time",
                     UserProfileUtils::DateTimeText(Clock::Current().Now().AddDays(1)));
    // Made before the record on purpose: it shows 0 now and is never updated by hand, so the later
    // 3 can only come from the broadcast.
    DinaLabel* lives = Make("Lives: {l}", {{"l", "LifesCount"}});
    EXPECT_EQ(lives->label->text, "Lives: 0");
    LoadRecord();
    EXPECT_EQ(lives->label->text, "Lives: 3") << "the record's broadcast reached the label";
}

TEST_F(LabelFixture, EveryOccurrenceOfAPlaceholderIsFilled) {
    PlayLevel(4);
    // {x} has no mask, so it stays in the text as written and does not stop {w} from being filled.
    EXPECT_EQ(Shown("{w} and {w}, not {x}", "CurrentLevel"), "4 and 4, not {x}");
}

TEST_F(LabelFixture, AMissingWordOrValueKeepsThePreviousText) {
    EXPECT_EQ(Shown("Score {w}", "NoSuchWord"), "before");
    EXPECT_EQ(Shown("Stars {w}", "FirstStarScore"), "before") << "no level";
    EXPECT_EQ(Shown("{w}", "BoosterSelectedName"), "before") << "no booster shelf yet";
    DinaLabel* score = Make("Score {s}", {{"s", "CurrentScore"}});
    session->score = 120;
    // With the session alive this fill succeeds, and "Score 120" becomes the text that must
    // survive once the session is gone.
    score->UpdateLabel();
    EXPECT_EQ(score->label->text, "Score 120");
    session->gameObject().Destroy();
    runtime->Step(kFrame);  // the session is gone: the label must not read it
    score->UpdateLabel();
    EXPECT_EQ(score->label->text, "Score 120");
}

TEST_F(LabelFixture, CurrentLevelIsEmptyInAChallengeAndReportedWhenNoLevelIsChosen) {
    // No level has been chosen yet. Unlike the missing values above, this one counts as empty
    // text, so the label is rewritten to "[]" instead of keeping "before".
    EXPECT_EQ(Shown("[{w}]", "CurrentLevel"), "[]");
    ASSERT_FALSE(logged.empty());
    EXPECT_EQ(logged.back().category, "DinaLabel");
    EXPECT_EQ(logged.back().message, "NullReferenceException");
    // Level 300 still shows its number and 305 shows nothing, so the challenges begin somewhere
    // after 300.
    const std::pair<int, const char*> cases[] = {{12, "[12]"}, {305, "[]"}, {300, "[300]"}};
    for (const auto& [level, text] : cases) {
        PlayLevel(level);
        EXPECT_EQ(Shown("[{w}]", "CurrentLevel"), text) << level;
    }
}

TEST_F(LabelFixture, PlayerLevelNamesTheBeginnerAndCountsFromTheSecondLevel) {
    EXPECT_EQ(Shown("[{w}]", "PlayerLevel"), "[]") << "no record yet";
    LoadRecord();
    struct Case {
        int level;
        const char* name;  // stored "FBUsername", nullptr: none
        const char* text;
    };
    // The shown number is one less than the stored level: 7 gives "LV 6". Level 1 would give 0, so
    // a name stands there instead, the stored one or "Player".
    const Case cases[] = {
        {7, nullptr, "LV 6"}, {2, nullptr, "LV 1"}, {1, nullptr, "Player"}, {1, "Ada", "Ada"}};
    for (const Case& c : cases) {
        profile->local_profile->current_level = c.level;
        // A stored name stays for the rows that follow, so the row with a name has to come last.
        if (c.name) store->SetString("FBUsername", c.name);
        EXPECT_EQ(Shown("{w}", "PlayerLevel"), c.text) << c.level;
    }
}

TEST_F(LabelFixture, NextLifeTimerShowsFullTheCountdownOrDue) {
    EXPECT_EQ(Shown("[{w}]", "NextLifeTimer"), "[]") << "no record yet";
    LoadRecord();
    struct Case {
        int lives;
        int secondsLeft;
        const char* text;
    };
    // With 5 lives or more the timer is ignored. Below that the time left is shown and a moment
    // already past gives 00:00. Of 3725 seconds, which is 1 hour, 2 minutes and 5 seconds, only
    // 02:05 appears.
    const Case cases[] = {{5, 600, "Full!"}, {6, -10, "Full!"}, {4, 65, "01:05"},
                          {4, 0, "00:00"},   {0, -1, "00:00"},  {4, 3600 + 125, "02:05"},
                          {1, 1799, "29:59"}};
    for (const Case& c : cases) {
        UserProfile& record = *profile->local_profile;
        record["life"] = c.lives;
        // Counted from the same clock the label reads, which does not move in between, so the
        // difference is exact.
        record.next_life_time = Clock::Current().Now().AddSeconds(c.secondsLeft);
        EXPECT_EQ(Shown("{w}", "NextLifeTimer"), c.text) << c.lives << " " << c.secondsLeft;
    }
}

TEST_F(LabelFixture, BonusShowsTheCoinsOfTheLastWin) {
    // The setting alone decides the amount: 1 gives +10 and 0 gives +20. No level or record is
    // needed.
    store->SetInt("FirstWin", 1);
    EXPECT_EQ(Shown("{w}", "Bonus"), "+10");
    store->SetInt("FirstWin", 0);
    EXPECT_EQ(Shown("{w}", "Bonus"), "+20");
}

TEST_F(LabelFixture, ColourCountsAreClampedAtZero) {
    // The -2 is shown as 0 while the other counts keep their value and place, joined by commas.
    session->countOfEachTargetCount = {5, 0, -2, 3, 0, 12};
    EXPECT_EQ(Shown("{w}", "ColorCollections"), "5,0,0,3,0,12");
}

TEST_F(LabelFixture, ALocalizedPatternFollowsTheLanguage) {
    PlayLevel(9);
    GameObject* obj = runtime->CreateObject("Title");
    // Built by hand because Make sets a plain pattern, while localized and key must be in place
    // before the object is activated.
    obj->SetActive(false);
    obj->AddComponent<UILabel>();
    auto* live = obj->AddComponent<DinaLabel>();
    live->localized = true;
    live->key = "hud_level";
    live->masks = {{"n", "CurrentLevel"}};
    obj->SetActive(true);
    EXPECT_EQ(live->label->text, "Level 9");
    const auto keys = live->RequriedLocalizationKeys();
    EXPECT_EQ(keys.front(), "hud_level");
    // The label's own key comes first. Phrases that values may need are listed as well, even
    // though this label has no mask for the target mode's name.
    EXPECT_NE(std::find(keys.begin(), keys.end(), "targetmodename_LuckyDrop"), keys.end());
}

TEST_F(LabelFixture, TheFixedVariantWritesTheMaskTexts) {
    // On activation the usual fill finds no word called "3" and leaves the text alone;
    // UpdateLabel2 then takes each mask's text literally, so "CurrentScore" is written and not
    // looked up.
    DinaLabel* buy = Make("Buy {count} for {price}", {{"count", "3"}, {"price", "CurrentScore"}});
    buy->UpdateLabel2();
    EXPECT_EQ(buy->label->text, "Buy 3 for CurrentScore");
}

TEST_F(LabelFixture, TimedLabelsRefreshInRealTimeEvenOnAPausedGame) {
    DinaLabel* moves = Make("{m}", {{"m", "CurrentMoves"}});
    moves->update = true;
    session->movesCount = 9;
    // The first step after switching update on refreshes at once; the delay applies from then on.
    runtime->Step(kFrame);
    EXPECT_EQ(moves->label->text, "9");
    // A scale of zero stops game time, so a delay counted in it would never end and the label
    // would stay at 9.
    runtime->SetTimeScale(0);
    session->movesCount = 8;
    runtime->Step(kFrame);
    EXPECT_EQ(moves->label->text, "9") << "not before the delay";
    for (int i = 0; i < 12; ++i) runtime->Step(kFrame);
    EXPECT_EQ(moves->label->text, "8");
    moves->update = false;
    session->movesCount = 7;
    // More than twice the frames that were enough for the timed refresh, so the unchanged 8 is not
    // just a matter of waiting longer.
    for (int i = 0; i < 30; ++i) runtime->Step(kFrame);
    EXPECT_EQ(moves->label->text, "8") << "an untimed label waits for the broadcast";
    ItemCounter::RefreshAll();
    EXPECT_EQ(moves->label->text, "7");
    runtime->SetTimeScale(1);
}

TEST_F(LabelFixture, ALabelThatIsGoneLeavesTheBroadcast) {
    // Other listeners may already be registered, so the checks compare with this count and not
    // with zero.
    const int before = ItemCounter::refresh->Count();
    DinaLabel* moves = Make("{m}", {{"m", "CurrentMoves"}});
    EXPECT_EQ(ItemCounter::refresh->Count(), before + 1);
    // Only the text element goes; the DinaLabel beside it lives on and still hears the broadcast,
    // so it must cope with having nowhere to write.
    moves->label->Destroy();
    runtime->Step(kFrame);
    ItemCounter::RefreshAll();  // the text element is gone: nothing to write
    moves->gameObject().Destroy();
    runtime->Step(kFrame);
    EXPECT_EQ(ItemCounter::refresh->Count(), before);
}

}  // namespace
