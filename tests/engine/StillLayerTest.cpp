// Which items a window keeps composed in its still layer, frame after frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/DrawDiff.h"
#include "engine/StillLayer.h"
#include "tests/engine/DrawItems.h"

using namespace engine;

namespace {

using drawtest::kScreen;
using drawtest::Sprite;
constexpr int kStill = 5;

// A backdrop over the whole screen, a panel, and a chip that moves each frame while
// `moving`; items are kept by index so a case can change one.
struct StillLayerFixture : ::testing::Test {
    StillLayer still{kStill};
    DrawList list;
    bool moving = true;
    float chipX = 20;

    StillLayerFixture() {
        list.items = {Sprite("Backdrop", {200, 150}, {400, 300}),
                      Sprite("Chip", {20, 40}, {20, 20}), Sprite("Panel", {300, 250}, {200, 100})};
    }
    DrawItem& backdrop() { return list.items[0]; }
    DrawItem& chip() { return list.items[1]; }
    DrawItem& panel() { return list.items[2]; }
    const StillLayer::Plan& Frame() {
        if (moving) chip().center.x = chipX += 3;
        return still.Next(list, 0, kScreen);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    static std::vector<char> Layer(bool backdrop, bool chip, bool panel) {
        return {backdrop, chip, panel};
    }
};

// Whether the areas cover the item's part of the screen.
bool Covers(const std::vector<Rect>& areas, const DrawItem& item) {
    const Rect b = DrawBounds(item);
    const float x0 = std::max(b.x, 0.0f), y0 = std::max(b.y, 0.0f);
    const float x1 = std::min(b.xMax(), kScreen.x), y1 = std::min(b.yMax(), kScreen.y);
    for (const Rect& a : areas)
        if (a.x <= x0 && a.y <= y0 && a.xMax() >= x1 && a.yMax() >= y1) return true;
    return false;
}

TEST_F(StillLayerFixture, ItemsAtRestAreComposedOnceAndTheMovingOneStaysOut) {
    for (int f = 0; f < kStill; ++f) EXPECT_FALSE(Frame().use) << "frame " << f;
    const StillLayer::Plan& plan = Frame();
    EXPECT_TRUE(plan.use && plan.compose);
    EXPECT_EQ(plan.inLayer, Layer(true, false, true));
    for (int f = 0; f < 4 * kStill; ++f) {
        const StillLayer::Plan& later = Frame();
        ASSERT_TRUE(later.use && !later.compose && later.areas.empty()) << "frame " << f;
        ASSERT_EQ(later.inLayer, Layer(true, false, true));
    }
    EXPECT_EQ(still.composes(), 1);
    EXPECT_EQ(still.updates(), 0);
}

TEST_F(StillLayerFixture, AChangedItemLeavesAndComesBackDrawnAgainWhereItLies) {
    Frames(kStill + 2);
    panel().color.a = 0.5f;
    const StillLayer::Plan& plan = Frame();
    EXPECT_TRUE(plan.use && !plan.compose);
    EXPECT_EQ(plan.inLayer, Layer(true, false, false));
    EXPECT_TRUE(Covers(plan.areas, panel()));
    EXPECT_FALSE(Covers(plan.areas, backdrop())) << "only the panel's part is drawn again";
    // At rest again, the panel comes back in.
    Frames(kStill - 1);
    const StillLayer::Plan& back = Frame();
    EXPECT_EQ(back.inLayer, Layer(true, false, true));
    EXPECT_TRUE(Covers(back.areas, panel()));
    EXPECT_EQ(still.composes(), 1);
    EXPECT_EQ(still.updates(), 2);
}

TEST_F(StillLayerFixture, AnItemDrawnOverTheMovingOneLeavesWhileItLiesOverIt) {
    Frames(kStill + 2);
    // The chip passes under the panel: the panel must be drawn after it.
    chipX = 230;
    chip().center.y = 250;
    for (int f = 0; f < 10; ++f) {
        const StillLayer::Plan& plan = Frame();
        ASSERT_TRUE(plan.use) << "frame " << f;
        ASSERT_EQ(plan.inLayer, Layer(true, false, false)) << "frame " << f;
    }
    // Clear of it, the panel, unchanged all along, is back at once.
    chip().center.y = 40;
    chipX = 20;
    EXPECT_EQ(Frame().inLayer, Layer(true, false, true));
    EXPECT_EQ(still.composes(), 1);
}

TEST_F(StillLayerFixture, ALayerIsKeptOnlyForAGoodPartOfTheScreen) {
    list.items.erase(list.items.begin());  // no backdrop: the panel alone is small
    moving = false;
    list.items[0].center.x = 20;
    for (int f = 0; f < 3 * kStill; ++f) ASSERT_FALSE(still.Next(list, 0, kScreen).use);
}

TEST_F(StillLayerFixture, ANewBackgroundSizeOrLostPictureComposesItWhole) {
    Frames(kStill + 2);
    const int before = still.composes();
    list.background = Color(1, 0, 0);
    EXPECT_TRUE(Frame().compose);
    still.Reset();
    EXPECT_TRUE(Frame().compose);
    EXPECT_TRUE(still.Next(list, 0, {401, 300}).compose);
    EXPECT_FALSE(still.Next(list, 0, {401, 300}).compose);
    EXPECT_EQ(still.composes(), before + 3);
}

TEST_F(StillLayerFixture, WhatAnOpaqueCoverHidesLeavesTheLayer) {
    Frames(kStill + 2);
    const StillLayer::Plan& plan = still.Next(list, 1, kScreen);
    EXPECT_EQ(plan.inLayer, Layer(false, false, true));
}

}  // namespace
