// Drags on the board become swap requests: long enough, towards a neighbour.
#include "engine/Camera.h"
#include "engine/ui/UI.h"
#include "session/ControlAssistant.h"
#include "tests/scenarios/ScenarioFixture.h"

using scenario::Scenario;

namespace {

// The two-row board whose swap of (2, 1) with (2, 0) makes a row of three.
constexpr const char* kLevel =
    R"({"rows": ["YPROB", "RRGBG"], "limit": 5, "firstStarScore": 1000, "wall_horizontal": [[4, 1]]})";

struct Board : Scenario {
    engine::Camera* camera = nullptr;
    ControlAssistant* control = nullptr;
    Board() : Scenario(kLevel) {
        engine::GameObject* cam = runtime().CreateObject("Board Camera");
        camera = cam->AddComponent<engine::Camera>();
        control = runtime().CreateObject("ControlAssistant")->AddComponent<ControlAssistant>();
        control->controlCamera = camera;
        WaitCalm();
    }
    engine::Vec2 ScreenOf(int2 cell) {
        return camera->WorldToScreenPoint(SlotAt(cell)->gameObject().position()).xy();
    }
    // Presses on `cell`, moves by `delta` pixels over a few frames and lets go.
    void Drag(int2 cell, engine::Vec2 delta) {
        const engine::Vec2 from = ScreenOf(cell);
        auto& q = inputQueue();
        q.push_back([from](engine::Input& in) { in.PressMouse(0, from); });
        for (int i = 1; i <= 4; ++i)
            q.push_back([from, delta, i](engine::Input& in) {
                in.mousePosition = from + delta * (i / 4.0f);
            });
        q.push_back([from, delta](engine::Input& in) { in.ReleaseMouse(0, from + delta); });
        Step(6);
        WaitCalm();
    }
};

}  // namespace

TEST(ControlAssistant, ALongEnoughDragTowardsANeighbourSwaps) {
    Board b;
    const float share = ControlAssistant::kDragShare * 960;
    b.Drag({2, 1}, {0, -share});  // exactly the threshold: nothing
    EXPECT_EQ(b.session().movesCount, 5);
    EXPECT_EQ(b.session().score, 0);
    b.Drag({2, 1}, {-8, -(share + 2)});  // a little more, within 45 degrees of down
    EXPECT_EQ(b.session().movesCount, 4);
    EXPECT_EQ(b.session().score, 9);
}

TEST(ControlAssistant, DragsOffTheBoardOrAcrossAWallAskForNothing) {
    Board b;
    b.Drag({0, 0}, {-100, 0});  // off the board's left edge
    b.Drag({4, 1}, {0, -100});  // a wall under (4, 1)
    b.Drag({2, 1}, {0, 100});   // above the top row
    EXPECT_EQ(b.session().movesCount, 5);
    EXPECT_EQ(b.session().swapEvent, 0);
    EXPECT_FALSE(b.session().swaping);
}

// The swap action the drags raise: towards the board's edge nothing happens; towards a
// neighbour the session swaps, and with no match the chips go back.
TEST(ControlAssistant, SwapChipAsksTheSessionOnlyWhenThereIsANeighbour) {
    Board b;
    Chip* corner = b.ChipAt({0, 1});
    ControlAssistant::SwapChip(corner, Side::Left);
    ControlAssistant::SwapChip(corner, Side::Top);
    ControlAssistant::SwapChip(nullptr, Side::Right);
    b.Step(3);
    EXPECT_FALSE(b.session().swaping);
    EXPECT_EQ(corner->gameObject().localPosition, engine::Vec3::zero());
    ControlAssistant::SwapChip(corner, Side::Right);
    b.Step(3);
    EXPECT_TRUE(b.session().swaping) << "a swap with the neighbour is under way";
    b.WaitCalm();
    EXPECT_EQ(b.ChipAt({0, 1}), corner) << "no match: the chips go back";
    EXPECT_EQ(b.session().movesCount, 5);
}

TEST(ControlAssistant, PressesBesideTheBoardAndPausedGamesAreIgnored) {
    Board b;
    EXPECT_EQ(b.control->GetSlotFromTouch(), nullptr);
    const engine::Vec2 outside = b.ScreenOf({0, 0}) + engine::Vec2(-200, 0);
    b.inputQueue().push_back([outside](engine::Input& in) { in.PressMouse(0, outside); });
    b.Step();
    EXPECT_FALSE(b.control->pressedSlot);

    engine::Time::SetTimeScale(0);
    b.Drag({2, 1}, {0, -100});
    engine::Time::SetTimeScale(1);
    b.WaitCalm();
    EXPECT_EQ(b.session().movesCount, 5);
}

// A tap on a chip that drags nowhere, then a press that lands on no cell (a button of
// the interface, or beside the board) held for a few frames: nothing swaps, although
// the second press is far from the first.
TEST(ControlAssistant, APressOffTheBoardForgetsTheTappedCell) {
    struct Case {
        const char* what;
        bool onButton;
    };
    for (const Case c : {Case{"beside the board", false}, Case{"on a button", true}}) {
        SCOPED_TRACE(c.what);
        Board b;
        const engine::Vec2 cell = b.ScreenOf({2, 1});
        const engine::Vec2 elsewhere = cell + engine::Vec2(0, -300);
        if (c.onButton) {
            // A strip of the interface across the screen, under the board.
            engine::GameObject* hud = b.runtime().CreateObject("HUD");
            hud->AddComponent<engine::Canvas>();
            engine::GameObject* strip = b.runtime().CreateObject("Strip", hud);
            auto* rect = strip->AddComponent<engine::RectTransform>();
            rect->anchorMin = {0, 0};
            rect->anchorMax = {1, 0};
            rect->sizeDelta = {0, 2 * (elsewhere.y + 40) * 1280 / 960};
            rect->SetAnchoredPosition({0, 0});
            strip->AddComponent<engine::UIImage>();
            b.Step();
            ASSERT_TRUE(engine::UI::IsPointerOverUI(elsewhere));
            ASSERT_FALSE(engine::UI::IsPointerOverUI(cell));
        }
        auto& q = b.inputQueue();
        q.push_back([cell](engine::Input& in) { in.PressMouse(0, cell); });
        q.push_back([cell](engine::Input& in) { in.ReleaseMouse(0, cell); });
        q.push_back([elsewhere](engine::Input& in) { in.PressMouse(0, elsewhere); });
        for (int i = 0; i < 4; ++i) q.push_back(nullptr);
        q.push_back([elsewhere](engine::Input& in) { in.ReleaseMouse(0, elsewhere); });
        b.Step(8);
        b.WaitCalm();
        EXPECT_EQ(b.session().movesCount, 5);
        EXPECT_EQ(b.session().swapEvent, 0);
        EXPECT_EQ(b.ColorAt({2, 1}), b.RealColor(1));
    }
}
