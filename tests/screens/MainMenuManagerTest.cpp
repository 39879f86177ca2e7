/*
 * Checks the main menu's rules on its real pages: the stars left to spend, the avatar picked
 * before the first story, and the level that Play opens. Presses go through the buttons or
 * straight to the menu's handlers, and the results are read from the settings store, the current
 * page and the menu's list of bots. The store carries the pick and the bought challenges. The star
 * total is static and has to be recomputed with getTotalStar before it is read.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/Level.h"
#include "content/LevelPages.h"
#include "engine/AppOptions.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "engine/ui/UI.h"
#include "profile/Common.h"
#include "profile/ProfileAssistant.h"
#include "screens/DialogPickPlayer.h"
#include "screens/MainMenuManager.h"
#include "screens/UIAssistant.h"
#include "tests/support/MenuPages.h"

using namespace engine;

namespace {

// The game's pages over a record in memory and levels 1..5 (stars at 100, 200 and
// 300 points), on a 720 x 1280 screen.
struct MenuFixture : game_test::MenuPages {
    void SetUp() override {
        // The levels are registered before the pages are built, so the pages find them from their
        // first frame.
        for (int n = 1; n <= 5; ++n) {
            auto level = std::make_shared<LevelProfile>();
            level->level = n;
            level->firstStarScore = 100;
            level->secondStarScore = 200;
            level->thirdStarScore = 300;
            Level::all[n] = level;
        }
        BuildPages(true);
    }
    void TearDown() override { Level::all->clear(); }
    MainMenuManager& menu() { return *MainMenuManager::instane; }
    UserProfile& record() { return *profile->local_profile; }
    void Tap(GameObject* o) {
        // A failed ASSERT leaves only this helper, not the test that called it; the test then goes
        // on without the press.
        ASSERT_NE(o, nullptr);
        PressAt(*o);
    }
    // Looked up anew on each call, because the dialog comes and goes; null means that no picker is
    // open.
    GameObject* Picker() { return ui->gameObject().FindChild("DialogPickPlayer"); }
    static std::vector<std::string> Names(const std::vector<BotPlayer>& bots) {
        std::vector<std::string> out;
        for (const BotPlayer& b : bots) out.push_back(b.name);
        return out;
    }
};

TEST_F(MenuFixture, TheStarsToSpendAreThoseOfTheLevelsReachedLessTheChallengesBought) {
    record().current_level = 1;
    menu().getTotalStar();
    EXPECT_EQ(MainMenuManager::totalStar, 0) << "no score yet";
    // 301 is above all three thresholds, so each level gives 3 stars and the three together 9.
    // Level 4 is reached but has no score, so it adds nothing.
    for (int n = 1; n <= 3; ++n) record().SetScore(n, 301);
    record().SetScore(5, 301);  // beyond the level reached: not counted
    record().current_level = 4;
    menu().getTotalStar();
    EXPECT_EQ(MainMenuManager::totalStar, 9);
    // "xxx5" names two challenges: once bought, both prices are spent.
    store->SetInt("xxx5", -1);
    menu().getTotalStar();
    // The total is not held at zero: 9 - 40 gives -31, and the next purchase takes it to -41.
    EXPECT_EQ(MainMenuManager::totalStar, 9 - 40);
    store->SetInt("hhh1", -1);
    menu().getTotalStar();
    EXPECT_EQ(MainMenuManager::totalStar, 9 - 40 - 10);
}

TEST_F(MenuFixture, TheFirstStoryPressOpensThePickerThenTheMap) {
    Tap(ui->gameObject().FindDescendant("MainMenu/Story"));
    ASSERT_NE(Picker(), nullptr);
    EXPECT_EQ(ui->GetCurrentPage(), "MainMenu") << "the map waits for the pick";
    EXPECT_TRUE(Common::isShowingDialogConfirm) << "the back keys wait";
    Frames(30);
    // Copied before the pick, since the pick rewrites the menu's list.
    const std::vector<BotPlayer> before = menu().listBot;
    Tap(Picker()->FindDescendant("Card/Body/Grid/Content/Row/Avatar_2"));
    EXPECT_EQ(store->GetInt("Avata", -1), 2);
    std::vector<std::string> expected = Names(before);
    // The picked character leaves its place and comes back at the end as "user" with the same
    // image: a, b, c, d with index 2 picked becomes a, b, d, user. The list keeps its length.
    expected.erase(expected.begin() + 2);
    expected.push_back("user");
    EXPECT_EQ(Names(menu().listBot), expected);
    EXPECT_EQ(menu().listBot.back().image, before[2].image);
    // The page changes only after the picker has closed, so the wait covers both.
    Frames(120);
    EXPECT_EQ(ui->GetCurrentPage(), "LevelList");
    EXPECT_EQ(store->GetInt(Common::KEYMODEGAME, -1), Common::MODE_STORY);
    EXPECT_EQ(Picker(), nullptr) << "the picker is gone";
    EXPECT_FALSE(Common::isShowingDialogConfirm);

    // Picked once: the story goes straight to the map.
    ui->ShowPage("MainMenu");
    Frames(30);
    Tap(ui->gameObject().FindDescendant("MainMenu/Story"));
    EXPECT_EQ(Picker(), nullptr);
    Frames(30);
    EXPECT_EQ(ui->GetCurrentPage(), "LevelList");
}

TEST_F(MenuFixture, ThePickerShowsTheCharactersInRowsOfThree) {
    // Seven is not a multiple of three, so the last row has to come out short: 3, 3 and 1.
    menu().listBot.resize(7);
    menu().onStoryClick();
    Frames(2);
    GameObject* grid = Picker()->FindDescendant("Card/Body/Grid/Content");
    ASSERT_NE(grid, nullptr);
    std::vector<int> rows;
    for (int i = 0; i < grid->childCount(); ++i) rows.push_back(grid->GetChild(i)->childCount());
    EXPECT_EQ(rows, (std::vector<int>{3, 3, 1}));
}

// `avata` is the stored index into the menu's list, and `picker` tells whether the story press
// must still ask for one.
struct SavedAvatar {
    const char* what;
    int avata;
    bool picker;
};

// The cases share one menu, so each has to undo its effects: the picker is destroyed, or the list
// is put back.
TEST_F(MenuFixture, AStoredAvatarBecomesThePlayersOwnAtTheFirstStoryPress) {
    const SavedAvatar cases[] = {{"a pick from an earlier run", 4, false},
                                 {"none yet", -1, true},
                                 {"an index the list does not have", 99, true},
                                 {"a damaged negative index", -7, true}};
    for (const SavedAvatar& c : cases) {
        store->SetInt("Avata", c.avata);
        const std::vector<BotPlayer> before = menu().listBot;
        menu().onStoryClick();
        Frames(1);
        EXPECT_EQ(Picker() != nullptr, c.picker) << c.what;
        if (c.picker) {
            Picker()->Destroy();
            // The frame lets the destroyed picker go before the next case looks for one.
            Frames(1);
            EXPECT_EQ(Names(menu().listBot), Names(before)) << c.what;
            continue;
        }
        ASSERT_EQ(menu().listBot.back().name, "user") << c.what;
        // Indexing `before` is within range here, because the cases with a missing or bad index
        // have already left through the `continue`.
        EXPECT_EQ(menu().listBot.back().image, before[c.avata].image) << c.what;
        EXPECT_EQ(menu().listBot.size(), before.size()) << c.what;
        // A second press leaves the list as it is.
        menu().onStoryClick();
        EXPECT_EQ(menu().listBot.size(), before.size()) << c.what;
        // Without this the next case would start with "user" already at the end of the list.
        menu().listBot = before;
    }
}

// Both ends are included, and `from` above `to` gives an empty list.
std::vector<int> Range(int from, int to) {
    std::vector<int> out;
    for (int n = from; n <= to; ++n) out.push_back(n);
    return out;
}

struct ReachedCase {
    const char* what;
    std::vector<int> levels;
    int reached;
    int lastStory;
    int play;
};

// The story is the unbroken run of levels from 1; a far level (the endless one, a
// challenge) stands apart and is never the story's "last level".
TEST_F(MenuFixture, PlayOpensTheLevelReachedOrTheLastOfTheStory) {
    // Play opens the lower of the level reached and the story's last: reached 3 of 5 gives 3, and
    // 9999 gives 5. With levels 1, 2, 4 and 5 the run ends at 2, so reaching 5 still plays 2. The
    // run of 321 is cut at 300, where the challenges begin. With no levels the last is 0 and the
    // level reached is returned unchanged.
    const ReachedCase cases[] = {
        {"within the story", {1, 2, 3, 4, 5}, 3, 5, 3},
        {"past the story's end", {1, 2, 3, 4, 5}, 9999, 5, 5},
        {"the endless level beyond a gap", {1, 2, 3, 4, 5, 78}, 9999, 5, 5},
        {"a level that did not load breaks the run", {1, 2, 4, 5}, 5, 2, 2},
        {"the challenges after the story", Range(1, 321), 400, 300, 300},
        {"no levels at all", {}, 4, 0, 4},
    };
    for (const ReachedCase& c : cases) {
        // The registry is static, so a level left from the case before could lengthen the run.
        // Only the keys matter here, which is why the profiles stay blank.
        Level::all->clear();
        for (int n : c.levels) Level::all[n] = std::make_shared<LevelProfile>();
        record().current_level = c.reached;
        EXPECT_EQ(MainMenuManager::LastStoryLevel(), c.lastStory) << c.what;
        EXPECT_EQ(MainMenuManager::PlayLevel(), c.play) << c.what;
    }
}

TEST_F(MenuFixture, WhatTheGameLacksCannotBePressed) {
    // Today's set has no level 78; the store page exists.
    ui->ShowPage("LevelList");
    Frames(30);
    ui->ShowPage("MainMenu");
    Frames(30);
    EXPECT_FALSE(ui->gameObject()
                     .FindDescendant("MainMenu/Endless")
                     ->GetComponent<UIButton>()
                     ->interactable);
    EXPECT_TRUE(ui->gameObject()
                    .FindDescendant("MainMenu/Challenge")
                    ->GetComponent<UIButton>()
                    ->interactable);
    // Calls the handler directly, past the disabled button: the mode is still stored, but no level
    // is put in play.
    menu().onEndlessClick();
    EXPECT_EQ(store->GetInt(Common::KEYMODEGAME, -1), Common::MODE_ENDLESS);
    EXPECT_FALSE(LevelProfile::main) << "no level 78 to start";
}

}  // namespace
