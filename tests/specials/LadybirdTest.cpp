/*
 * Checks how a ladybird chooses a cell, flies to it and strikes it, how a merge sends out a swarm,
 * and which cells the big bomb and the area merge clear. FindTarget reserves the cell it returns
 * in the static Ladybird::targetStack, so that no other bird picks it; a test that asks again for
 * the same choice has to clear that list in between. A bird is set off by destroying its chip,
 * which leaves its cell and holds gravity until the flight is over. Many tests therefore end by
 * checking that the shared lists are empty again.
 */
#include "board/Blockers.h"
#include "specials/BigBomb.h"
#include "specials/Ladybird.h"
#include "tests/specials/SpecialsFixture.h"

namespace specialstest {
namespace {

struct LadybirdTest : SpecialsFixture {
    // Gives null for a cell without a chip. A bird in flight has left its cell and is not found
    // this way, so a test fetches the bird before setting it off.
    Ladybird* Bird(int x, int y) {
        Chip* c = ChipAt(x, y);
        return c ? c->gameObject().GetComponent<Ladybird>() : nullptr;
    }
};

TEST_F(LadybirdTest, FliesToATargetAndCrushesIt) {
    BuildStill(R"({
      "rows": ["L....", ".....", "....."],
      "legend": {".": {"chip": "SimpleChip"}, "L": {"chip": "Ladybird"}}
    })");
    Ladybird* bird = Bird(0, 2);
    ASSERT_NE(bird, nullptr);
    // The chip is kept in a variable because ChipAt no longer finds it once it has taken off.
    Chip* chip = ChipAt(0, 2);
    chip->DestroyChip();
    Step();
    ASSERT_TRUE(bird->target);
    // The coordinates are copied during the flight, since the bird they are read from does not
    // outlast the strike.
    const int2 target = bird->target->coord;
    EXPECT_TRUE(Ladybird::InTargetStack(bird->target.get()));
    // In flight: out of its cell, gravity held.
    EXPECT_EQ(chip->slot.get(), nullptr);
    EXPECT_FALSE(Chip::gravityBlockers->empty());
    RunOut();
    EXPECT_EQ(Lost(), (Cells{{0, 2}, {target.x, target.y}}));
    EXPECT_TRUE(Ladybird::targetStack->empty());
    EXPECT_TRUE(Chip::gravityBlockers->empty());
}

TEST_F(LadybirdTest, LadybirdsSetOffTogetherNeverShareATarget) {
    BuildStill(R"({
      "rows": ["LLLL", "LLLL", "...."],
      "legend": {".": {"chip": "SimpleChip"}, "L": {"chip": "Ladybird"}}
    })");
    std::vector<Ladybird*> birds;
    for (int x = 0; x < 4; ++x)
        for (int y = 1; y < 3; ++y) birds.push_back(Bird(x, y));
    // All eight are set off before the board takes a step, so they are in the air together. There
    // are only four ordinary chips, so at least four birds have to aim at cells where ladybirds
    // stood, and the reservations must keep them apart there too.
    for (Ladybird* b : birds) b->_chip->DestroyChip();
    Step();
    std::set<const Slot*> targets;
    for (Ladybird* b : birds) {
        ASSERT_TRUE(b->target);
        targets.insert(b->target.get());
    }
    EXPECT_EQ(targets.size(), birds.size());
    RunOut();
    EXPECT_TRUE(Ladybird::targetStack->empty());
}

TEST_F(LadybirdTest, OnABlockLevelPrefersFreeBlocksThenAnyFreeCell) {
    BuildStill(R"({
      "target": "Block",
      "rows": ["L.#", "..#", "..."],
      "legend": {".": {"chip": "SimpleChip"}, "L": {"chip": "Ladybird"},
                 "#": {"block_type": "Block", "block_level": 1}}
    })");
    Ladybird* bird = Bird(0, 2);
    std::set<std::pair<int, int>> chosen;
    // The stack is left alone between the calls, so each choice is made with the earlier ones
    // reserved: the two blocks go first, and the third call has to settle for a cell without a
    // block.
    for (int i = 0; i < 3; ++i) {
        Slot* t = bird->FindTarget();
        ASSERT_NE(t, nullptr);
        chosen.insert({t->coord.x, t->coord.y});
        if (i < 2) {
            EXPECT_TRUE(t->block.As<Block>()) << i;
        }
    }
    EXPECT_TRUE(chosen.count({2, 2}) && chosen.count({2, 1}));
    EXPECT_EQ(chosen.size(), 3u);
    EXPECT_FALSE(chosen.count({0, 2}));  // never its own cell
}

class EveryOtherCellReserved : public LadybirdTest,
                               public ::testing::WithParamInterface<const char*> {};

TEST_P(EveryOtherCellReserved, ItFindsNothingNotEvenTheCellItLeft) {
    BuildStill(std::string(R"({"target": ")") + GetParam() + R"(",
      "rows": ["L."],
      "legend": {".": {"chip": "SimpleChip"}, "L": {"chip": "Ladybird"}}
    })");
    // The board has two cells, and the one that is not the bird's own is reserved by hand, so
    // there is nothing left to choose.
    Ladybird::targetStack->emplace_back(Slot::GetSlot(1, 0));
    Ladybird* bird = Bird(0, 0);
    EXPECT_EQ(bird->FindTarget(), nullptr);
    // Set off, it takes off, finds no cell to fly to and ends at once.
    ChipAt(0, 0)->DestroyChip();
    Step();
    EXPECT_FALSE(bird->target);
    RunOut(300);
    EXPECT_EQ(Lost(), (Cells{{0, 0}}));
    EXPECT_TRUE(Chip::busyList->empty());
    EXPECT_TRUE(Chip::gravityBlockers->empty());
}

// Both goals are run because a block level chooses its cells by a rule of its own. Neither way of
// choosing may fall back on the cell the bird started from.
INSTANTIATE_TEST_SUITE_P(Goals, EveryOtherCellReserved, ::testing::Values("None", "Block"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(LadybirdTest, PrefersTheMostValuableChips) {
    BuildStill(R"({
      "rows": ["L...", "..X."],
      "legend": {".": {"chip": "SimpleChip"}, "L": {"chip": "Ladybird"}, "X": {"chip": "CrossBomb"}}
    })");
    // A cross bomb endangers a whole cross: nothing else is worth as much.
    for (int i = 0; i < 5; ++i) {
        Slot* t = Bird(0, 1)->FindTarget();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->coord, int2(2, 0));
        // Frees the cell that FindTarget has just reserved; otherwise the next round would have to
        // pick another one.
        Ladybird::targetStack->clear();
    }
}

TEST_F(LadybirdTest, PartnerAreaBombMakesItAvoidSpecialChips) {
    BuildStill(R"({
      "rows": ["L...", "..X."],
      "legend": {".": {"chip": "SimpleChip"}, "L": {"chip": "Ladybird"}, "X": {"chip": "CrossBomb"}}
    })");
    Ladybird* bird = Bird(0, 1);
    // The board is the same as in the test above and only this field differs, yet the cross bomb
    // at (2,0) turns from the sure choice into one that is not taken.
    bird->chipMixType = ChipKind::SimpleBomb;
    for (int i = 0; i < 8; ++i) {
        Slot* t = bird->FindTarget();
        ASSERT_NE(t, nullptr);
        EXPECT_NE(t->coord, int2(2, 0));
        Ladybird::targetStack->clear();
    }
}

TEST_F(LadybirdTest, WithJamItPrefersCellsWithoutThatJam) {
    BuildStill(R"({
      "target": "Jam",
      "rows": ["L...", "...o"],
      "legend": {".": {"chip": "SimpleChip", "jam": "Jam A"}, "o": {"chip": "SimpleChip"},
                 "L": {"chip": "Ladybird"}}
    })");
    Ladybird* bird = Bird(0, 1);
    // The bird carries the jam that lies under the "." chips. The "o" at (3,0) is the one ordinary
    // chip without it, so each of the five choices has to land there.
    bird->_chip->jamType = "Jam A";
    for (int i = 0; i < 5; ++i) {
        Slot* t = bird->FindTarget();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->coord, int2(3, 0));
        Ladybird::targetStack->clear();
    }
}

// `birds` counts the new birds only, not the two merged chips, and `seed` is the kind they carry
// to their targets, with None for a swarm that plants nothing.
struct SwarmCase {
    ChipKind partner;
    int birds;
    ChipKind seed;
};

class Swarm : public LadybirdTest, public ::testing::WithParamInterface<SwarmCase> {};

TEST_P(Swarm, SizeAndSeedFollowThePartner) {
    BuildStill(R"({
      "rows": ["L.......", "........", "........", "........", "........", "........"],
      "legend": {".": {"chip": "SimpleChip"}, "L": {"chip": "Ladybird"}}
    })");
    Chip* partner = builder().AddPowerup({1, 5}, GetParam().partner);
    ASSERT_NE(partner, nullptr);
    Step();
    NextEvent();
    partner->HideChip(false);
    Chip* target = ChipAt(0, 5);
    // Gives the target a colour that differs from a coloured partner's: a partner of colour 0
    // makes it 1, any other partner makes it 0. The colour check below can then tell the two
    // sources from a third colour.
    target->id = partner->IsColored() && partner->id == 0 ? 1 : 0;
    target->gameObject().SendMessage("LadybirdsMix", std::any(partner));
    // Two steps are enough for the swarm to be out and still in the air, as the check for an empty
    // slot below requires.
    Step(2);
    std::vector<Ladybird*> swarm;
    // The merged chips may still exist as ladybirds at this point, so both are left out of the
    // count.
    for (Ladybird* b : runtime->FindObjectsOfType<Ladybird>())
        if (b->_chip.get() != target && b->_chip.get() != partner) swarm.push_back(b);
    ASSERT_EQ(static_cast<int>(swarm.size()), GetParam().birds);
    for (Ladybird* b : swarm) {
        EXPECT_EQ(b->seed, GetParam().seed);
        EXPECT_EQ(b->chipMixType, GetParam().partner);
        EXPECT_FALSE(b->_chip->slot);
        // Each bird wears the colour of one of the two chips; a partner without a
        // colour lends none.
        const int id = b->_chip->id;
        EXPECT_TRUE(id == target->id || (partner->IsColored() && id == partner->id)) << id;
    }
    RunOut(2400);
    EXPECT_TRUE(Ladybird::targetStack->empty());
    EXPECT_TRUE(Chip::busyList->empty());
    EXPECT_EQ(ChipAt(0, 5), nullptr);
    // Birds do not share a target, so each of them accounts for at least one lost cell.
    EXPECT_GE(Lost().size(), static_cast<size_t>(GetParam().birds));
}

// Two ladybirds make six birds without a seed; a special partner makes four that carry its own
// kind.
INSTANTIATE_TEST_SUITE_P(Partners, Swarm,
                         ::testing::Values(SwarmCase{ChipKind::Ladybird, 6, ChipKind::None},
                                           SwarmCase{ChipKind::ColorBomb, 4, ChipKind::ColorBomb},
                                           SwarmCase{ChipKind::HLineBomb, 4, ChipKind::HLineBomb},
                                           SwarmCase{ChipKind::SimpleBomb, 4, ChipKind::SimpleBomb},
                                           SwarmCase{ChipKind::RainbowHeart, 4,
                                                     ChipKind::RainbowHeart}),
                         [](const auto& info) { return ChipKindName(info.param.partner); });

TEST_F(LadybirdTest, SeededSwarmPlantsAndSetsOffItsKind) {
    BuildStill(R"({
      "rows": ["L......", ".......", ".......", "......."],
      "legend": {".": {"chip": "SimpleChip"}, "L": {"chip": "Ladybird"}}
    })");
    Chip* partner = builder().AddPowerup({1, 3}, ChipKind::VLineBomb);
    Step();
    NextEvent();
    partner->HideChip(false);
    ChipAt(0, 3)->gameObject().SendMessage("LadybirdsMix", std::any(partner));
    RunOut(2400);
    // Each of the four targets became a column bomb that swept its column: at least
    // four cells per bird on a board four high, unless two birds shared a column.
    EXPECT_GE(Lost().size(), 8u);
}

TEST_F(LadybirdTest, BigBombBlastsTheSameDiamondAsTheAreaMerge) {
    BuildStill(R"({
      "rows": [".........", ".........", ".........", ".........", "....B....",
               ".........", ".........", ".........", "........."],
      "legend": {".": {"chip": "SimpleChip"}, "B": {"chip": "BigBomb"}}
    })");
    ChipAt(4, 4)->DestroyChip();
    RunOut();
    // The diamond is built from its rule, at most three steps along rows and columns from the
    // centre: 1 + 4 + 8 + 12 = 25 cells. From (4,4) it reaches from 1 to 7 in both directions, so
    // a board of nine cuts nothing off.
    Cells diamond;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            if (std::abs(x - 4) + std::abs(y - 4) <= 3) diamond.insert({x, y});
    EXPECT_EQ(diamond.size(), 25u);
    EXPECT_EQ(Lost(), diamond);
}

TEST_F(LadybirdTest, AreaMergeBlastsADiamondOfTwentyFiveCells) {
    BuildStill(R"({
      "rows": [".........", ".........", ".........", ".........", "....B....",
               ".........", ".........", ".........", "........."],
      "legend": {".": {"chip": "SimpleChip"}, "B": {"chip": "SimpleBomb"}}
    })");
    // The blast needs no partner, so a null one is sent. The cast matters: std::any(nullptr) would
    // hold a std::nullptr_t, and a cast to Chip* would not find its type in it.
    ChipAt(4, 4)->gameObject().SendMessage("SimpleMix", std::any(static_cast<Chip*>(nullptr)));
    RunOut();
    Cells lost = Lost();
    EXPECT_EQ(lost.size(), 25u);
    // Only 25 cells lie within this distance, so with the count above the check fixes the diamond
    // completely.
    for (const auto& [x, y] : lost) EXPECT_LE(std::abs(x - 4) + std::abs(y - 4), 3);
}

TEST_F(LadybirdTest, BigBombWithoutOrdinaryChipsVanishesWithoutABlast) {
    BuildStill(R"({
      "rows": ["BH"],
      "legend": {"B": {"chip": "BigBomb"}, "H": {"chip": "HLineBomb"}}
    })");
    ChipAt(0, 0)->DestroyChip();
    RunOut();
    // The row bomb at (1,0) is next to the big bomb, well within reach of its diamond, so its
    // survival shows that there was no blast.
    EXPECT_EQ(Lost(), (Cells{{0, 0}}));
}

}  // namespace
}  // namespace specialstest

namespace specialstest {
namespace {

// The name in `blocker` goes into the level as its block type and also serves as the name of the
// test.
struct SeedCase {
    const char* blocker;
    bool planted;  // whether the seed takes the cell's place
};

class SeedOnABlocker : public LadybirdTest, public ::testing::WithParamInterface<SeedCase> {};

// A block holds no chip, so nothing is planted in it; a branch holds one, and the seed
// planted there survives the hit, which only frees it.
TEST_P(SeedOnABlocker, IsPlantedOnlyWhereTheBlockerHoldsAChip) {
    BuildStill(std::string(R"({"target": "Block",
      "rows": ["L..#"],
      "legend": {".": {"chip": "SimpleChip"}, "L": {"chip": "Ladybird"},
                 "#": {"chip": "SimpleChip", "block_type": ")") +
               GetParam().blocker + R"(", "block_level": 1}}
    })");
    Slot* cell = Slot::GetSlot(3, 0);
    ASSERT_TRUE(cell->block);
    Ladybird* bird = Bird(0, 0);
    // The bird is prepared by hand, as a member of a swarm would be: the seed, the target and the
    // reservation of that target. It all has to be in place before DestroyChip sets the bird off,
    // or the bird would choose a cell itself.
    bird->seed = ChipKind::HLineBomb;
    bird->target = cell;
    Ladybird::targetStack->emplace_back(cell);
    NextEvent();
    bird->_chip->DestroyChip();
    RunOut();
    Chip* left = ChipAt(3, 0);
    // The kind is compared, and not just whether a chip is there, because the chip that stood
    // under the branch from the start would otherwise pass for a planted seed.
    EXPECT_EQ(left && left->chipType == ChipKind::HLineBomb, GetParam().planted);
    if (left) {
        // A seed that outlives the hit has to be at rest; a chip left busy would also stay in the
        // shared list checked below.
        EXPECT_FALSE(left->busy());
    }
    EXPECT_TRUE(Chip::busyList->empty());
    EXPECT_TRUE(Chip::gravityBlockers->empty());
}

INSTANTIATE_TEST_SUITE_P(Blockers, SeedOnABlocker,
                         ::testing::Values(SeedCase{"Block", false}, SeedCase{"Branch", true}),
                         [](const auto& info) { return std::string(info.param.blocker); });

}  // namespace
}  // namespace specialstest
