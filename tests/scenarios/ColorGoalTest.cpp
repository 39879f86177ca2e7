// A colour goal in the real game scene: the bar shows a chip of each wanted colour
// with its count, and every chip destroyed for the goal flies onto its colour's
// icon, drawn over the bar.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/Chip.h"
#include "board/GameCamera.h"
#include "board/GameData.h"
#include "board/Slot.h"
#include "engine/Camera.h"
#include "engine/DrawList.h"
#include "engine/Graphic.h"
#include "engine/Runtime.h"
#include "engine/Sprite.h"
#include "engine/ui/UI.h"
#include "session/SessionAssistant.h"
#include "sim/HeadlessGame.h"
#include "tests/sim/SimFixture.h"

namespace {

// Swapping (2,0) with (3,0) lines up three of logical colour 1 on the bottom row; the
// goal wants 3 of colour 1 and 5 of colour 2.
constexpr const char* kBoard = R"({
  "target": "Color", "countOfEachTargetCount": [3, 5, 0, 0, 0, 0],
  "limit": 10, "colorCount": 5, "firstStarScore": 100000,
  "rows": ["BYPB", "GBRY", "RRGR"],
  "legend": {"R": {"chip": "SimpleChip", "color_id": 1}, "G": {"chip": "SimpleChip", "color_id": 2},
             "B": {"chip": "SimpleChip", "color_id": 3}, "Y": {"chip": "SimpleChip", "color_id": 4},
             "P": {"chip": "SimpleChip", "color_id": 5}}
})";

// Each test gets a fresh headless game, already calm, with the real ids of the two wanted colours
// read off the board. The helpers look things up anew on each call, because an icon can vanish
// during a play.
class ColorGoal : public ::testing::Test {
  protected:
    void SetUp() override {
        GameData::SetDirectory(MATCH3_SOURCE_DIR "/data/");
        sim::GameStartError error;
        game = sim::HeadlessGame::Start({0, simtest::WriteTemp("colors.json", kBoard), 1}, &error);
        // A fatal failure here makes gtest skip the test body, so the tests may use game without
        // checking it.
        ASSERT_TRUE(game) << error.message;
        ASSERT_EQ(game->RunUntilCalm(), sim::WaitResult::Calm);
        // A play maps logical colours to real ids of its own, so the ids come from chips whose
        // letters are known: R at (0,0), G just above it at (0,1).
        red = Slot::GetSlot(0, 0)->chip()->id;  // logical colour 1 in this play
        green = Slot::GetSlot(0, 1)->chip()->id;
    }
    engine::Runtime& runtime() { return game->runtime(); }
    // Null when the bar has no icon for that colour, either never wanted or already collected.
    engine::GameObject* Icon(int id) {
        return runtime().Find(std::string("ColorTargetItem") + Chip::ColorName(id));
    }
    std::string Count(int id) {
        engine::GameObject* icon = Icon(id);
        engine::GameObject* count = icon ? icon->FindChild("Count") : nullptr;
        auto* label = count ? count->GetComponent<engine::UILabel>() : nullptr;
        return label ? label->text : "<none>";
    }
    // Where the icon stands in the board's world.
    engine::Vec3 IconInWorld(int id) {
        const engine::Vec2 c =
            Icon(id)->GetComponent<engine::RectTransform>()->screenRect().center();
        const auto* camera = GameCamera::main->gameObject().GetComponent<engine::Camera>();
        engine::Vec3 w = camera->ScreenToWorldPoint(engine::Vec3(c.x, c.y, 0));
        // Distances are measured in three dimensions, so the camera's depth must not count.
        w.z = 0;
        return w;
    }

    std::unique_ptr<sim::HeadlessGame> game;
    int red = -1, green = -1;
};

TEST_F(ColorGoal, TheBarShowsEachWantedColourWithItsCount) {
    for (int id = 0; id < 6; ++id) {
        SCOPED_TRACE(Chip::ColorName(id));
        const bool wanted = id == red || id == green;
        // Checked both ways: the four colours with a goal of 0 must have no icon.
        ASSERT_EQ(Icon(id) != nullptr, wanted) << "shown exactly for the wanted colours";
        if (!wanted) continue;
        EXPECT_EQ(Icon(id)->GetComponent<engine::UIImage>()->sprite,
                  std::string("Chip_") + Chip::ColorName(id))
            << "the board's own chip";
        EXPECT_EQ(Count(id), id == red ? "3" : "5");
    }
}

TEST_F(ColorGoal, AChipDestroyedForTheGoalFliesOntoItsIconOverTheBar) {
    // This chip is in the match but not in the swap. The handle turns false once the chip is
    // destroyed, where a raw pointer would dangle.
    const engine::Handle<Chip> flyer(Slot::GetSlot(0, 0)->chip());
    ASSERT_TRUE(game->RequestSwap({{2, 0}, {3, 0}}));
    // Taken before any step, since the icon is gone once the third chip is collected.
    const engine::Vec3 target = IconInWorld(red);
    float closest = 1e9f;
    bool drawnOverTheBar = false;
    for (int frame = 0; frame < 240 && flyer; ++frame) {
        game->Step();
        // The step may have destroyed the chip, so the handle is tested again before use.
        if (!flyer) break;
        closest = std::min(closest, engine::Vec3::Distance(flyer->gameObject().position(), target));
        auto* picture = flyer->gameObject().GetComponentInChildren<engine::SpriteRenderer>(true);
        if (!picture || picture->sortingLayer != "UI") continue;
        // The last picture drawn of its colour, after the bar's icon.
        engine::DrawList list;
        engine::BuildDrawList(runtime(), runtime().backend().ScreenSize(), list);
        const std::string sprite = std::string("Chip_") + Chip::ColorName(red);
        const engine::Vec2 icon =
            Icon(red)->GetComponent<engine::RectTransform>()->screenRect().center();
        int bar = -1, last = -1;
        for (int i = 0; i < static_cast<int>(list.items.size()); ++i) {
            if (list.items[i].sprite != sprite) continue;
            // With the icon at index 40 and the flyer at 57, bar is 40 and last 57. Once the flyer
            // itself is within 1 of the icon's centre, both are 57 and the frame proves nothing,
            // so one earlier frame is enough.
            if (engine::Vec2::Distance(list.items[i].center, icon) < 1) bar = i;
            last = i;
        }
        drawnOverTheBar = drawnOverTheBar || (bar >= 0 && last > bar);
    }
    EXPECT_FALSE(flyer) << "the chip is gone in the end";
    EXPECT_LT(closest, 0.01f) << "it lands on the icon";
    EXPECT_TRUE(drawnOverTheBar);
    // The other two chips may still be flying when the flyer is gone.
    game->RunUntilCalm();
    EXPECT_EQ(Icon(red), nullptr) << "three wanted, three destroyed: the icon goes";
    // The chips that fall leave G B R G on the bottom row, which matches nothing, so no green is
    // collected.
    EXPECT_EQ(Count(green), "5");
}

}  // namespace
