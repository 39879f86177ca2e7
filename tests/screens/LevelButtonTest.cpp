/*
 * Checks how a level's button on the map reflects the player's record: stars from the best score,
 * and lock, number, avatar and pulse from the level reached. The fixture registers five levels, a
 * profile kept in memory, a menu with two characters and the map's items. A test first writes
 * scores or the current level into the record, then calls `Button`, which takes an item from the
 * registry and initializes it. That order matters, since the button is set up from the record as
 * it stands at that moment.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "board/ContentAssistant.h"
#include "board/Level.h"
#include "content/MapArt.h"
#include "content/MapTemplates.h"
#include "engine/Animation.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "engine/Sprite.h"
#include "engine/TextRenderer.h"
#include "profile/ProfileAssistant.h"
#include "screens/LevelButton.h"
#include "screens/MainMenuManager.h"
#include "tests/support/Frame.h"

using namespace engine;

namespace {

using game_test::kFrame;

// Levels 1..5 with stars at 1000, 2000 and 3000 points, a record in memory and the
// menu's characters, the last of them the player's own.
struct ButtonFixture : ::testing::Test {
    std::shared_ptr<SettingsStore> store = SettingsStore::CreateInMemory();
    std::unique_ptr<Runtime> runtime;
    ProfileAssistant* profile = nullptr;

    // The store becomes current before `SetUp` creates the profile, so the record starts empty and
    // stays in memory.
    ButtonFixture() { SettingsStore::SetCurrent(store); }
    ~ButtonFixture() override {
        // The runtime goes first, while its components still have this test's store; only then is
        // a fresh one put in place for the next test.
        runtime.reset();
        SettingsStore::SetCurrent(SettingsStore::CreateInMemory());
    }
    void SetUp() override {
        runtime = std::make_unique<Runtime>(std::make_unique<HeadlessBackend>());
        for (int n = 1; n <= 5; ++n) {
            auto level = std::make_shared<LevelProfile>();
            level->level = n;
            level->firstStarScore = 1000;
            level->secondStarScore = 2000;
            level->thirdStarScore = 3000;
            // The level table is global and outlives the runtime, which is why `TearDown` empties
            // it.
            Level::all[n] = level;
        }
        profile = runtime->CreateObject("Profile")->AddComponent<ProfileAssistant>();
        auto* menu = runtime->CreateObject("Menu")->AddComponent<MainMenuManager>();
        // The entry "user" carries the picture that the avatar check below expects, "avatar/7".
        menu->listBot = {{"Mia", "avatar/0", 0}, {"user", "avatar/7", 0}};
        GameObject* registry = runtime->CreateObject("ContentAssistant");
        // Kept inactive until `cItems` is filled, so the registry wakes with its items in place.
        registry->SetActive(false);
        registry->AddComponent<ContentAssistant>()->cItems = content::MapContentItems();
        registry->SetActive(true);
        runtime->Step(kFrame);
    }
    void TearDown() override { Level::all->clear(); }
    UserProfile& record() { return *profile->local_profile; }
    LevelButton* Button(int level) {
        GameObject* o = ContentAssistant::main->GetItem("LevelButton");
        auto* b = o->GetComponent<LevelButton>();
        // The level must be set before `Initialize`, which draws the button for that number.
        b->level = level;
        b->Initialize();
        return b;
    }
};

TEST_F(ButtonFixture, AStarNeedsABestScoreThatReachesItsThreshold) {
    // Each threshold is tried at one point below and exactly on it: 999 gives no star, 1000 gives
    // one. Scores far past the third still give three.
    const std::pair<int, int> cases[] = {{0, 0},    {999, 0},  {1000, 1}, {1999, 1},
                                         {2000, 2}, {2999, 2}, {3000, 3}, {99999, 3}};
    for (const auto& [best, stars] : cases) {
        record().SetScore(1, best);
        EXPECT_EQ(ScoreStarFromMemory::HowManyStars(1), stars) << best;
    }
    EXPECT_EQ(ScoreStarFromMemory::HowManyStars(6), 0) << "a level that is not registered";
}

TEST_F(ButtonFixture, TheStarsPictureFollowsTheStarsWon) {
    const std::pair<int, std::string> cases[] = {{500, ""},
                                                 {1500, content::MapStarsSprite(1)},
                                                 {2500, content::MapStarsSprite(2)},
                                                 {3500, content::MapStarsSprite(3)}};
    for (const auto& [best, sprite] : cases) {
        record().SetScore(2, best);
        // With level 3 reached, level 2 lies behind the player and is unlocked, so its stars are
        // on show.
        record().current_level = 3;
        LevelButton* b = Button(2);
        EXPECT_EQ(b->stars->srenderer->sprite, sprite) << best;
    }
}

struct ButtonCase {
    const char* what;
    int level;
    bool locked, avatar, pulses;
};

TEST_F(ButtonFixture, LocksNumbersAndTheAvatarFollowTheLevelReached) {
    // With 3 reached, the cases take one level below, the level itself and one above. Only the
    // equal one carries the avatar and pulses; only the higher one is locked.
    record().current_level = 3;
    const ButtonCase cases[] = {{"a level won", 2, false, false, false},
                                {"the level reached", 3, false, true, true},
                                {"a level ahead", 4, true, false, false}};
    for (const ButtonCase& c : cases) {
        LevelButton* b = Button(c.level);
        EXPECT_EQ(b->IsLocked(), c.locked) << c.what;
        EXPECT_EQ(b->background->sprite,
                  c.locked ? content::kLevelButtonLockedSprite : content::kLevelButtonSprite)
            << c.what;
        // The stars object is on for the level reached too, though no score has been set for it;
        // only a lock turns it off.
        EXPECT_EQ(b->stars->gameObject().activeSelf(), !c.locked) << c.what;
        EXPECT_EQ(b->level_number->text, std::to_string(c.level)) << c.what;
        EXPECT_EQ(b->AvatarPanel->activeSelf(), c.avatar) << c.what;
        if (c.avatar) {
            EXPECT_EQ(b->Avatar->sprite, "avatar/7") << "the player's own picture";
        }
        EXPECT_EQ(b->anim->isPlaying(), c.pulses) << c.what;
    }
}

TEST_F(ButtonFixture, ALockedButtonOpensNothing) {
    record().current_level = 2;
    Button(4)->OnClick();
    // `LevelProfile::main` is what a click fills in, so a null pointer means that the locked
    // button chose no level.
    EXPECT_FALSE(LevelProfile::main);
    Button(2)->OnClick();
    ASSERT_TRUE(LevelProfile::main);
    EXPECT_EQ(LevelProfile::main->level, 2);
    // The chosen level is global as well; left set, it would make the null check above fail if the
    // test were repeated in the same process.
    LevelProfile::main.reset();
}

}  // namespace
