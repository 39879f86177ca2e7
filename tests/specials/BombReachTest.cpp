/*
 * Checks which cells the bombs reach, on bare coordinates and board sizes, with no board built.
 * Sweeps, diamonds and bands are compared with expected sets or counts, cut at the board's edges;
 * the ring, a single step and parts of the diamond and band are checked in order as well.
 * Coordinates start at 0, x grows to the right and y grows upwards, so Side::Top adds to y.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "specials/BombReach.h"

namespace {

// The order matters: the SweepStep test expects its cells in this order.
const std::vector<Side> kCross = {Side::Left, Side::Right, Side::Top, Side::Bottom};
const std::vector<Side> kRow = {Side::Left, Side::Right};
const std::vector<Side> kColumn = {Side::Top, Side::Bottom};

using Cells = std::set<std::pair<int, int>>;

// A set hides order and repeats, so a test that cares about repeats must also call Unique on the
// list.
Cells AsSet(const std::vector<int2>& v) {
    Cells s;
    for (const int2 p : v) s.insert({p.x, p.y});
    return s;
}

bool Unique(const std::vector<int2>& v) {
    return AsSet(v).size() == v.size();
}

// Both corners are included: Rect(0, 3, 8, 5) is 9 by 3, or 27 cells.
Cells Rect(int x0, int y0, int x1, int y1) {
    Cells s;
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y) s.insert({x, y});
    return s;
}

Cells Minus(Cells a, const Cells& b) {
    for (const auto& p : b) a.erase(p);
    return a;
}

struct SweepCase {
    const char* name;
    int2 at;
    std::vector<Side> sides;
    int width, height;
    // The length of the longest arm: from (3, 0) on a board 7 high it is 6 up and 0 down, so 6.
    int steps;
    // Leaves out the bomb's own cell, which a sweep does not return.
    Cells cells;
};

class Sweep : public ::testing::TestWithParam<SweepCase> {};

TEST_P(Sweep, ReachesTheLinesUpToTheEdgeAndNoFurther) {
    const SweepCase& c = GetParam();
    EXPECT_EQ(BombReach::SweepLength(c.at, c.sides, c.width, c.height), c.steps);
    const auto cells = BombReach::SweepCells(c.at, c.sides, c.width, c.height);
    EXPECT_TRUE(Unique(cells));
    EXPECT_EQ(AsSet(cells), c.cells);
}

// The last argument names the cases; GoogleTest needs these names to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, Sweep,
    ::testing::Values(
        // A row bomb at the left edge sweeps to the right only, width - 1 steps.
        SweepCase{"RowAtLeftEdge", {0, 4}, kRow, 9, 9, 8, Rect(1, 4, 8, 4)},
        SweepCase{"RowInMiddle", {4, 4}, kRow, 9, 9, 4, Minus(Rect(0, 4, 8, 4), {{4, 4}})},
        SweepCase{"ColumnAtBottomOfTallBoard", {3, 0}, kColumn, 5, 7, 6, Rect(3, 1, 3, 6)},
        SweepCase{"CrossInCorner",
                  {0, 0},
                  kCross,
                  9,
                  9,
                  8,
                  Minus(AsSet({{0, 1},
                               {0, 2},
                               {0, 3},
                               {0, 4},
                               {0, 5},
                               {0, 6},
                               {0, 7},
                               {0, 8},
                               {1, 0},
                               {2, 0},
                               {3, 0},
                               {4, 0},
                               {5, 0},
                               {6, 0},
                               {7, 0},
                               {8, 0}}),
                        {})},
        SweepCase{"CrossOnOneCellBoard", {0, 0}, kCross, 1, 1, 0, {}},
        SweepCase{"AllEightDirections",
                  {1, 1},
                  {Side::Top, Side::TopRight, Side::Right, Side::BottomRight, Side::Bottom,
                   Side::BottomLeft, Side::Left, Side::TopLeft},
                  3,
                  3,
                  1,
                  Minus(Rect(0, 0, 2, 2), {{1, 1}})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BombReach, SweepStepKeepsTheOrderOfTheSides) {
    const auto step = BombReach::SweepStep({4, 4}, kCross, 2);
    ASSERT_EQ(step.size(), 4u);
    EXPECT_EQ(step[0], int2(2, 4));
    EXPECT_EQ(step[1], int2(6, 4));
    EXPECT_EQ(step[2], int2(4, 6));
    EXPECT_EQ(step[3], int2(4, 2));
}

// No board size is passed, so cells off the board such as (-11, 0) come back too. Two sides of 11
// cells make 22.
TEST(BombReach, PredictionLooksElevenCellsWhateverTheBoard) {
    const auto cells = BombReach::PredictedLineCells({0, 0}, kRow);
    EXPECT_EQ(cells.size(), 22u);
    EXPECT_EQ(std::count(cells.begin(), cells.end(), int2(11, 0)), 1);
    EXPECT_EQ(std::count(cells.begin(), cells.end(), int2(-11, 0)), 1);
    EXPECT_EQ(std::count(cells.begin(), cells.end(), int2(12, 0)), 0);
}

TEST(BombReach, RingGoesClockwiseFromTop) {
    const auto ring = BombReach::Ring({5, 5});
    const std::vector<int2> expected = {{5, 6}, {6, 6}, {6, 5}, {6, 4},
                                        {5, 4}, {4, 4}, {4, 5}, {4, 6}};
    EXPECT_EQ(std::vector<int2>(ring.begin(), ring.end()), expected);
}

// The counts are sums over rows: 1+3+5+7+5+3+1 = 25 in the centre, 4+3+2+1 = 10 in a corner and
// 7+5+3+1 = 16 on an edge.
struct DiamondCase {
    const char* name;
    int2 at;
    int width, height;
    size_t count;
};

class Diamond : public ::testing::TestWithParam<DiamondCase> {};

TEST_P(Diamond, IsCutByTheBoardEdges) {
    const DiamondCase& c = GetParam();
    const auto cells = BombReach::DiamondCells(c.at, BombReach::kDiamondRadius, c.width, c.height);
    EXPECT_EQ(cells.size(), c.count);
    EXPECT_TRUE(Unique(cells));
    for (const int2 p : cells) {
        // The 3 is written out, so changing kDiamondRadius means changing this and the counts.
        EXPECT_LE(std::abs(p.x - c.at.x) + std::abs(p.y - c.at.y), 3);
        EXPECT_TRUE(BombReach::Inside(p, c.width, c.height));
    }
    if (BombReach::Inside(c.at, c.width, c.height)) {
        // Unlike a sweep, the diamond includes its own centre, and just once.
        EXPECT_EQ(std::count(cells.begin(), cells.end(), c.at), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Diamond,
                         ::testing::Values(DiamondCase{"Centre", {4, 4}, 9, 9, 25},
                                           DiamondCase{"Corner", {0, 0}, 9, 9, 10},
                                           DiamondCase{"EdgeMiddle", {4, 0}, 9, 9, 16},
                                           DiamondCase{"SmallBoard", {1, 1}, 3, 3, 9}),
                         [](const auto& info) { return std::string(info.param.name); });

// Columns go left to right, each from the bottom up: x = 1 holds only (1, 4), then x = 2 starts at
// (2, 3).
TEST(BombReach, DiamondRunsColumnByColumn) {
    const auto cells = BombReach::DiamondCells({4, 4}, 3, 9, 9);
    EXPECT_EQ(cells.front(), int2(1, 4));
    EXPECT_EQ(cells[1], int2(2, 3));
    EXPECT_EQ(cells.back(), int2(7, 4));
}

TEST(BombReach, BandOfARowBombClearsThreeRows) {
    const auto cells = BombReach::BandSweepCells({4, 4}, kRow, 9, 9);
    EXPECT_TRUE(Unique(cells));
    // Only the bomb's own cell is left out; (4, 3) and (4, 5) right beside it are cleared too.
    EXPECT_EQ(AsSet(cells), Minus(Rect(0, 3, 8, 5), {{4, 4}}));
}

// The column at x = -1 is off the board, which leaves 2 columns of 5 less the bomb, 9 cells.
TEST(BombReach, BandOfAColumnBombAtTheEdgeClearsTwoColumns) {
    const auto cells = BombReach::BandSweepCells({0, 0}, kColumn, 5, 5);
    EXPECT_EQ(AsSet(cells), Minus(Rect(0, 0, 1, 4), {{0, 0}}));
}

TEST(BombReach, BandIsElevenLongOnEachSideOnTheLargestBoard) {
    const auto cells = BombReach::BandSweepCells({0, 5}, kRow, 12, 12);
    EXPECT_EQ(AsSet(cells), Minus(Rect(0, 4, 11, 6), {{0, 5}}));
    const auto band = BombReach::BandCells({0, 5}, Side::Right, 11);
    // The middle cell comes first, then the one below, then the one above.
    EXPECT_EQ(band[0], int2(11, 5));
    EXPECT_EQ(band[1], int2(11, 4));
    EXPECT_EQ(band[2], int2(11, 6));
}

// The row and column bands overlap in a 3 by 3 square, so the plus has 27 + 27 - 9 = 45 cells, 44
// without the bomb. The comparison is by set and does not tell whether the overlap is listed
// twice.
TEST(BombReach, BandOfACrossIsAThreeWidePlus) {
    const auto cells = AsSet(BombReach::BandSweepCells({4, 4}, kCross, 9, 9));
    Cells plus = Rect(0, 3, 8, 5);
    for (const auto& p : Rect(3, 0, 5, 8)) plus.insert(p);
    plus.erase({4, 4});
    EXPECT_EQ(cells, plus);
}

}  // namespace
