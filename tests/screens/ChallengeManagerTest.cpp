/*
 * Drives the challenge page as a player would and checks what unlocking costs, saves and shows. A
 * test opens the page with a chosen number of stars, taps a row's button, answers the dialog and
 * runs frames while the stars are counted away. Results are read from the static star total, the
 * settings store and the parts of the row. The level registry is static too, so it is filled
 * before the pages are built and emptied after each test.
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
#include "screens/ChallengeManager.h"
#include "screens/UIAssistant.h"
#include "services/AudioAssistant.h"
#include "tests/support/MenuPages.h"

using namespace engine;

namespace {

// Groups are counted from the right, so the first may be shorter: 12345 gives "12.345". The pair
// 999 and 1000 marks where the first dot appears.
TEST(ChallengeTotal, DigitsAreGroupedByDots) {
    const std::pair<long long, const char*> cases[] = {{0, "0"},          {7, "7"},
                                                       {999, "999"},      {1000, "1.000"},
                                                       {12345, "12.345"}, {1234567, "1.234.567"}};
    for (const auto& [total, text] : cases) EXPECT_EQ(ChallengeManager::FormatTotal(total), text);
}

// The challenge page of the real game, its levels 301-321 registered, over a record
// in memory, on a 720 x 1280 screen.
struct ChallengeFixture : game_test::MenuPages {
    void SetUp() override {
        for (int n = 1; n <= 321; ++n) {
            auto level = std::make_shared<LevelProfile>();
            level->level = n;
            Level::all[n] = level;
        }
        BuildPages(true);
    }
    void TearDown() override { Level::all->clear(); }
    // The stars are set last, after the page has opened and settled, so the test's number replaces
    // whatever total the opening left.
    void Open(int stars) {
        ui->ShowPage("ChallengePanel");
        Frames(40);
        MainMenuManager::totalStar = stars;
    }
    GameObject* Row(int level) {
        return ui->gameObject().FindDescendant("ChallengePanel/List/Content/Challenge_" +
                                               std::to_string(level));
    }
    // A missing row gives null just like a missing part, so callers need only one check.
    GameObject* Part(int level, const std::string& path) {
        GameObject* row = Row(level);
        return row ? row->FindDescendant(path) : nullptr;
    }
    // A missing object or label yields a text that no expectation matches, so the test fails with
    // a readable message instead of crashing on null.
    std::string Text(GameObject* o) {
        const auto* label = o ? o->GetComponent<UILabel>() : nullptr;
        return label ? label->text : "<no label>";
    }
    // Playable means that the play text is shown and the price is not. A missing row counts as not
    // playable.
    bool Playable(int level) {
        GameObject* text = Part(level, "Play/Text");
        return text && text->activeSelf() && !Part(level, "Play/Star")->activeSelf();
    }
    // A failed ASSERT leaves only this function, not the test that called it. The frame after the
    // click lets its effects show before the caller looks.
    void Tap(GameObject* o) {
        ASSERT_NE(o, nullptr);
        ASSERT_TRUE(o->activeInHierarchy()) << o->name;
        // Straight through the button: the list may hold the row below the screen.
        o->GetComponent<UIButton>()->Click();
        Frames(1);
    }
    GameObject* Dialog(const std::string& name) { return ui->gameObject().FindChild(name); }
};

TEST_F(ChallengeFixture, EveryChallengeHasARowWithItsPartsAndItsTotal) {
    // The total is saved before the page opens, so the row can show it; 301 has none saved and
    // must read "0". The 21 rows are levels 301 to 321, both ends included.
    profile->local_profile->SetScoreTotal(302, 1234567);
    Open(0);
    const MainMenuManager& menu = *MainMenuManager::instane;
    ASSERT_EQ(menu.listChallange.size(), 21u);
    for (const Challange& c : menu.listChallange) {
        ASSERT_NE(Row(c.id), nullptr) << c.id;
        for (const char* part :
             {"Targets", "Stars", "Name", "Play", "Play/Text", "Play/Star", "Play/Image"})
            EXPECT_NE(Part(c.id, part), nullptr) << c.id << " " << part;
        EXPECT_EQ(Text(Part(c.id, "Play/Star")), std::to_string(c.star)) << "the price";
        EXPECT_FALSE(Playable(c.id)) << "locked at first";
    }
    EXPECT_EQ(Text(Part(301, "Name")), "0");
    EXPECT_EQ(Text(Part(302, "Name")), "1.234.567");
}

TEST_F(ChallengeFixture, UnlockingCountsTheStarsAwayOneBy007Seconds) {
    Open(12);
    // Taking the sounds empties the record, so the counts at the end cover only this unlock.
    AudioAssistant::TakeShots();
    Tap(Part(301, "Play"));
    GameObject* question = Dialog("Confirm");
    ASSERT_NE(question, nullptr) << "a confirmation first";
    Frames(30);
    Tap(question->FindDescendant("Card/Body/Yes"));
    // Ten steps, 0.07 s apart: the counter, the price and a star each time.
    std::vector<int> counts;
    // Read after the tap on Yes has already run one frame. The list below must still start at 11,
    // so the first star may not go in that frame.
    int last = MainMenuManager::totalStar;
    for (int frame = 0; frame < 90; ++frame) {
        Frames(1);
        if (MainMenuManager::totalStar != last) {
            last = MainMenuManager::totalStar;
            counts.push_back(last);
            // The back key waits until the last star is counted.
            if (last > 2) {
                EXPECT_TRUE(Common::isShowingDialogConfirm) << last;
            }
        }
    }
    EXPECT_EQ(counts, (std::vector<int>{11, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
    EXPECT_EQ(MainMenuManager::totalStar, 2);
    // Unlocking stores -1 under the challenge's key. The default of 0 keeps a key that was never
    // written from passing.
    EXPECT_EQ(store->GetInt("hhh1", 0), -1);
    EXPECT_FALSE(Common::isShowingDialogConfirm);
    EXPECT_TRUE(Playable(301)) << "the row turns playable";
    const std::vector<std::string> sounds = AudioAssistant::TakeShots();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "ChipHit"), 10);
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.back(), "TargetIsReached");
}

// The total can only be seen between frames, so a gap may be off by up to one frame. With frames
// of 1/60 s, 0.07 s is 4.2 frames, and the gaps seen are whole frames around that.
TEST_F(ChallengeFixture, TheStepsAre007SecondsApart) {
    Open(12);
    Tap(Part(301, "Play"));
    Frames(30);
    Tap(Dialog("Confirm")->FindDescendant("Card/Body/Yes"));
    const double start = runtime.unscaledTime();
    std::vector<double> at;
    int last = MainMenuManager::totalStar;
    for (int frame = 0; frame < 90; ++frame) {
        Frames(1);
        if (MainMenuManager::totalStar != last) {
            last = MainMenuManager::totalStar;
            at.push_back(runtime.unscaledTime() - start);
        }
    }
    ASSERT_EQ(at.size(), 10u);
    for (size_t i = 1; i < at.size(); ++i)
        EXPECT_NEAR(at[i] - at[i - 1], ChallengeManager::kStepSeconds, kFrame + 1e-6) << i;
}

// 29 stars is one short of the price of 30, the nearest case that must be refused. The refusal
// opens the alert in place of the confirmation, and the frames after closing it would reveal a
// late count or save.
TEST_F(ChallengeFixture, TooFewStarsShowTheAlertAndChangeNothing) {
    Open(29);
    Tap(Part(321, "Play"));  // "xxx6", 30 stars
    GameObject* alert = Dialog("Alert");
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(Dialog("Confirm"), nullptr);
    Frames(30);
    EXPECT_EQ(Text(alert->FindDescendant("Card/Body/Title")),
              LocalizationAssistant::Text("NotEnoughStarUnlock"));
    Tap(alert->FindDescendant("Card/Body/Yes"));
    Frames(60);
    EXPECT_EQ(MainMenuManager::totalStar, 29);
    EXPECT_FALSE(store->HasKey("xxx6"));
    EXPECT_FALSE(Playable(321));
}

TEST_F(ChallengeFixture, SayingNoChangesNothing) {
    Open(40);
    Tap(Part(303, "Play"));
    Frames(30);
    Tap(Dialog("Confirm")->FindDescendant("Card/Body/No"));
    // Longer than the 90 frames in which the tests above see a ten-star count finish, so a count
    // started in spite of the No would show.
    Frames(120);
    EXPECT_EQ(MainMenuManager::totalStar, 40);
    EXPECT_FALSE(store->HasKey("xxx2"));
}

TEST_F(ChallengeFixture, TheSharedKeyUnlocksBothOfItsChallenges) {
    Open(45);
    Tap(Part(317, "Play"));
    Frames(30);
    Tap(Dialog("Confirm")->FindDescendant("Card/Body/Yes"));
    Frames(180);
    EXPECT_TRUE(Playable(317));
    EXPECT_TRUE(Playable(320)) << "320 shares the key \"xxx5\"";
    EXPECT_EQ(MainMenuManager::totalStar, 25) << "the unlock counted 20 away";
    // Counted afresh, both prices go: 40 stars.
    for (int n = 1; n <= 15; ++n) {
        // A score of 5 passes the third threshold of 3, so each of the 15 levels earns three
        // stars, 45 in all. Taking 20 for 317 and 20 for 320 leaves 5, although the unlock itself
        // took 20 only once.
        Level::all[n]->firstStarScore = 1;
        Level::all[n]->secondStarScore = 2;
        Level::all[n]->thirdStarScore = 3;
        profile->local_profile->SetScore(n, 5);
    }
    profile->local_profile->current_level = 15;
    MainMenuManager::instane->getTotalStar();
    EXPECT_EQ(MainMenuManager::totalStar, 15 * 3 - 40);
    // An unlocked row plays its level through the challenge popup.
    Tap(Part(320, "Play"));
    ASSERT_TRUE(LevelProfile::main);
    EXPECT_EQ(LevelProfile::main->level, 320);
    Frames(30);
    EXPECT_EQ(ui->GetCurrentPage(), "LevelSelectedChallage");
    // The chosen level is static and would otherwise still be set when the next test starts.
    LevelProfile::main.reset();
}

TEST_F(ChallengeFixture, AChallengeWhoseLevelIsMissingCannotBeBoughtAndSaysSo) {
    // The level goes after the pages are built but before this one opens, so the row has to notice
    // the gap after that. Its neighbour 306 keeps its level and shows that only the row without
    // one is closed.
    Level::all->erase(305);
    Open(50);
    EXPECT_FALSE(Part(305, "Play")->GetComponent<UIButton>()->interactable);
    EXPECT_TRUE(Part(306, "Play")->GetComponent<UIButton>()->interactable);
    EXPECT_TRUE(Part(305, "Soon")->activeSelf()) << "the row tells the level is to come";
    EXPECT_EQ(Text(Part(305, "Soon")), "Coming soon");
    EXPECT_FALSE(Part(306, "Soon")->activeSelf());
}

}  // namespace
