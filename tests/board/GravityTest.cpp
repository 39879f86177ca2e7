/*
 * Runs boards frame by frame and checks how chips fall, slide and teleport and how generators
 * refill the board. A test builds a level, steps long enough for it to settle, and then looks at
 * which slots hold chips and whether all are at rest. Straight falling comes first, and a diagonal
 * slide only serves cells that neither a generator nor a chip upstream will fill. The random
 * sequence is shared through engine::Random, so some tests also check that a settled board draws
 * nothing from it.
 */
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "board/SlotGenerator.h"
#include "board/SlotGravity.h"
#include "board/SlotTeleport.h"

using boardtest::BoardFixture;
using boardtest::kFrame;

namespace {

int ChipCount() {
    int n = 0;
    for (Slot* s : Slot::all->Values()) n += s->chip() ? 1 : 0;
    return n;
}

// At rest means that each chip sits exactly at the centre of its slot and none is listed as busy.
// The position is compared exactly, so a chip that stops slightly off the centre counts as still
// moving.
bool AllResting() {
    for (Slot* s : Slot::all->Values())
        if (Chip* c = s->chip(); c && !(c->gameObject().localPosition == engine::Vec3::zero()))
            return false;
    return Chip::busyList->empty();
}

TEST_F(BoardFixture, GeneratorsFillTheBoardInEveryGravityDirection) {
    struct Case {
        const char* gravity;
        const char* rows;  // G marks the generators on the upstream edge
    };
    // The generators stand on the edge the chips come from, the opposite one to the gravity's
    // name. On any other edge part of the board would stay empty.
    const Case cases[] = {
        {"Bottom", R"(["GGGG", "....", "....", "...."])"},
        {"Top", R"(["....", "....", "....", "GGGG"])"},
        {"Right", R"(["G...", "G...", "G...", "G..."])"},
        {"Left", R"(["...G", "...G", "...G", "...G"])"},
    };
    for (const Case& c : cases) {
        const std::string level = std::string(R"({"rows": )") + c.rows + R"(, "legend": {
            "G": {"generator": true, "gravity": ")" +
                                  c.gravity + R"("},
            ".": {"gravity": ")" + c.gravity +
                                  R"("}}})";
        Build(level);
        Step(400);
        // All 16 cells of the 4 x 4 board must be filled, the generators' own cells included.
        EXPECT_EQ(ChipCount(), 16) << c.gravity;
        EXPECT_TRUE(AllResting()) << c.gravity;
    }
}

TEST_F(BoardFixture, AGeneratorMakesOneChipPerDelayAndOnlyIntoItsEmptySlot) {
    Build(R"({"rows": ["G", ".", ".", ".", ".", "."], "legend": {"G": {"generator": true}}})");
    std::vector<double> made;
    engine::Handle<Chip> last;
    for (int i = 0; i < 400; ++i) {
        Step();
        Chip* top = ChipAt(0, 5);
        // Each chip is noted once, when it first shows up in the generator's slot. Staying there
        // for several frames does not count again.
        if (top && top != last.get()) {
            made.push_back(engine::Time::time());
            last = top;
        }
    }
    // Six cells take six chips. After that the generator's own slot is full and it stops, although
    // the loop runs on.
    ASSERT_EQ(made.size(), 6u);
    // Chips are at least 0.15 s apart; the small allowance covers rounding in the clock.
    for (size_t i = 1; i < made.size(); ++i) EXPECT_GE(made[i] - made[i - 1], 0.15 - 1e-6);
    EXPECT_EQ(ChipCount(), 6);
    // A new chip starts outside the slot, on the side it comes from.
    Slot::GetSlot(0, 5)->chip()->gameObject().Destroy();
    Step();
    // Stops at the first frame with a new chip, because its starting offset of 0.4 above the slot
    // shrinks as soon as it falls.
    for (int i = 0; i < 30 && !ChipAt(0, 5); ++i) Step();
    ASSERT_TRUE(ChipAt(0, 5));
    EXPECT_NEAR(ChipAt(0, 5)->gameObject().localPosition.y, 0.4f, 0.05f);
}

TEST_F(BoardFixture, StonePortionDecidesBetweenStonesAndChips) {
    for (float portion : {0.0f, 1.0f}) {
        std::string level = R"({"stonePortion": )";
        level += portion > 0 ? "1" : "0";
        level += R"(, "rows": ["GG", "..", ".."], "legend": {"G": {"generator": true}}})";
        Build(level);
        Step(300);
        int stones = 0;
        for (Slot* s : Slot::all->Values())
            stones += s->chip() && s->chip()->chipType == ChipKind::Stone;
        // The board has 3 rows of 2 cells, so a portion of 1 gives 6 stones and a portion of 0
        // gives none.
        EXPECT_EQ(stones, portion > 0 ? 6 : 0);
    }
}

TEST(SlotGeneratorTest, DropPacingTable) {
    // The rows test both ends of each band: 100 and up gives 10, 50 to 99 gives 8, 35 to 49 gives
    // 6, 25 to 34 gives 4, 12 to 24 gives 3, 5 to 11 gives 2, and 0 to 4 gives 1. The second
    // argument only comes back for a negative count.
    const std::pair<int, int> rows[] = {{150, 10}, {100, 10}, {99, 8}, {50, 8}, {49, 6},
                                        {35, 6},   {34, 4},   {30, 4}, {25, 4}, {24, 3},
                                        {12, 3},   {11, 2},   {5, 2},  {4, 1},  {0, 1}};
    for (auto [n, max] : rows) EXPECT_EQ(SlotGenerator::MaxOfSugarLive(n, 7), max) << n;
    EXPECT_EQ(SlotGenerator::MaxOfSugarLive(-1, 7), 7) << "a negative count leaves it unchanged";
}

TEST_F(BoardFixture, UpToFourSugarDropsBeforeThePaceRuleOnThirtyDrops) {
    session().creatingSugarDropsCount = 30;
    Build(R"({"target": "SugarDrop", "targetSugarDropsCount": 30, "limit": 20,
              "rows": ["G", ".", ".", ".", ".", ".", ".", "."], "legend": {"G": {"generator": true}}})");
    session().movesCount = 20;  // the whole limit is left: the pace rule says no
    Step(500);
    EXPECT_EQ(ChipCount(), 8);
    // The column has 8 cells, but no more than 4 drops may be live at once, as the pacing table
    // says for 30. The other chips are ordinary ones, and 30 - 4 = 26 drops remain to be made.
    EXPECT_EQ(SugarChip::live_count, 4);
    EXPECT_EQ(session().creatingSugarDropsCount, 26);
}

TEST_F(BoardFixture, ChipsSlideDiagonallyOnlyIntoShadedCells) {
    // The block at (1, 1) keeps the generators from (1, 0): only a slide can fill it.
    Build(R"({"rows": ["GGG", ".B.", "..."], "legend": {"G": {"generator": true},
              "B": {"block_type": "Block", "block_level": 1}}})");
    EXPECT_TRUE(Slot::GetSlot(1, 0)->GetShadow());
    EXPECT_FALSE(Slot::GetSlot(0, 0)->GetShadow());
    Step(500);
    EXPECT_TRUE(ChipAt(1, 0)) << "a chip slid in beside the block";
    // The board has 9 cells, and the block's own cell takes no chip.
    EXPECT_EQ(ChipCount(), 8);
    EXPECT_TRUE(AllResting());
}

// A slide draws its side only when both sides are open: a board at rest, and a chip
// with one way out, leave the random sequence alone; with two ways out both are taken.
TEST_F(BoardFixture, ASlideDrawsItsSideOnlyWhenBothSidesAreOpen) {
    struct Case {
        const char* bottom;  // the row under the sliding chip, which rests on "c"
        bool left, right;    // where it may end
    };
    const Case cases[] = {{".c.", true, true}, {"Bc.", false, true}, {".cB", true, false}};
    for (const Case& c : cases) {
        bool endedLeft = false, endedRight = false;
        for (uint64_t seed = 1; seed <= 12; ++seed) {
            // A new game for each seed starts the random sequence afresh, so the twelve runs
            // differ in the side that is drawn and each can be repeated.
            NewGame(seed);
            Build(std::string(R"({"rows": [".a.", ")") + c.bottom +
                  R"("], "legend": {"a": {"chip": "SimpleChip"}, "c": {"chip": "Stone"},
                  "B": {"block_type": "Block", "block_level": 1}}})");
            Step(120);
            ASSERT_TRUE(AllResting()) << c.bottom;
            // Collected over all seeds: a single run can end on one side only, so both sides show
            // up only across several runs.
            endedLeft |= ChipAt(0, 0) != nullptr;
            endedRight |= ChipAt(2, 0) != nullptr;
            // At rest nothing is drawn, frame after frame.
            engine::RandomSource before = engine::Random::Source();
            Step(60);
            EXPECT_EQ(before.NextU32(), engine::Random::Source().NextU32()) << c.bottom;
        }
        EXPECT_EQ(endedLeft, c.left) << c.bottom;
        EXPECT_EQ(endedRight, c.right) << c.bottom;
    }
    // Chips resting on chips, nowhere to slide: nothing is drawn.
    NewGame(5);
    Build(R"({"rows": ["sss", "sss", "sss"], "legend": {"s": {"chip": "Stone"}}})");
    Step(30);
    engine::RandomSource before = engine::Random::Source();
    Step(60);
    EXPECT_EQ(before.NextU32(), engine::Random::Source().NextU32());
}

TEST_F(BoardFixture, ACornerClosedByTwoWallsRefusesTheSlide) {
    Build(R"({"rows": ["GG", ".B", ".."], "legend": {"G": {"generator": true},
              "B": {"block_type": "Block", "block_level": 1}},
              "wall_vertical": [[1, 1], [1, 0]]})");
    // The block keeps the generator from (1, 0), and the walls on the left of (1, 1) and (1, 0)
    // meet at the corner through which (0, 1) would slide. Of the 6 cells only 4 can fill: the
    // left column and (1, 2).
    Step(500);
    EXPECT_FALSE(ChipAt(1, 0));
    EXPECT_EQ(ChipCount(), 4);
}

TEST_F(BoardFixture, AChipAboveABlockDoesNotSlide) {
    Build(R"({"rows": ["a.", "B.", "B."], "legend": {"a": {"chip": "SimpleChip"},
              "B": {"block_type": "Block", "block_level": 1}}})");
    Step(120);
    EXPECT_TRUE(ChipAt(0, 2));
    // The cell (1, 1) beside the block is empty and open, yet the chip on top of the block stays
    // where it is.
    EXPECT_FALSE(ChipAt(1, 1));
}

TEST_F(BoardFixture, AShadedCellFedByAChipUpstreamIsFilledByFallingNotBySliding) {
    // (1, 2) is shaded (no generator) but holds a chip that will fall into (1, 0).
    Build(R"({"rows": ["ab", "c.", "d."], "legend": {"a": {"chip": "SimpleChip"},
              "b": {"chip": "Stone"}, "c": {"chip": "SimpleChip"}, "d": {"chip": "SimpleChip"}}})");
    engine::Handle<Chip> stone(ChipAt(1, 2));
    engine::Handle<Chip> a(ChipAt(0, 2));
    Step(200);
    // The chip at (0, 1) could have slid into (1, 0) before the stone arrived. It has to wait,
    // because the stone at (1, 2) is still upstream of that cell.
    EXPECT_EQ(ChipAt(1, 0), stone.get()) << "the stone was not cut off by a slide";
    // With the stone at the bottom, (1, 1) has no chip above it any more, so the chip from (0, 2)
    // may slide in.
    EXPECT_EQ(ChipAt(1, 1), a.get()) << "once nothing is upstream, the slide fills the cell";
}

TEST_F(BoardFixture, TeleportsWaitForAnEmptyTargetAndFeedTheShadeBehindThem) {
    // The space leaves no cell at (0, 2), so the lower two cells are cut off from the generator at
    // (0, 4). The only way down is the teleport from (0, 3) to (0, 1).
    Build(R"({"rows": ["G", "t", " ", "x", "."],
              "legend": {"G": {"generator": true}, "t": {"teleport": [0, 1]},
                         "x": {"chip": "Stone"}}})");
    Slot* source = Slot::GetSlot(0, 3);
    Slot* target = Slot::GetSlot(0, 1);
    EXPECT_TRUE(target->teleportTarget);
    EXPECT_FALSE(target->GetShadow()) << "generators reach it through the teleport";
    EXPECT_FALSE(Slot::GetSlot(0, 0)->GetShadow());
    Step(120);
    // The stone fell from (0, 1) to (0, 0); the teleport filled (0, 1) and refills its own.
    EXPECT_EQ(ChipAt(0, 0)->chipType, ChipKind::Stone);
    ASSERT_TRUE(ChipAt(0, 1));
    ASSERT_TRUE(source->chip());
    // Keeps hold of this one chip, to show that the same chip waits, is sent and arrives, and not
    // a new one in its place.
    engine::Handle<Chip> waiting(source->chip());
    Step(60);
    EXPECT_EQ(source->chip(), waiting.get()) << "the target is full: the chip waits";
    target->chip()->gameObject().Destroy();
    Step(3);
    EXPECT_EQ(target->chip(), waiting.get()) << "sent as soon as the target is empty";
    // The chip already belongs to the target slot while it is still busy. Its scale and position
    // are only final when that ends.
    for (int i = 0; i < 60 && waiting->busy(); ++i) Step();
    EXPECT_FLOAT_EQ(waiting->gameObject().localScale.x, 1);
    EXPECT_EQ(waiting->gameObject().localPosition, engine::Vec3::zero());
}

TEST_F(BoardFixture, TeleportToAMissingCellRemovesItself) {
    Build(R"({"rows": ["t ", ".."], "legend": {"t": {"teleport": [1, 1]}}})", false);
    // The target (1, 1) is a space in the top row, so there is no slot to send to.
    EXPECT_FALSE(Slot::GetSlot(0, 1)->slotTeleport);
    EXPECT_TRUE(runtime->FindObjectsOfType<SlotTeleport>().empty());
}

TEST_F(BoardFixture, GravityWaitsWhileAChipHoldsIt) {
    Build(
        R"({"rows": ["a", ".", "b"], "legend": {"a": {"chip": "SimpleChip"}, "b": {"chip": "SimpleChip"}}})");
    // One chip that holds gravity stops the whole board: the chip at (0, 2) stays up although the
    // cell below it is empty. Once released, it falls to (0, 1) and rests on the other chip.
    ChipAt(0, 0)->SetGravity(false);
    Step(60);
    EXPECT_TRUE(ChipAt(0, 2));
    ChipAt(0, 0)->SetGravity(true);
    Step(60);
    EXPECT_TRUE(ChipAt(0, 1));
}

}  // namespace
