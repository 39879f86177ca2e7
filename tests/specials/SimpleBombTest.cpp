/*
 * Sets off area bombs on still boards and compares the cells that lost their chips with the
 * expected square. The first suite takes a lone blast; the second covers a bomb hit in the event
 * that made it, a blast past a wall, and a chain into a column bomb. Where a prediction is tested
 * too, it is read before DestroyChip, while the chips still sit in their slots.
 */
#include "specials/SimpleBomb.h"
#include "tests/specials/SpecialsFixture.h"

namespace specialstest {
namespace {

const char* kFiveByFive = R"({
  "rows": [".....", ".....", "..B..", ".....", "....."],
  "legend": {".": {"chip": "SimpleChip"}, "B": {"chip": "SimpleBomb"}}
})";

struct SimpleBombTest : SpecialsFixture {};

TEST_F(SimpleBombTest, BlastsItsEightNeighboursAndNothingElse) {
    BuildStill(kFiveByFive);
    Chip* bomb = ChipAt(2, 2);
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->chipType, ChipKind::SimpleBomb);
    bomb->DestroyChip();
    RunOut();
    // Nine cells: the eight neighbours and the bomb's own.
    EXPECT_EQ(Lost(), Rect(1, 1, 3, 3));
    EXPECT_EQ(ChipAt(2, 2), nullptr);
}

}  // namespace
}  // namespace specialstest

namespace specialstest {
namespace {

struct AreaBombTest : SpecialsFixture {};

TEST_F(AreaBombTest, BombHitInItsOwnEventSurvivesAndGoesOffLater) {
    BuildStill(R"({"rows": ["...", "...", "..."], "legend": {".": {"chip": "SimpleChip"}}})");
    // Made in this event, as a match makes it.
    Chip* bomb = builder().AddPowerup({1, 1}, ChipKind::SimpleBomb);
    Step();
    // The snapshot from BuildStill predates the bomb, so it is taken again with the bomb at (1,
    // 1).
    Remember();
    bomb->DestroyChip();
    RunOut();
    EXPECT_EQ(ChipAt(1, 1), bomb);
    EXPECT_FALSE(bomb->destroying);
    EXPECT_TRUE(Lost().empty());

    // The event counter has to move on, or the second hit would be ignored like the first.
    NextEvent();
    bomb->DestroyChip();
    RunOut();
    EXPECT_EQ(Lost(), Rect(0, 0, 2, 2));
}

TEST_F(AreaBombTest, BlastReachesBehindAWallThatThePredictionDoesNotSee) {
    BuildStill(R"({
      "rows": ["...", ".B.", "..."],
      "legend": {".": {"chip": "SimpleChip"}, "B": {"chip": "SimpleBomb"}},
      "wall_vertical": [[2, 0], [2, 1], [2, 2]]
    })");
    std::vector<Chip*> stack;
    ChipAt(1, 1)->GetDangeredChips(stack);
    const Cells predicted = CellsOf(stack);
    // The wall cuts the straight link to (2, 1); the corners stay linked.
    Cells linked = Rect(0, 0, 2, 2);
    linked.erase({2, 1});
    EXPECT_EQ(predicted, linked);

    ChipAt(1, 1)->DestroyChip();
    RunOut();
    EXPECT_EQ(Lost(), Rect(0, 0, 2, 2));
}

TEST_F(AreaBombTest, ChainReactionIsPredictedAndHappens) {
    BuildStill(R"({
      "rows": [".....", ".....", "B.V..", ".....", "....."],
      "legend": {".": {"chip": "SimpleChip"}, "B": {"chip": "SimpleBomb"}, "V": {"chip": "VLineBomb"}}
    })");
    // Two cells away the column bomb is out of the blast: nothing chains.
    std::vector<Chip*> alone;
    ChipAt(0, 2)->GetDangeredChips(alone);
    // The bomb stands at the left edge, so its square is cut to columns 0 and 1 and rows 1 to 3: 2
    // x 3 = 6.
    EXPECT_EQ(alone.size(), 6u);

    // Next to the area bomb, the blast sets it off and its column goes too.
    Chip* column = ChipAt(2, 2);
    // Both pointers are fetched before the swap, since ChipAt looks a chip up by its current slot.
    Chip* neighbour = ChipAt(1, 2);
    Slot::GetSlot(1, 2)->SetChip(column);
    Slot::GetSlot(2, 2)->SetChip(neighbour);
    column->gameObject().localPosition = {};
    neighbour->gameObject().localPosition = {};
    NextEvent();
    // With the old snapshot the column bomb would still count under (2, 2), and Lost would name
    // that cell instead of (1, 2).
    Remember();
    std::vector<Chip*> chained;
    ChipAt(0, 2)->GetDangeredChips(chained);
    const Cells predicted = CellsOf(chained);
    Cells expected = Rect(0, 1, 1, 3);
    for (const auto& c : Rect(1, 0, 1, 4)) expected.insert(c);
    // Six cells of the blast and five of the column share three, which leaves eight.
    EXPECT_EQ(predicted, expected);

    ChipAt(0, 2)->DestroyChip();
    RunOut();
    EXPECT_EQ(Lost(), expected);
}

}  // namespace
}  // namespace specialstest
