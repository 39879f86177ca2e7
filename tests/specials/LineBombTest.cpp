#include "board/Blockers.h"
#include "specials/CrossBomb.h"
#include "tests/specials/SpecialsFixture.h"

namespace specialstest {
namespace {

struct LineBombTest : SpecialsFixture {
    // Destroys the chip at (x, y) and waits until everything has settled.
    void SetOff(int x, int y) {
        Chip* c = ChipAt(x, y);
        ASSERT_NE(c, nullptr);
        c->DestroyChip();
        RunOut();
    }
};

TEST_F(LineBombTest, RowBombAtTheLeftEdgeSweepsRightOnly) {
    BuildStill(R"({
      "rows": ["......", "H.....", "......"],
      "legend": {".": {"chip": "SimpleChip"}, "H": {"chip": "HLineBomb"}}
    })");
    Chip* bomb = ChipAt(0, 1);
    ASSERT_EQ(bomb->chipType, ChipKind::HLineBomb);
    bomb->DestroyChip();
    // The bomb holds its cell until the sweep has left the board: one cell per step.
    int frames = 0;
    while (ChipAt(0, 1) == bomb && frames < 600) {
        Step();
        ++frames;
    }
    RunOut();
    EXPECT_EQ(Lost(), Rect(0, 1, 5, 1));
    // Five steps of 0.02 s each after the freeze: well under half a second.
    EXPECT_LT(frames, 30);
}

TEST_F(LineBombTest, ColumnBombClearsItsColumn) {
    BuildStill(R"({
      "rows": ["...", "...", ".V.", "...", "..."],
      "legend": {".": {"chip": "SimpleChip"}, "V": {"chip": "VLineBomb"}}
    })");
    SetOff(1, 2);
    EXPECT_EQ(Lost(), Rect(1, 0, 1, 4));
}

TEST_F(LineBombTest, CrossSweepsOverHolesAndThroughWalls) {
    BuildStill(R"({
      "rows": [".....", ". ...", "..X..", ".....", ".. .."],
      "legend": {".": {"chip": "SimpleChip"}, "X": {"chip": "CrossBomb"}},
      "wall_vertical": [[1, 2], [4, 2]],
      "wall_horizontal": [[2, 3]]
    })");
    SetOff(2, 2);
    Cells cross = Rect(0, 2, 4, 2);
    for (const auto& c : Rect(2, 0, 2, 4)) cross.insert(c);
    cross.erase({2, 0});  // a hole: nothing to lose there
    EXPECT_EQ(Lost(), cross);
}

TEST_F(LineBombTest, ChipUnderABranchIsNotFrozenAndOnlyTheBranchIsHit) {
    BuildStill(R"({
      "rows": ["H.b."],
      "legend": {".": {"chip": "SimpleChip"}, "H": {"chip": "HLineBomb"},
                 "b": {"chip": "SimpleChip", "block_type": "Branch", "block_level": 1}}
    })");
    Chip* underBranch = ChipAt(2, 0);
    ASSERT_NE(underBranch, nullptr);
    ASSERT_TRUE(Slot::GetSlot(2, 0)->block);
    ChipAt(0, 0)->DestroyChip();
    Step(3);
    EXPECT_FALSE(underBranch->busy());
    EXPECT_TRUE(ChipAt(3, 0)->busy());  // frozen until the sweep reaches it
    RunOut();
    EXPECT_EQ(Remembered(2, 0), underBranch);
    EXPECT_FALSE(underBranch->destroying);
    EXPECT_FALSE(Slot::GetSlot(2, 0)->block);
    EXPECT_TRUE(Lost().count({3, 0}));
}

TEST_F(LineBombTest, BombBornInTheSweepsEventSurvivesAndDoesNotHoldTheBoard) {
    BuildStill(R"({
      "rows": ["H..."],
      "legend": {".": {"chip": "SimpleChip"}, "H": {"chip": "HLineBomb"}}
    })");
    ChipAt(0, 0)->DestroyChip();
    // A match of the same event leaves an area bomb in the sweep's path.
    Chip* young = builder().AddPowerup({2, 0}, ChipKind::SimpleBomb);
    ASSERT_NE(young, nullptr);
    RunOut();
    ASSERT_EQ(ChipAt(2, 0), young);
    EXPECT_FALSE(young->destroying);
    EXPECT_FALSE(young->busy());
    EXPECT_TRUE(Chip::busyList->empty());
    // In a later event it goes off.
    NextEvent();
    young->DestroyChip();
    RunOut();
    EXPECT_EQ(ChipAt(2, 0), nullptr);
    EXPECT_EQ(ChipAt(3, 0), nullptr);
}

TEST_F(LineBombTest, LineMixTurnsARowBombIntoAFullCross) {
    BuildStill(R"({
      "rows": ["...", ".H.", "..."],
      "legend": {".": {"chip": "SimpleChip"}, "H": {"chip": "HLineBomb"}}
    })");
    ChipAt(1, 1)->gameObject().SendMessage("LineMix", std::any(static_cast<Chip*>(nullptr)));
    RunOut();
    Cells cross = Rect(0, 1, 2, 1);
    cross.insert({1, 0});
    cross.insert({1, 2});
    EXPECT_EQ(Lost(), cross);
}

TEST_F(LineBombTest, CrossMixSweepsAllEightDirections) {
    BuildStill(R"({
      "rows": [".....", ".....", "..X..", ".....", "....."],
      "legend": {".": {"chip": "SimpleChip"}, "X": {"chip": "CrossBomb"}}
    })");
    ChipAt(2, 2)->gameObject().SendMessage("CrossMix", std::any(static_cast<Chip*>(nullptr)));
    RunOut();
    Cells star;
    for (int i = 0; i < 5; ++i) {
        star.insert({i, 2});
        star.insert({2, i});
        star.insert({i, i});
        star.insert({i, 4 - i});
    }
    star.erase({2, 2});  // the bomb itself is absorbed, not destroyed
    Cells lost = Lost();
    lost.erase({2, 2});
    EXPECT_EQ(lost, star);
    EXPECT_EQ(ChipAt(2, 2), nullptr);
}

TEST_F(LineBombTest, CrossSimpleMixOfARowBombClearsThreeRows) {
    BuildStill(R"({
      "rows": [".......", ".......", "...H...", ".......", "......."],
      "legend": {".": {"chip": "SimpleChip"}, "H": {"chip": "HLineBomb"}}
    })");
    ChipAt(3, 2)->gameObject().SendMessage("CrossSimpleMix", std::any(static_cast<Chip*>(nullptr)));
    RunOut();
    Cells lost = Lost();
    lost.erase({3, 2});
    Cells rows = Rect(0, 1, 6, 3);
    rows.erase({3, 2});
    EXPECT_EQ(lost, rows);
    EXPECT_TRUE(Chip::busyList->empty());
}

TEST_F(LineBombTest, PredictionSeesElevenCellsAlongItsLinesAndChains) {
    BuildStill(R"({
      "rows": ["H..V", "....", "...."],
      "legend": {".": {"chip": "SimpleChip"}, "H": {"chip": "HLineBomb"}, "V": {"chip": "VLineBomb"}}
    })");
    std::vector<Chip*> stack;
    ChipAt(0, 2)->GetDangeredChips(stack);
    // The row, and through the column bomb at its end, that column.
    const Cells predicted = CellsOf(stack);
    Cells expected = Rect(0, 2, 3, 2);
    for (const auto& c : Rect(3, 0, 3, 2)) expected.insert(c);
    EXPECT_EQ(predicted, expected);
    EXPECT_EQ(stack.size(), predicted.size());

    ChipAt(0, 2)->DestroyChip();
    RunOut();
    EXPECT_EQ(Lost(), expected);
}

}  // namespace
}  // namespace specialstest

namespace specialstest {
namespace {

struct LineFreezeTest : SpecialsFixture {};

// The sweep's lines hold still from the frame the bomb goes off, so nothing falls into
// or out of them while it runs; chips off the lines keep moving.
TEST_F(LineFreezeTest, LinesFreezeInTheFrameTheBombGoesOff) {
    BuildStill(R"({
      "rows": ["....", ".X..", "...."],
      "legend": {".": {"chip": "SimpleChip"}, "X": {"chip": "CrossBomb"}}
    })");
    ChipAt(1, 1)->DestroyChip();
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 3; ++y) {
            if (x == 1 && y == 1) continue;
            EXPECT_EQ(ChipAt(x, y)->busy(), x == 1 || y == 1) << x << "," << y;
        }
}

}  // namespace
}  // namespace specialstest
