// Which parts of the screen a frame must redraw, from the list on screen and the next.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/DrawDiff.h"
#include "tests/engine/DrawItems.h"

using namespace engine;

namespace {

using drawtest::kScreen;
using drawtest::Sprite;

// Every list gets the same background, so two lists differ only in their items unless a test
// changes the background itself.
DrawList ListOf(std::vector<DrawItem> items) {
    DrawList list;
    list.background = Color(0, 0, 0.5f);
    list.items = std::move(items);
    return list;
}

// One single area must contain the whole rectangle; two areas that cover it only together do not
// count. Shared edges are allowed.
bool Covers(const std::vector<Rect>& areas, Rect r) {
    for (const Rect& a : areas)
        if (a.x <= r.x && a.y <= r.y && a.xMax() >= r.xMax() && a.yMax() >= r.yMax()) return true;
    return false;
}

// The comparisons are strict, so an area that merely shares an edge with the rectangle does not
// touch it.
bool Touches(const std::vector<Rect>& areas, Rect r) {
    for (const Rect& a : areas)
        if (a.x < r.xMax() && r.x < a.xMax() && a.y < r.yMax() && r.y < a.yMax()) return true;
    return false;
}

// Adds the areas up one by one, so any overlap would be counted twice. It is used below on a list
// already known to hold a single area.
float AreaOf(const std::vector<Rect>& areas) {
    float sum = 0;
    for (const Rect& a : areas) sum += a.width * a.height;
    return sum;
}

// A scene of a few sprites apart from each other, the base of every case.
std::vector<DrawItem> Base() {
    return {Sprite("A", {50, 50}), Sprite("B", {200, 50}), Sprite("C", {350, 250}),
            Sprite("D", {50, 250})};
}

// One edit of the base scene and what it must cause. The callback sees only the items of the next
// list, so the two flags also tell the test loop to prepare what it cannot reach: whole changes
// the background, and ambientOnly marks the sprite in the shown list. Both are expected results as
// well.
struct ChangeCase {
    const char* name;
    std::function<void(std::vector<DrawItem>&)> change;
    // Must be redrawn, and must not be (rectangles of the screen).
    std::vector<Rect> redrawn;
    std::vector<Rect> untouched;
    bool whole = false;
    bool ambientOnly = false;
};

TEST(DrawDiff, RedrawsWhatChangedAndNothingElse) {
    // Places are centre minus half the size: A at (50, 50) and 20 wide starts at 40.
    const Rect aOld{40, 40, 20, 20}, bOld{190, 40, 20, 20}, c{340, 240, 20, 20}, d{40, 240, 20, 20};
    // The redrawn rectangles are minimums, as the areas found may be somewhat larger. For the
    // turned sprite, the corners lie 10 * sqrt(2), about 14.1, from the centre (200, 50), so its
    // bounds run from about 185.9 to 214.1 across and the expected square from 186 to 214 fits
    // inside.
    const std::vector<ChangeCase> cases = {
        {"a sprite moves: its old and new places",
         [](auto& items) {
             items[0].center = {120, 150};
         },
         {aOld, {110, 140, 20, 20}},
         {bOld, c, d}},
        {"a sprite changes colour",
         [](auto& items) { items[1].color = Color(1, 0, 0); },
         {bOld},
         {aOld, c, d}},
        {"a sprite changes picture",
         [](auto& items) { items[1].sprite = "E"; },
         {bOld},
         {aOld, c, d}},
        {"a sprite goes",
         [](auto& items) { items.erase(items.begin() + 2); },
         {c},
         {aOld, bOld, d}},
        {"a sprite comes",
         [](auto& items) {
             items.push_back(Sprite("F", {300, 150}));
         },
         {{290, 140, 20, 20}},
         {aOld, bOld, c, d}},
        {"a text changes its words",
         [](auto& items) {
             DrawItem t = Sprite("", {200, 150}, {60, 20});
             t.kind = DrawItem::Kind::Text;
             t.text = "12";
             items.push_back(t);
         },
         {{170, 140, 60, 20}},
         {aOld, bOld, c, d}},
        {"a sprite turns: its turned corners",
         [](auto& items) { items[1].angle = 45; },
         {{186, 36, 28, 28}},
         {aOld, c, d}},
        {"the background changes", [](auto&) {}, {{0, 0, 400, 300}}, {}, true},
        {"only an ambient sprite moves",
         [](auto& items) {
             // The mark is set here for the next list and by the test loop for the shown one, so
             // the two lists differ in the position alone.
             items[3].ambient = true;
             items[3].center.y += 2;
         },
         {d},
         {aOld, bOld, c},
         false,
         true},
    };
    for (const ChangeCase& test : cases) {
        SCOPED_TRACE(test.name);
        DrawList shown = ListOf(Base());
        if (test.ambientOnly) shown.items[3].ambient = true;
        DrawList next = ListOf(Base());
        test.change(next.items);
        if (test.whole) next.background = Color(1, 1, 1);
        const DrawChange change = CompareDrawLists(shown, next, kScreen);
        ASSERT_TRUE(change.any);
        EXPECT_EQ(change.whole, test.whole);
        EXPECT_EQ(change.ambientOnly, test.ambientOnly);
        for (const Rect& r : test.redrawn)
            EXPECT_TRUE(Covers(change.areas, r)) << r.x << "," << r.y;
        // Guards against areas that are merged or padded too generously, which the check for
        // covered places would not notice.
        for (const Rect& r : test.untouched)
            EXPECT_FALSE(Touches(change.areas, r)) << r.x << "," << r.y;
    }
}

TEST(DrawDiff, TheSamePictureNeedsNoFrame) {
    const DrawChange same = CompareDrawLists(ListOf(Base()), ListOf(Base()), kScreen);
    EXPECT_FALSE(same.any);
    EXPECT_TRUE(same.areas.empty());
    // A change wholly off screen shows nothing new either.
    std::vector<DrawItem> moved = Base();
    // This sprite spans -110 to -90 on both axes. The lists do differ, but nothing of the
    // difference is left on the screen.
    moved.push_back(Sprite("Far", {-100, -100}));
    EXPECT_FALSE(CompareDrawLists(ListOf(Base()), ListOf(moved), kScreen).any);
}

TEST(DrawDiff, OverlappingSpritesThatSwapOrderAreRedrawn) {
    // The same two items, drawn the other way round: the overlap looks different.
    const DrawList shown = ListOf({Sprite("Low", {100, 100}), Sprite("High", {110, 100})});
    const DrawList next = ListOf({Sprite("High", {110, 100}), Sprite("Low", {100, 100})});
    // Low spans 90 to 110 across and High 100 to 120, so they share x from 100 to 110 over the
    // full height of 20. Neither item changed by itself; only comparing the order can find this.
    const DrawChange change = CompareDrawLists(shown, next, kScreen);
    ASSERT_TRUE(change.any);
    EXPECT_TRUE(Covers(change.areas, {100, 90, 10, 20}));  // where they overlap
}

TEST(DrawDiff, ManyScatteredChangesMergeIntoAFewAreasOrTheWholeScreen) {
    std::vector<DrawItem> shown, next;
    for (int i = 0; i < 40; ++i) {
        // Ten columns and four rows, with the row taken by integer division: i = 23 is column 3,
        // row 2, at (130, 150). Each sprite then moves by 3, which gives forty small changes far
        // apart.
        const Vec2 at{10.0f + (i % 10) * 40, 10.0f + (i / 10) * 70};
        shown.push_back(Sprite("S", at, {8, 8}));
        next.push_back(Sprite("S", at + Vec2{0, 3}, {8, 8}));
    }
    // The last argument caps the number of areas at 4. Merging may enlarge areas but must not lose
    // any sprite's new place, which the loop below checks.
    const DrawChange few = CompareDrawLists(ListOf(shown), ListOf(next), kScreen, 4);
    ASSERT_TRUE(few.any);
    EXPECT_LE(few.areas.size(), 4u);
    for (const DrawItem& item : next) EXPECT_TRUE(Covers(few.areas, DrawBounds(item)));
    // A change that covers most of the screen is drawn in one pass.
    const DrawList big = ListOf({Sprite("Big", {200, 150}, {390, 290})});
    // The sprite covers 390 * 290 = 113100 of the screen's 120000 pixels, about 94 percent, and
    // the answer is one area of exactly the screen's size.
    const DrawChange whole = CompareDrawLists(ListOf({}), big, kScreen);
    EXPECT_TRUE(whole.whole);
    ASSERT_EQ(whole.areas.size(), 1u);
    EXPECT_EQ(AreaOf(whole.areas), kScreen.x * kScreen.y);
}

TEST(DrawDiff, AClippedItemMarksOnlyItsVisiblePart) {
    DrawItem item = Sprite("Row", {200, 150}, {300, 40});
    item.clipped = true;
    // The item spans 50 to 350 across and 130 to 170 in height, and the clip leaves x from 150 to
    // 250. The two places that must stay untouched are hidden parts of the item, each 10 pixels
    // away from the visible part, so any margin has to stay below that.
    item.clip = {150, 100, 100, 100};
    const DrawChange change = CompareDrawLists(ListOf({}), ListOf({item}), kScreen);
    ASSERT_TRUE(change.any);
    EXPECT_TRUE(Covers(change.areas, {150, 130, 100, 40}));
    EXPECT_FALSE(Touches(change.areas, {40, 130, 100, 40}));
    EXPECT_FALSE(Touches(change.areas, {260, 130, 100, 40}));
}

TEST(DrawDiff, AmbientMotionIsOnlyAmbientWhileNothingElseChanges) {
    std::vector<DrawItem> base = Base();
    base[0].ambient = true;
    // Copied after the ambient mark is set, so the mark is equal in all three lists and only the
    // size and position differ.
    std::vector<DrawItem> pulse = base, both = base;
    pulse[0].size = {24, 24};
    both[0].size = {24, 24};
    // C is not ambient, so this one move is enough to clear ambientOnly although the ambient
    // sprite changes too.
    both[2].center.x -= 5;
    EXPECT_TRUE(CompareDrawLists(ListOf(base), ListOf(pulse), kScreen).ambientOnly);
    const DrawChange mixed = CompareDrawLists(ListOf(base), ListOf(both), kScreen);
    EXPECT_TRUE(mixed.any);
    EXPECT_FALSE(mixed.ambientOnly);
}

}  // namespace
