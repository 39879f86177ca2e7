/*
 * Checks how blocks, branches, weeds, jelly and jam take hits, change picture, give up their cell
 * and spread. A case builds a tiny level from a JSON literal, where the last row is y 0, then hits
 * a cell or grows the weeds by hand and reads slots, score and sounds. Levels are built with play
 * off, so nothing falls and the hits are the test's own. Unforced block hits count once per event,
 * which is why NextEvent comes before a hit that has to count. Weed counters and recorded sounds
 * are static, so they are set or cleared before use.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "board/Jam.h"
#include "board/Jelly.h"
#include "board/SlotGravity.h"
#include "engine/Sprite.h"
#include "services/AudioAssistant.h"

using boardtest::BoardFixture;

namespace {

// A level literal whose R, G and B are ordinary chips of logical colours 1, 2 and 3.
std::string Literal(const std::string& rows, const std::string& legend,
                    const std::string& target = "None") {
    // The legend text follows a comma inside an open object, so it must hold at least one member
    // and bring no outer braces; the closing "}}" ends both the legend and the level.
    return R"({"target": ")" + target + R"(", "rows": )" + rows +
           R"(, "legend": {"R": {"chip": "SimpleChip", "color_id": 1},
                           "G": {"chip": "SimpleChip", "color_id": 2},
                           "B": {"chip": "SimpleChip", "color_id": 3}, )" +
           legend + "}}";
}

// Records the sounds the board asks for.
struct BlockersTest : BoardFixture {
    // The base constructor has already made the game by now, so sounds from that are dropped and
    // Heard counts from just before Build.
    BlockersTest() { AudioAssistant::TakeShots(); }

    // Counts exact names since the fixture was made, not since the last call, so the numbers a
    // case expects add up over its hits.
    int Heard(const std::string& name) const {
        const auto& shots = AudioAssistant::shots();
        return static_cast<int>(std::count(shots.begin(), shots.end(), name));
    }
    // Opens a new event, after which a block accepts one more unforced hit.
    void NextEvent() { session().EventCounter(); }
    // A missing component or renderer gives an empty name, so the comparison fails with a message
    // instead of crashing the test.
    static std::string Picture(const engine::Component* c) {
        auto* r = c ? c->gameObject().GetComponent<engine::SpriteRenderer>() : nullptr;
        return r ? r->sprite : "";
    }
};

TEST_F(BlockersTest, BlockOfLevelTwoShowsEachPictureAndGoesAtTheThirdHit) {
    // The X is third in the middle row of three, hence slot (2, 1).
    Build(Literal(R"(["RGB", "GBX", "BRG"])", R"("X": {"block_type": "Block", "block_level": 2})"),
          false);
    Slot* s = Slot::GetSlot(2, 1);
    ASSERT_TRUE(s && s->block);
    // The handle is needed because the slot lets go of the block at the last hit, while the test
    // still has to see when the object itself disappears.
    engine::Handle<IBlock> block = s->block;
    EXPECT_EQ(Picture(block.get()), "Block_2");
    const int score = session().score;

    NextEvent();
    block->BlockCrush(false);
    EXPECT_EQ(block->level, 1);
    EXPECT_EQ(Picture(block.get()), "Block_1");
    EXPECT_EQ(Heard("BlockHit"), 1);

    NextEvent();
    block->BlockCrush(false);
    EXPECT_EQ(Picture(block.get()), "Block_0");

    // Level 2 takes three hits: 2 to 1, 1 to 0, and this one frees the cell.
    NextEvent();
    block->BlockCrush(false);
    EXPECT_FALSE(s->block) << "the cell is free at the last hit";
    EXPECT_EQ(session().score, score + 10);
    EXPECT_EQ(Heard("BlockCrush"), 1);
    EXPECT_TRUE(block) << "the object stays while its destroy clip plays";
    // 40 frames are two thirds of a second, enough for the destroy clip to end.
    Step(40);
    EXPECT_FALSE(block);
    // Only the two hits that left the block standing sound as BlockHit; the last one has its own
    // sound.
    EXPECT_EQ(Heard("BlockHit"), 2);
}

TEST_F(BlockersTest, OneUnforcedHitPerEventCountForced) {
    Build(Literal(R"(["RGB", "GBX", "BRG"])", R"("X": {"block_type": "Block", "block_level": 2})"),
          false);
    IBlock* block = Slot::GetSlot(2, 1)->block.get();
    ASSERT_TRUE(block);
    NextEvent();
    block->BlockCrush(false);
    block->BlockCrush(false);
    EXPECT_EQ(block->level, 1) << "the second hit of the same event is not counted";
    // Still the same event: forcing skips the once-per-event rule, so the level goes from 1 to 0.
    block->BlockCrush(true);
    EXPECT_EQ(block->level, 0) << "unless it is forced";
    NextEvent();
    block->BlockCrush(false);
    // The raw pointer can still be read because no frame has passed since the last hit, and the
    // object outlives its place in the slot until its clip ends.
    EXPECT_EQ(block->level, -1);
    EXPECT_FALSE(Slot::GetSlot(2, 1)->block);
}

TEST_F(BlockersTest, BranchIsNotHitByNeighboursAndFreesItsChipWhenItIsHit) {
    Build(Literal(R"(["RGB", "GbR", "BRG"])",
                  R"("b": {"chip": "SimpleChip", "color_id": 3, "block_type": "Branch"})"),
          false);
    Slot* s = Slot::GetSlot(1, 1);
    ASSERT_TRUE(s && s->block);
    Chip* held = s->chip();
    ASSERT_TRUE(held);
    ASSERT_TRUE(s->slotGravity);
    EXPECT_FALSE(s->slotGravity->enabled()) << "the held chip neither falls nor slides";

    NextEvent();
    // Hits the surroundings of the cell above, (1, 2), whose lower neighbour is the branch at (1,
    // 1).
    builder().BlockCrush({1, 2}, true);  // a match above the branch
    EXPECT_TRUE(s->block) << "a branch ignores hits next to it";

    // Destroying the held chip is what reaches the branch: the call is spent on the block and the
    // chip is left whole.
    held->DestroyChip();
    EXPECT_FALSE(s->block);
    EXPECT_EQ(s->chip(), held) << "the hit goes to the branch, the chip stays";
    EXPECT_FALSE(held->destroying);
    // The slot's gravity comes back over the next frames, not inside the hit itself, so step
    // before looking.
    Step(2);
    EXPECT_TRUE(s->slotGravity->enabled());
}

TEST_F(BlockersTest, WeedSparesSugarButOvergrowsOtherDrops) {
    Build(Literal(R"(["RSR", "HWL", "RGB"])",
                  R"("S": {"chip": "Sugar"}, "H": {"chip": "Honey"}, "L": {"chip": "Lucky"},
                     "W": {"block_type": "Weed"})",
                  "SugarDrop"),
          false);
    ASSERT_EQ(Weed::all->size(), 1u);
    // Ten seeds are more than the weed's four neighbours could use, so the sugar is not spared
    // merely because the seeds ran out.
    Weed::seed = 10;
    Weed::Grow();
    EXPECT_FALSE(Slot::GetSlot(1, 2)->block) << "sugar is never overgrown";
    EXPECT_TRUE(Slot::GetSlot(0, 1)->block) << "honey is";
    EXPECT_TRUE(Slot::GetSlot(2, 1)->block) << "lucky is";
    EXPECT_TRUE(Slot::GetSlot(1, 0)->block);
    // Three of the four neighbours are overgrown, so 10 - 3 = 7 seeds remain and the first weed
    // plus three makes four.
    EXPECT_EQ(Weed::seed, 7);
    EXPECT_EQ(Weed::all->size(), 4u);
    EXPECT_EQ(Heard("WeedCreate"), 3);
    EXPECT_EQ(Slot::GetSlot(0, 1)->block->gameObject().name, "New_Weed");
}

// Two weeds share their only free neighbour: it is listed twice, grows once, and the
// second pick of the overgrown cell costs no seed.
TEST_F(BlockersTest, ACellListedTwiceGrowsOnceAndSpendsOneSeed) {
    Build(Literal(R"(["W.W"])", R"("W": {"block_type": "Weed"})"), false);
    ASSERT_EQ(Weed::all->size(), 2u);
    // Two seeds would pay for both picks, so the one left over shows that the second pick was
    // free.
    Weed::seed = 2;
    Weed::Grow();
    EXPECT_TRUE(Slot::GetSlot(1, 0)->block);
    EXPECT_EQ(Weed::seed, 1);
    EXPECT_EQ(Weed::all->size(), 3u);
    EXPECT_EQ(Heard("WeedCreate"), 1);
}

// A new weed cuts its column off the generator: the cells below it can only be refilled
// by slides from then on. Left marked as fed, their chips stopped matching whenever
// anything moved, so a listed move was refused forever.
TEST_F(BlockersTest, ANewWeedPutsTheCellsBelowItInShadow) {
    // Column 0 is, from the top, generator, R, G, B. The weed at (1, 2) has no cell above it and a
    // block below, which leaves (0, 2) as the one place to grow.
    Build(Literal(R"(["g ", "RW", "GX", "BR"])",
                  R"("g": {"generator": true, "chip": "SimpleChip", "color_id": 2},
                     "W": {"block_type": "Weed"}, "X": {"block_type": "Block"})"),
          false);
    // Checked before growing, so the shadows found afterwards can come only from the new weed.
    for (int y = 0; y < 3; ++y) ASSERT_FALSE(Slot::GetSlot(0, y)->GetShadow());
    Weed::seed = 1;
    Weed::Grow();
    ASSERT_TRUE(Slot::GetSlot(0, 2)->block) << "the weed's only free neighbour";
    EXPECT_TRUE(Slot::GetSlot(0, 1)->GetShadow());
    EXPECT_TRUE(Slot::GetSlot(0, 0)->GetShadow());
    EXPECT_FALSE(Slot::GetSlot(0, 3)->GetShadow()) << "the generator's own cell";
}

TEST_F(BlockersTest, HitWeedRecordsTheSwapCountAndLeavesWhenItsClipEnds) {
    Build(Literal(R"(["RWG"])", R"("W": {"block_type": "Weed"})"), false);
    Slot* s = Slot::GetSlot(1, 0);
    engine::Handle<IBlock> weed = s->block;
    ASSERT_TRUE(weed);
    // An arbitrary swap count, set by hand so that the value copied into lastWeedCrush can be
    // recognised.
    session().swapEvent = 4;
    NextEvent();
    weed->BlockCrush(false);
    EXPECT_EQ(Weed::lastWeedCrush, 4);
    EXPECT_EQ(Heard("WeedCrush"), 1);
    // Unlike the Block, which frees its cell at the last hit, the weed goes on occupying it, so
    // the cell cannot be refilled during the clip.
    EXPECT_TRUE(s->block) << "a weed keeps the cell until its clip has played";
    Step(40);
    EXPECT_FALSE(s->block);
    EXPECT_FALSE(weed);
    EXPECT_TRUE(Weed::all->empty());
}

TEST_F(BlockersTest, JellyOfTwoLayersNeedsTwoHitsAndALateHitDoesNothing) {
    Build(Literal(R"(["RJG"])", R"("J": {"chip": "SimpleChip", "color_id": 3, "jelly_level": 2})",
                  "Jelly"),
          false);
    Step(2);
    Slot* s = Slot::GetSlot(1, 0);
    engine::Handle<Jelly> jelly = s->jelly;
    ASSERT_TRUE(jelly);
    EXPECT_EQ(Picture(jelly.get()), "Jelly_2");

    builder().JellyCrush({1, 0});
    EXPECT_EQ(jelly->level, 1);
    EXPECT_EQ(Picture(jelly.get()), "Jelly_1");
    EXPECT_EQ(Heard("JellyrHit"), 1);

    // No NextEvent stands between these calls: jelly hits are not limited to one per event. The
    // first takes off the last layer, the second finds the jelly already going.
    builder().JellyCrush({1, 0});
    builder().JellyCrush({1, 0});
    EXPECT_EQ(Heard("JellyCrush"), 1) << "a hit on a jelly already going repeats nothing";
    Step(40);
    EXPECT_FALSE(jelly);
    EXPECT_FALSE(s->jelly);
}

TEST_F(BlockersTest, JamOfTheSameTypeStaysAndTheOtherTypeReplacesIt) {
    Build(Literal(R"(["RjG"])", R"("j": {"chip": "SimpleChip", "color_id": 3, "jam": "Jam A"})",
                  "Jam"),
          false);
    Step(2);
    Slot* s = Slot::GetSlot(1, 0);
    engine::Handle<Jam> first = s->jam;
    ASSERT_TRUE(first);
    EXPECT_EQ(Jam::GetType(s), "Jam A");
    EXPECT_EQ(Picture(first.get()), "Jam_A");
    EXPECT_EQ(first->gameObject().name, "Jam1x0");

    Jam::JamIt(s, "Jam A");
    // The same object must remain, not an equal new one, so pointers are compared.
    EXPECT_EQ(s->jam.get(), first.get());
    Jam::JamIt(s, "");
    EXPECT_EQ(Jam::GetType(s), "Jam A");

    Jam::JamIt(s, "Jam B");
    EXPECT_EQ(Jam::GetType(s), "Jam B");
    // The replaced jam's object is gone only after stepping, though GetType names the new type at
    // once.
    Step(2);
    EXPECT_FALSE(first);
    EXPECT_EQ(Picture(s->jam.get()), "Jam_B");
    // Both a null slot and a slot without jam must be accepted, so callers need not check first.
    EXPECT_EQ(Jam::GetType(nullptr), "");
    EXPECT_EQ(Jam::GetType(Slot::GetSlot(0, 0)), "");
}

}  // namespace
