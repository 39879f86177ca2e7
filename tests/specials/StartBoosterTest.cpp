// The start-up boosters: equipped on a level's start card, each spends one item when
// the board stands and releases its chips in steps as the level's limit runs down.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/UIButton.h"
#include "screens/DialogConfirm.h"
#include "specials/CrossBomb.h"
#include "specials/SUBoosterButton.h"
#include "specials/SimpleBomb.h"
#include "tests/specials/BoosterFixture.h"

using namespace boostertest;

namespace {

// No match stands and no chip falls: released chips stay where they land.
const char* kStill = R"({"limit": 20, "rows": [
    "RGBYPO",
    "GBYPOR",
    "BYPORG",
    "YPORGB",
    "PRRGBY",
    "RGBYPR"]})";

// Counts living chips by the type their logic reports. Chips without logic or already being
// destroyed are left out, so a bomb that is going off no longer counts.
int Chips(engine::Runtime& runtime, ChipKind kind) {
    int n = 0;
    for (const Chip* c : runtime.FindObjectsOfType<Chip>())
        if (c->logic && c->logic->GetChipType() == kind && !c->destroying) ++n;
    return n;
}

// One point in the countdown: the moves left, and how many pairs of one area bomb and one cross
// bomb must stand on the board by then.
struct PaceCase {
    int movesLeft;
    int pairs;  // pairs released so far
};

// The booster goes into the bag before Play, because it is spent as the board comes to stand.
TEST_F(BoosterGame, TheBombsOfTwentyMovesComeAtTheStartAndBelowFifteenTenAndFive) {
    SUBoosterButton::bag->push_back("bombs");
    Play(kStill, {{"bombs", 1}});
    EXPECT_EQ(Count("bombs"), 0) << "spent once, as the board stands";
    EXPECT_TRUE(SUBoosterButton::bag->empty()) << "to be equipped again for the next level";
    // The moves run down as a player spends them.
    const std::vector<PaceCase> cases = {{20, 1}, {15, 1}, {14, 2}, {10, 2}, {9, 3},
                                         {6, 3},  {5, 3},  {4, 4},  {1, 4}};
    // The cases share one board and must run in falling order, as released bombs stay and add up.
    // Each bound is strict: 15 moves still show one pair and 14 show two, and after the fourth
    // pair at 4 no further one comes at 1.
    for (const PaceCase& c : cases) {
        SCOPED_TRACE(c.movesLeft);
        session().movesCount = c.movesLeft;
        // Gives a release time to finish before the chips are counted.
        Seconds(1.5f);
        EXPECT_EQ(Chips(*runtime, ChipKind::SimpleBomb), c.pairs);
        EXPECT_EQ(Chips(*runtime, ChipKind::CrossBomb), c.pairs);
    }
}

// The bag is emptied here as well, although there was no item to spend.
TEST_F(BoosterGame, AnEquippedBoosterWithNoneLeftReleasesNothing) {
    SUBoosterButton::bag->push_back("rainbow");
    Play(kStill, {{"rainbow", 0}});
    Seconds(1.5f);
    EXPECT_EQ(Chips(*runtime, ChipKind::RainbowHeart), 0);
    EXPECT_TRUE(SUBoosterButton::bag->empty());
}

// A level to open the card for, whether the button can then be pressed, and whether the booster
// put in the bag beforehand is still there.
struct LockCase {
    int level;
    bool usable;
    bool equippedAfter;
};

TEST_F(BoosterGame, BelowItsUnlockLevelAStartBoosterIsUnequippedAndCannotBePressed) {
    // The card once, so its buttons have woken (a button that wakes starts unequipped).
    LevelProfile::main = std::make_shared<LevelProfile>();
    UIAssistant::main->ShowPage("LevelSelectedPopup");
    StepUntil([] { return content::PageIsShown("LevelSelectedPopup"); }, 3);
    UIAssistant::main->ShowPage("MainMenu");
    StepUntil([] { return content::PageIsShown("MainMenu"); }, 3);
    // The rainbow hearts unlock at level 5.
    const std::vector<LockCase> cases = {{5, true, true}, {4, false, false}, {9, true, true}};
    // Every round grants the item and equips it again, so only the level decides the outcome.
    // Level 5 itself is already open, level 4 is not, and level 9 comes after the locked round to
    // show that the lock does not stick.
    for (const LockCase& c : cases) {
        SCOPED_TRACE(c.level);
        record().SetItem("rainbow", 1);
        *SUBoosterButton::bag = {"rainbow"};
        auto level = std::make_shared<LevelProfile>();
        level->level = c.level;
        LevelProfile::main = level;
        // The level has to be in LevelProfile::main before the card opens, as the lock depends on
        // it.
        UIAssistant::main->ShowPage("LevelSelectedPopup");
        ASSERT_TRUE(StepUntil([] { return content::PageIsShown("LevelSelectedPopup"); }, 3));
        engine::GameObject* button =
            Find("LevelSelectedPopup/Card/Body/StartBoosters/SUBooster_rainbow");
        ASSERT_NE(button, nullptr);
        auto* locker = button->GetComponent<SUBoosterLocker>();
        // The levels in the cases only make sense around this value, so a changed unlock level
        // stops the test here.
        ASSERT_EQ(locker->unlockFrom, 5);
        EXPECT_EQ(button->GetComponent<engine::UIButton>()->interactable, c.usable);
        EXPECT_EQ(SUBoosterButton::InBag("rainbow"), c.equippedAfter);
        // The mark needs both a usable button and an equipped booster.
        EXPECT_EQ(button->FindChild("Selected")->activeSelf(), c.usable && c.equippedAfter);
        // Leaving the card lets the next round show it anew for its own level.
        UIAssistant::main->ShowPage("MainMenu");
        StepUntil([] { return content::PageIsShown("MainMenu"); }, 3);
    }
}

TEST_F(BoosterGame, AStartBoosterButtonEquipsWhatThePlayerHasAndOffersToBuyWhatTheyLack) {
    auto level = std::make_shared<LevelProfile>();
    level->level = 9;
    LevelProfile::main = level;
    // One item of the first booster, none of the second and 100 of the currency lead the two
    // buttons down different paths.
    record().SetItem("bombs", 1);
    record().SetItem("ladybird", 0);
    record().SetItem("seed", 100);
    UIAssistant::main->ShowPage("LevelSelectedPopup");
    ASSERT_TRUE(StepUntil([] { return content::PageIsShown("LevelSelectedPopup"); }, 3));
    const std::string row = "LevelSelectedPopup/Card/Body/StartBoosters/";
    Press(row + "SUBooster_bombs");
    EXPECT_TRUE(SUBoosterButton::InBag("bombs"));
    Press(row + "SUBooster_bombs");
    EXPECT_FALSE(SUBoosterButton::InBag("bombs")) << "a second press takes it off";

    // With none held, this press opens the dialog instead of equipping.
    Press(row + "SUBooster_ladybird");
    Step(2);
    engine::GameObject* dialog = UIAssistant::main->gameObject().FindChild("DialogBuy");
    ASSERT_NE(dialog, nullptr) << "none held: the purchase is offered";
    Seconds(0.5f);
    // Accepting takes 60 from the 100 held, leaving 40, and adds one ladybird. It also equips the
    // booster, with no second press on its button.
    Press("DialogBuy/Card/Body/Yes");
    EXPECT_EQ(record().GetItem("ladybird"), 1);
    EXPECT_EQ(record().GetItem("seed"), 40) << "the ladybirds cost 60 coins";
    EXPECT_TRUE(SUBoosterButton::InBag("ladybird")) << "bought and equipped";
}

}  // namespace
