// Drags on the board become swap requests: long enough, towards a neighbour.
#include "engine/Camera.h"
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
