// The in-game boosters as a player uses them: a shelf button, the page "Booster", a
// tap or a drag on the board, the item spent only when the booster acts.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "board/Blockers.h"
#include "board/ChipKinds.h"
#include "board/Jelly.h"
#include "engine/Physics2D.h"
#include "engine/ui/UIButton.h"
#include "session/ControlAssistant.h"
#include "specials/BoosterBomb.h"
#include "specials/BoosterButton.h"
#include "specials/BoosterRocket.h"
#include "specials/BoosterShake.h"
#include "tests/specials/BoosterFixture.h"

using namespace boostertest;

namespace {

// No match stands; the only moves are (3,2)-(3,1) and (0,1)-(0,0).
const char* kBoard = R"({"rows": [
    "RGBYPO",
    "GBYPOR",
    "BYPORG",
    "YPORGB",
    "PRRGBY",
    "RGBYPR"]})";

// The same board (on a jelly level) with a stone, two drops, a blocked cell on jelly, a
// chip on jelly, a chip under a branch and an empty cell.
const char* kMixedBoard = R"({"target": "Jelly", "rows": [
    "RGBYP.",
    "GSYPDR",
    "BYKORG",
    "YHORJB",
    "PRRGWY",
    "RGBYPR"]})";

// A cell to tap, with the words that SCOPED_TRACE adds to a failure, so the message says which
// cell of the table went wrong.
struct TargetCase {
    const char* name;
    int x, y;
    bool taken;
};

// The refused cells are tapped first, with a single item in stock. A tap wrongly taken would show
// as a count of 0, a missing booster object or another page, and the ordinary chip at the end
// proves that the same booster was still waiting.
TEST_F(BoosterGame, TheBombAndTheFingerTakeOnlyAnOrdinaryChipAndKeepWaitingOtherwise) {
    for (const char* booster : {"xbomb", "finger"}) {
        SCOPED_TRACE(booster);
        Play(kMixedBoard, {{booster, 1}});
        // A special chip on the board to tap.
        FieldAssistant::main->AddPowerup(int2{0, 5}, ChipKind::SimpleBomb);
        // The chip has just been put on the board, and a shelf button does nothing on a busy
        // board, so the board settles first.
        WaitCalm();
        StartBooster(booster);
        // The first string of the layout is the top row and y counts up from the bottom: (0,5) is
        // the first letter of "RGBYP." and (1,4) is the S of "GSYPDR".
        const std::vector<TargetCase> refused = {
            {"a special chip", 0, 5, false}, {"a stone", 1, 4, false},
            {"a sugar drop", 4, 4, false},   {"a honey drop", 1, 2, false},
            {"a blocked cell", 2, 3, false}, {"an empty cell", 5, 5, false},
        };
        for (const TargetCase& c : refused) {
            SCOPED_TRACE(c.name);
            Tap(c.x, c.y);
            // Two seconds give a wrongly accepted tap the time to act, so that a late spending or
            // a late change of page is still seen by the checks.
            Seconds(2);
            EXPECT_EQ(Count(booster), 1) << "spent on a cell it does not take";
            EXPECT_EQ(BoosterObjects(), 1) << "the booster stopped waiting";
            EXPECT_EQ(page(), "Booster");
        }
        Tap(3, 0);  // an ordinary chip
        // The return to "Field" marks the end of the booster's work, so the count, the object and
        // the new kind are read only after it.
        ASSERT_TRUE(StepUntil([this] { return page() == "Field"; }, 4));
        EXPECT_EQ(Count(booster), 0);
        EXPECT_EQ(BoosterObjects(), 0);
        const std::string kind = KindAt(3, 0);
        // The bomb has one outcome. The finger draws its kind at random, so any of the four that
        // KindFor can give is accepted here, and the draw itself is tested below with fixed
        // numbers.
        if (std::string(booster) == "xbomb")
            EXPECT_EQ(kind, "BigBomb");
        else
            EXPECT_TRUE(kind == "SimpleBomb" || kind == "CrossBomb" || kind == "ColorBomb" ||
                        kind == "RainbowHeart")
                << kind;
    }
}

// The cases stand on both sides of each threshold, and a threshold belongs to the kind above it:
// 0.3499 is still a SimpleBomb, 0.35 already a CrossBomb. The limits 0.35, 0.7 and 0.9 give shares
// of 35, 35, 20 and 10 percent to an even draw from 0 to 1.
TEST(BoosterFinger, TheDrawDecidesTheKind) {
    const struct {
        float r;
        ChipKind kind;
    } cases[] = {{0.0f, ChipKind::SimpleBomb},     {0.3499f, ChipKind::SimpleBomb},
                 {0.35f, ChipKind::CrossBomb},     {0.5f, ChipKind::CrossBomb},
                 {0.6999f, ChipKind::CrossBomb},   {0.7f, ChipKind::ColorBomb},
                 {0.8999f, ChipKind::ColorBomb},   {0.9f, ChipKind::RainbowHeart},
                 {0.9999f, ChipKind::RainbowHeart}};
    for (const auto& c : cases) EXPECT_EQ(BoosterFinger::KindFor(c.r), c.kind) << c.r;
}

TEST_F(BoosterGame, TheBombKeepsTheColourOfTheChipItTurns) {
    Play(kBoard, {{"xbomb", 1}});
    // The colour is kept as a number and the chip is looked up again by its cell afterwards, so
    // the test holds whether the chip is changed in place or replaced by a new one.
    const int colour = ChipAt(2, 2)->id;
    StartBooster("xbomb");
    Tap(2, 2);
    ASSERT_TRUE(StepUntil([this] { return page() == "Field"; }, 4));
    ASSERT_EQ(KindAt(2, 2), "BigBomb");
    EXPECT_EQ(ChipAt(2, 2)->id, colour);
}

TEST_F(BoosterGame, TheHammerHitsTheChipOrOnlyTheBlockerAndJellyOfItsCellAndRefusesADrop) {
    // Three items and two hits: the count goes 3, 2, 1, and the refused drops between the hits
    // must leave it at 2.
    Play(kMixedBoard, {{"spoon", 3}});
    // A blocked cell without a chip: the block and the jelly take one hit, and nothing
    // else on the board changes.
    Block* block = Slot::GetSlot(2, 3)->block.As<Block>().get();
    ASSERT_NE(block, nullptr);
    // Both levels are noted before the hit, so the checks below ask for a loss of exactly one
    // whatever levels the board starts with.
    const int blockLevel = block->level;
    const int jellyLevel = Slot::GetSlot(2, 3)->jelly->level;
    // Handles instead of plain pointers: a handle reads as false once its chip is gone, so a chip
    // destroyed in the meantime can still be asked about.
    std::vector<engine::Handle<Chip>> others;
    for (Slot* s : Slot::all->Values())
        if (s->chip()) others.emplace_back(s->chip());
    StartBooster("spoon");
    Tap(2, 3);
    ASSERT_TRUE(StepUntil([this] { return page() == "Field"; }, 4));
    EXPECT_EQ(Count("spoon"), 2);
    EXPECT_EQ(block->level, blockLevel - 1);
    EXPECT_EQ(Slot::GetSlot(2, 3)->jelly->level, jellyLevel - 1);
    for (const auto& c : others) EXPECT_TRUE(c && !c->destroying) << "a chip elsewhere was hit";

    // A drop is refused, of any kind.
    WaitCalm();
    // One booster serves the rest of the test. The taps on the sugar drop at (4,4) and the honey
    // drop at (1,2) must leave it waiting, because the tap on (4,2) further down uses it without
    // another press on the shelf.
    StartBooster("spoon");
    for (const auto& [x, y] : {std::pair{4, 4}, std::pair{1, 2}}) {
        Tap(x, y);
        Seconds(1.5f);
        EXPECT_EQ(Count("spoon"), 2);
        EXPECT_EQ(page(), "Booster");
    }
    // An ordinary chip on jelly: the chip and the jelly.
    const engine::Handle<Chip> chip(ChipAt(4, 2));
    Tap(4, 2);
    ASSERT_TRUE(StepUntil([this] { return page() == "Field"; }, 4));
    EXPECT_EQ(Count("spoon"), 1);
    // A chip that was hit may be gone already or still be playing its end, and either counts as
    // hit.
    EXPECT_TRUE(!chip || chip->destroying);
    // The same goes for the jelly: it fails the check only if it is still in the cell and not on
    // its way out.
    EXPECT_FALSE(Slot::GetSlot(4, 2)->jelly && !Slot::GetSlot(4, 2)->jelly->removing);
}

TEST_F(BoosterGame, TheSwitchSwapsChipsThatMakeNothingAndSpendsNoMove) {
    Play(kBoard, {{"hand", 1}});
    // Both counters are noted first: the booster's swap must leave them alone, while the real move
    // at the end must take exactly one from movesCount.
    const int moves = session().movesCount;
    const int swaps = session().swapEvent;
    // This pair is not one of the two moves of the board, so a player's own drag here would be
    // played back. If the chips stay exchanged, it is the booster that did it.
    const engine::Handle<Chip> a(ChipAt(4, 4)), b(ChipAt(5, 4));
    StartBooster("hand");
    Drag(4, 4, 5, 4);
    ASSERT_TRUE(StepUntil([this] { return page() == "Field"; }, 4));
    WaitCalm();
    // The chips themselves are compared, not their colours, so two new chips of fitting colours
    // would not pass for a swap.
    EXPECT_EQ(ChipAt(4, 4), b.get());
    EXPECT_EQ(ChipAt(5, 4), a.get());
    EXPECT_EQ(session().movesCount, moves);
    EXPECT_EQ(session().swapEvent, swaps);
    EXPECT_EQ(Count("hand"), 0);
    // The board's drags are the player's swaps again: a drag that makes nothing plays back
    // and costs nothing either, a real move costs one.
    Drag(3, 2, 3, 1);
    WaitCalm();
    EXPECT_EQ(session().movesCount, moves - 1);
}

TEST_F(BoosterGame, TheSwitchDoesNotTakeADragOfAChipHeldByABranch) {
    Play(kMixedBoard, {{"hand", 1}});
    const engine::Handle<Chip> held(ChipAt(4, 1));
    StartBooster("hand");
    // (4,1) is the chip under the branch and (4,0) an ordinary chip below it, so the branch is
    // what makes the drag fail.
    Drag(4, 1, 4, 0);
    Seconds(2);
    EXPECT_EQ(Count("hand"), 1);
    EXPECT_EQ(ChipAt(4, 1), held.get());
    EXPECT_EQ(page(), "Booster");
}

TEST_F(BoosterGame, ARocketFliesUpTheTappedColumnAndSpendsItsItem) {
    Play(kBoard, {{"rocket", 1}});
    std::vector<engine::Handle<Chip>> column, others;
    // The chips are sorted into the two lists before the launch, so each is judged by the column
    // it stood in at the start and not by where it may have fallen since.
    for (Slot* s : Slot::all->Values()) (s->x() == 2 ? column : others).emplace_back(s->chip());
    StartBooster("rocket");
    Tap(2, 3);
    ASSERT_TRUE(StepUntil([this] { return page() == "Field"; }, 4));
    EXPECT_EQ(Count("rocket"), 0);
    Seconds(3);
    // The column holds six chips and each hit is a matter of chance, so only two are asked for.
    // With one miss in five and independent draws, fewer than two hits in six come up about 0.16
    // percent of the time.
    int hit = 0;
    for (const auto& c : column) hit += !c || c->destroying;
    EXPECT_GE(hit, 2) << "a rocket misses one chip in five, not most of them";
    for (const auto& c : others) EXPECT_TRUE(c) << "a chip outside the column was hit";
    EXPECT_GT(session().score, 0);
    EXPECT_EQ(runtime->FindObjectOfType<RocketControl>(), nullptr) << "the rocket is gone";
}

// The index is the number drawn. For a chip, 8 and 9 give a factor of 0, which is the miss: two
// draws of ten, or one in five. For a cell only 7 of the draws 0 to 7 spares it, one in eight. The
// test after this one looks for the same shares in real hits.
TEST(RocketControl, EachDrawOfAChipHitScoresOrMisses) {
    const float factors[10] = {0.2f, 0.2f, 0.3f, 0.3f, 0.3f, 0.3f, 0.6f, 0.6f, 0, 0};
    for (int n = 0; n < 10; ++n) EXPECT_FLOAT_EQ(RocketControl::ChipHit(n), factors[n]) << n;
    for (int n = 0; n < 8; ++n) EXPECT_EQ(RocketControl::SlotHit(n), n != 7) << n;
}

TEST_F(BoosterGame, OverManyHitsTheRocketMissesAboutOneChipInFiveAndOneCellInEight) {
    // Jelly of two layers under every chip, on a still board.
    Play(
        R"({"target": "Jelly", "rows": ["rgbypo", "gbypor", "byporg", "yporgb", "prrgby", "rgbypr"],
             "legend": {"r": {"chip": "SimpleChip", "color_id": 1, "jelly_level": 2},
                        "g": {"chip": "SimpleChip", "color_id": 2, "jelly_level": 2},
                        "b": {"chip": "SimpleChip", "color_id": 3, "jelly_level": 2},
                        "y": {"chip": "SimpleChip", "color_id": 4, "jelly_level": 2},
                        "p": {"chip": "SimpleChip", "color_id": 5, "jelly_level": 2},
                        "o": {"chip": "SimpleChip", "color_id": 6, "jelly_level": 2}}})");
    // With its routines stopped and play switched off, the session does not work on the board
    // between the rounds, so the counts below come from the trigger calls.
    session().StopAllRoutines();
    session().isPlaying = false;
    // A rocket that never flies (nor times out): only its trigger is asked.
    auto* rocket = runtime->CreateObject("Rocket")->AddComponent<RocketControl>();
    rocket->SetEnabled(false);
    int chips = 0, missed = 0, cells = 0, spared = 0;
    for (int round = 0; round < 40; ++round) {
        for (Slot* s : Slot::all->Values()) {
            // Set back to two layers in each round. A hit takes a layer off, so a level still at 2
            // right after the call means the draw spared the cell, and the jelly never runs out
            // over the forty rounds.
            s->jelly->level = 2;
            rocket->OnTriggerEnter2D(s->gameObject().GetComponent<engine::Collider2D>());
            ++cells;
            spared += s->jelly->level == 2;
        }
        for (Slot* s : Slot::all->Values()) {
            Chip* c = s->chip();
            ASSERT_NE(c, nullptr);
            rocket->OnTriggerEnter2D(c->gameObject().GetComponent<engine::Collider2D>());
            ++chips;
            // A chip that is hit is marked as destroying within the call itself, so the mark can
            // be read at once, without a step in between.
            missed += !c->destroying;
        }
        // The destroyed chips go; new ones take their cells.
        Seconds(0.5f);
        // The next round asserts a chip in each cell, so the gaps left by the hits have to be
        // filled here.
        for (Slot* s : Slot::all->Values())
            if (!s->chip())
                FieldAssistant::main->GetNewSimpleChip(s->coord, s->gameObject().position());
    }
    // Forty rounds over 36 cells make 1440 draws of each sort. The spread of the measured share is
    // then about 0.011 for the chips and 0.009 for the cells, so a margin of 0.04 is more than
    // three and a half times the spread, and a chance failure is rare.
    EXPECT_NEAR(static_cast<double>(missed) / chips, 0.2, 0.04) << missed << " of " << chips;
    EXPECT_NEAR(static_cast<double>(spared) / cells, 0.125, 0.04) << spared << " of " << cells;
}

TEST_F(BoosterGame, TheShakerShufflesACalmBoardOnceAndSpendsItsItem) {
    Play(kBoard, {{"shaker", 2}});
    // The colours are listed in the order of Slot::all, and the second list is made in the same
    // order, so the lists differ as soon as one cell has changed its colour.
    std::vector<int> before;
    for (Slot* s : Slot::all->Values()) before.push_back(s->chip()->id);
    PressShelf("shaker");
    PressShelf("shaker");  // a second press while it shakes
    EXPECT_TRUE(*BoosterShake::busy);
    ASSERT_TRUE(StepUntil([] { return !*BoosterShake::busy; }, 8));
    std::vector<int> after;
    for (Slot* s : Slot::all->Values()) after.push_back(s->chip()->id);
    EXPECT_NE(after, before);
    // The second item is there to be lost: had the press during the shake been kept for later,
    // these four seconds would let it start and spend that item.
    Seconds(4);
    EXPECT_EQ(Count("shaker"), 1) << "one shake for two presses";
    EXPECT_EQ(page(), "Field") << "the shaker needs no booster page";
}

TEST_F(BoosterGame, ACancelledBoosterCostsNothingAndGivesTheBoardItsDragsBack) {
    for (const char* item : {"spoon", "hand", "rocket"}) {
        SCOPED_TRACE(item);
        Play(kBoard, {{item, 1}});
        StartBooster(item);
        Press("Booster/Banner/Body/Cancel");
        Tap(2, 2);  // too late: it is cancelled
        ASSERT_TRUE(StepUntil([this] { return page() == "Field"; }, 2));
        // The cancelled object stays for kRemoveSeconds before it goes; the 0.2 is a margin for
        // the last step.
        Seconds(BoosterCancel::kRemoveSeconds + 0.2f);
        EXPECT_EQ(BoosterObjects(), 0);
        EXPECT_EQ(Count(item), 1);
        // A waiting booster keeps the board's input switched off. If the cancel did not switch it
        // on again, the drag below, which is a valid move, would cost nothing and the last check
        // would fail.
        EXPECT_TRUE(ControlAssistant::main->enabled());
        const int moves = session().movesCount;
        Drag(3, 2, 3, 1);
        WaitCalm();
        EXPECT_EQ(session().movesCount, moves - 1) << "the board takes the player's swaps";
    }
}

TEST_F(BoosterGame, AHammerCancelledMidSwingLeavesThePagesFree) {
    Play(kBoard, {{"spoon", 1}});
    StartBooster("spoon");
    Tap(1, 1);
    // The swing raises this counter. The object that raised it is removed before the swing is
    // over, so the test makes sure that the count still comes back to 0 and that the page "Pause"
    // can be shown.
    EXPECT_GT(*CPanel::uiAnimation, 0) << "the swing holds the pages";
    // Cancelled at once: its object goes a second later, before the swing has ended.
    Find("Booster/Banner/Body/Cancel")->GetComponent<engine::UIButton>()->Click();
    Seconds(BoosterCancel::kRemoveSeconds + 0.05f);
    ASSERT_EQ(BoosterObjects(), 0);
    // One more second takes the test past the moment when the swing would have ended. A counter
    // lowered twice, by the removal and by that end, would then stand below 0.
    Seconds(1);
    EXPECT_EQ(BoosterObjects(), 0);
    EXPECT_EQ(*CPanel::uiAnimation, 0);
    UIAssistant::main->ShowPage("Pause");
    Seconds(0.5f);
    EXPECT_EQ(page(), "Pause");
}

TEST_F(BoosterGame, AnyPageShownEndsAWaitingBooster) {
    Play(kBoard, {{"finger", 1}});
    StartBooster("finger");
    EXPECT_FALSE(ControlAssistant::main->enabled()) << "the board's input is off meanwhile";
    Seconds(0.5f);
    UIAssistant::main->ShowPage("Pause");
    // Two steps are enough here. A page shown over the booster ends it at once, unlike the cancel
    // button, whose object stays for kRemoveSeconds.
    Step(2);
    EXPECT_EQ(BoosterObjects(), 0);
    EXPECT_TRUE(ControlAssistant::main->enabled());
    EXPECT_EQ(Count("finger"), 1);
}

TEST_F(BoosterGame, AShelfButtonWithNoneOpensTheStoreAndRecordsTheBooster) {
    Play(kBoard, {{"xbomb", 0}});
    PressShelf("xbomb");
    ASSERT_TRUE(StepUntil([this] { return page() == "Store"; }, 2));
    // No booster is started, yet the static id keeps the item that was asked for while the store
    // is open.
    EXPECT_EQ(*BoosterButton::boosterSelectedId, "xbomb");
    EXPECT_EQ(BoosterObjects(), 0);
}

TEST_F(BoosterGame, AShelfButtonDoesNothingWhileTheBoardIsBusy) {
    Play(kBoard, {{"spoon", 1}});
    Drag(3, 2, 3, 1);  // a match: the board is busy for a while
    // This guards the test itself: on a calm board the press below would rightly start the
    // booster, and the checks would say nothing about a busy one.
    ASSERT_FALSE(Calm());
    PressShelf("spoon");
    EXPECT_EQ(page(), "Field");
    EXPECT_EQ(BoosterObjects(), 0);
}

// A calm board that takes no move of the player takes no booster either: the
// booster's page would stand over the level's end and swallow its result page.
class ShelfRefusal
    : public BoosterGame,
      public ::testing::WithParamInterface<std::pair<const char*, void (*)(SessionAssistant&)>> {};

TEST_P(ShelfRefusal, AShelfButtonDoesNothing) {
    Play(kBoard, {{"spoon", 1}});
    WaitCalm();
    // The board is calm before the parameter changes one field of the session, so the refusal
    // comes from that field and not from a busy board, which the test above covers.
    ASSERT_TRUE(SessionAssistant::main->CanIWait());
    GetParam().second(*SessionAssistant::main);
    PressShelf("spoon");
    EXPECT_NE(page(), "Booster");
    EXPECT_EQ(BoosterObjects(), 0);
    EXPECT_EQ(Count("spoon"), 1);
}

// The unary plus turns a lambda without captures into a plain function pointer, the type that the
// fixture's parameter declares. The first half of each pair ends up in the test's name, so it may
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    WhenTheBoardTakesNoMove, ShelfRefusal,
    ::testing::Values(std::make_pair(
                          "TheMovesRanOutAndTheBoardIsLeaving",
                          +[](SessionAssistant& s) { s.limitationRoutineIsOver = true; }),
                      std::make_pair(
                          "TheOpponentsTurn", +[](SessionAssistant& s) { s.iteraction = false; }),
                      std::make_pair(
                          "NoMoveIsLeft", +[](SessionAssistant& s) { s.movesCount = 0; })),
    [](const auto& info) { return std::string(info.param.first); });

// The names in `offered` must stand in the order in which the test walks the shelf, because the
// two lists are compared element by element.
struct ShelfCase {
    const char* name;
    const char* limitation;
    std::vector<std::string> offered;
};

TEST_F(BoosterGame, TheShelfOffersTheButtonsOfTheLevelsLimit) {
    // The lists differ only in "hand", the swap that spends no move: a level limited by time does
    // not offer it.
    const std::vector<ShelfCase> cases = {
        {"moves", "Moves", {"spoon", "finger", "xbomb", "rocket", "xrocket", "hand", "shaker"}},
        {"time", "Time", {"spoon", "finger", "xbomb", "rocket", "xrocket", "shaker"}},
    };
    for (const ShelfCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Back to the menu first: the shelf looks at the level when its bar comes up.
        UIAssistant::main->ShowPage("MainMenu");
        StepUntil([] { return content::PageIsShown("MainMenu"); }, 3);
        // The layout is parsed, given its limit and written back to text, so both cases play the
        // same board and differ only in the kind of limit.
        nlohmann::json level = nlohmann::json::parse(kBoard);
        level["limitation"] = c.limitation;
        level["limit"] = 60;
        Play(level.dump());
        std::vector<std::string> shown;
        for (const char* item : {"spoon", "finger", "xbomb", "rocket", "xrocket", "hand", "shaker"})
            if (ShelfButton(item)->activeSelf()) shown.push_back(item);
        EXPECT_EQ(shown, c.offered);
    }
}

}  // namespace
