/*
 * Checks the step from a level description to the field of one play: how colours are masked, how
 * cells without a fixed colour get one, and that the description itself stays unchanged. Each
 * Runtime is made with a seed and must exist before the mask is drawn or a Field is built, because
 * the random draws come from it. Colours in a description count from 1, while the field stores
 * masked ids that count from 0.
 */
#include <gtest/gtest.h>

#include "board/Field.h"
#include "engine/Runtime.h"

namespace {

// Lists every cell once, row by row from y = 0, and gives none of them a colour, so the field has
// to choose.
LevelProfile Grid(int w, int h, int colors) {
    LevelProfile p;
    p.width = w;
    p.height = h;
    p.colorCount = colors;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.slots.emplace_back(x, y);
    return p;
}

// The inverse of the mask, to read back logical colours.
int Logical(const Field& f, int real) {
    // Returns 1 to 6, or -1 for an id that the mask does not hold.
    for (int i = 0; i < 6; ++i)
        if (f.colorMask[i] == real) return i + 1;
    return -1;
}

TEST(FieldTest, ColorMaskIsACycleWithoutFixedPoints) {
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        engine::Runtime rt(nullptr, seed);
        const auto mask = Field::MakeColorMask();
        int at = 0;
        // Follows the mask from 0 and must be back at 0 after exactly six steps. A mask such as 1,
        // 0, 3, 2, 5, 4 also has no fixed point but returns after two steps, and the check inside
        // the loop catches it.
        for (int step = 0; step < 6; ++step) {
            EXPECT_NE(mask[at], at) << "seed " << seed;
            at = mask[at];
            if (step < 5) {
                EXPECT_NE(at, 0) << "the permutation is one cycle of six";
            }
        }
        EXPECT_EQ(at, 0);
    }
}

TEST(FieldTest, RandomFirstColoursDifferFromEveryOrthogonalNeighbour) {
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        engine::Runtime rt(nullptr, seed);
        LevelProfile p = Grid(9, 9, 4);
        Field f(p);
        for (const auto& [c, s] : f.slots) {
            EXPECT_GE(s.color_id, 0);
            EXPECT_LT(Logical(f, s.color_id), 5) << "only the level's 4 colours";
            // Right and Top are enough: every neighbouring pair is met once, from its left or
            // lower cell.
            for (Side side : {Side::Right, Side::Top})
                if (const SlotSettings* n = f.GetSlot(c + side)) {
                    EXPECT_NE(n->color_id, s.color_id) << c.ToString() << " seed " << seed;
                }
        }
    }
}

TEST(FieldTest, FixedNeighboursLeaveNoChoiceSoTheLastColourIsTaken) {
    engine::Runtime rt(nullptr, 5);
    LevelProfile p;
    p.width = p.height = 3;
    p.colorCount = 3;
    p.slots.emplace_back(1, 1);
    // The neighbours take colours 1, 2 and 3, all the level has. The centre cannot differ from
    // each of them and ends with 3, the same as (2, 1).
    const int2 around[] = {{1, 2}, {1, 0}, {2, 1}};
    for (int i = 0; i < 3; ++i) {
        p.slots.emplace_back(around[i]);
        p.slots.back().color_id = i + 1;
    }
    Field f(p);
    EXPECT_EQ(Logical(f, f.GetSlot(1, 1)->color_id), 3);
    EXPECT_EQ(f.GetSlot(1, 1)->color_id, f.GetSlot(2, 1)->color_id);
}

TEST(FieldTest, ColourSevenKeepsSixUnmaskedAndDuplicatesKeepTheFirst) {
    engine::Runtime rt(nullptr, 5);
    LevelProfile p;
    p.slots.emplace_back(0, 0);
    p.slots.back().color_id = 7;
    p.slots.back().chip = "Stone";
    p.slots.emplace_back(0, 0);
    p.slots.back().chip = "SimpleChip";
    p.wall_vertical.push_back({0, 0});
    Field f(p);
    ASSERT_EQ(f.slots.size(), 1u);
    EXPECT_EQ(f.GetSlot(0, 0)->chip, "Stone");
    // Colour 7 becomes id 6, one past the six masked ids 0 to 5, so no ordinary colour can share
    // it.
    EXPECT_EQ(f.GetSlot(0, 0)->color_id, 6);
    EXPECT_EQ(f.GetSlot(4, 4), nullptr);

    f.GetSlot(0, 0)->chip = "changed";
    f.wall_vertical.clear();
    EXPECT_EQ(p.slots[0].chip, "Stone") << "the description is never changed by play";
    EXPECT_EQ(p.wall_vertical.size(), 1u);
}

TEST(FieldTest, CloneHasNoLevelIdAndTheSameCells) {
    LevelProfile p = Grid(2, 2, 3);
    p.levelID = 12;
    auto clone = p.GetClone();
    EXPECT_EQ(clone->levelID, -1);
    EXPECT_EQ(clone->slots.size(), 4u);
    EXPECT_EQ(p.levelID, 12);
}

}  // namespace
