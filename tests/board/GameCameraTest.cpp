/*
 * Checks how the camera sizes and places the board within the page's field area, and how it slides
 * in, glides after a resize and slides out. The tests reach the camera through GameCamera::main,
 * compute the expected target from the area's rectangle and then advance frame by frame. The order
 * of Build, AddArea and Step matters, since building the level starts the slide in and an area may
 * appear before or during it. A hidden camera rests at GameCamera::kOffStage.
 */
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "board/GameCamera.h"

using boardtest::BoardFixture;

namespace {

struct CameraFixture : BoardFixture {
    FieldArea* area = nullptr;
    GameCamera& camera() { return *GameCamera::main; }

    void AddArea(engine::Vec2 position, engine::Vec2 size) {
        engine::GameObject* o = runtime->CreateObject("FieldArea");
        // The object stays inactive until the rectangle is filled in, so the area becomes active
        // with its final values and never with defaults.
        o->SetActive(false);
        area = o->AddComponent<FieldArea>();
        area->rectPosition = position;
        area->rectSize = size;
        area->parentSize = {720, 1280};
        o->SetActive(true);
    }
};

TEST_F(CameraFixture, TheBoardFitsBothWaysInsideItsArea) {
    Build(R"({"rows": ["......", "......", "......"]})", false);
    AddArea({0, -100}, {720, 1000});
    // Screen 540 x 960, slot spacing 0.7, a board 6 wide and 3 high.
    const float a = 0.7f * 6 * (720.0f / 720) * 0.5f * 960 / 540;
    // For this board a is 2.1 * 960 / 540 = 3.73 and b is 1.05 * 1.28 = 1.34. The larger one wins,
    // because the size must hold the board in both directions.
    const float b = 0.7f * 3 * (1280.0f / 1000) * 0.5f;
    EXPECT_NEAR(camera().GetTargetSize(), std::max(a, b), 1e-4f);
    const engine::Vec3 p = camera().GetTargetPosition(4);
    EXPECT_NEAR(p.x, 0, 1e-6f);
    // The area lies 100 below the middle of a page 1280 high. A view of size 4 is 8 units high, so
    // the camera moves up by 8 * 100 / 1280 = 0.625 and the board appears lower.
    EXPECT_NEAR(p.y, 4 * (-2 * -100.0f / 1280), 1e-5f) << "the board centre sits on the area's";
    EXPECT_EQ(p.z, -10);

    Build(
        R"({"width": 3, "height": 9, "rows": ["...", "...", "...", "...", "...", "...", "...", "...", "..."]})",
        false);
    // Height gives 4.03 here and width only 1.87, so the other side of the maximum decides.
    EXPECT_NEAR(camera().GetTargetSize(), 0.7f * 9 * 1.28f * 0.5f, 1e-4f)
        << "a tall board fits by height";
}

TEST_F(CameraFixture, ShowSlidesInOnceAndHideSlidesOut) {
    AddArea({0, 0}, {720, 1280});
    Build(R"({"rows": ["...", "..."]})", false);  // the level start shows the board
    EXPECT_TRUE(camera().playing);
    EXPECT_NEAR(camera().orthographicSize, camera().GetTargetSize(), 1e-5f)
        << "size is set at once";
    float lastDistance = 1e9f;
    int frames = 0;
    const engine::Vec3 target = camera().GetTargetPosition(camera().orthographicSize);
    // The comparison is exact, so the slide has to land on the target itself and not just near it.
    // The limit of 200 frames ends the loop if it never does.
    while (frames < 200 && !(camera().gameObject().position() == target)) {
        if (frames == 5) camera().ShowField();  // a second show does not restart the slide
        Step();
        ++frames;
        const float d = engine::Vec3::Distance(camera().gameObject().position(), target);
        // The distance may not grow from one frame to the next, which would show an overshoot or a
        // restart by the second ShowField.
        EXPECT_LE(d, lastDistance + 1e-5f);
        lastDistance = d;
    }
    EXPECT_EQ(camera().gameObject().position(), target);
    EXPECT_GT(frames, 30);
    EXPECT_LT(frames, 70) << "about 0.8 s at 60 frames per second";

    camera().HideField();
    Step(80);
    EXPECT_FALSE(camera().playing);
    EXPECT_EQ(camera().gameObject().position(), GameCamera::kOffStage);
}

TEST_F(CameraFixture, ResizeGlidesWhileShownAndDoesNothingWhileHidden) {
    AddArea({0, 0}, {720, 1280});
    Build(R"({"rows": ["...", "..."]})", false);
    Step(80);
    const engine::Vec3 start = camera().gameObject().position();
    area->rectPosition = {0, 300};
    camera().OnScreenResize();
    const engine::Vec3 target = camera().GetTargetPosition(camera().GetTargetSize());
    // The glide covers three times the distance per second, with a floor of 3 units. Here the
    // target moves by 1.87 * 600 / 1280 = 0.875, three times that is 2.6, so the floor applies and
    // one frame moves 0.05.
    const float speed = std::max(3 * engine::Vec3::Distance(start, target), 3.0f);
    const engine::Vec3 before = camera().gameObject().position();
    Step();
    const float moved = engine::Vec3::Distance(before, camera().gameObject().position());
    EXPECT_NEAR(moved, speed / 60, 1e-4f) << "at least 3 units per second";
    Step(120);
    EXPECT_EQ(camera().gameObject().position(), target);

    camera().HideField();
    Step(80);
    area->rectPosition = {0, -300};
    camera().OnScreenResize();
    // The area has moved, but a hidden board must not be pulled back into view by it.
    Step(30);
    EXPECT_EQ(camera().gameObject().position(), GameCamera::kOffStage);
}

TEST_F(CameraFixture, AResizeDuringTheSlideOutLetsItFinish) {
    AddArea({0, 0}, {720, 1280});
    Build(R"({"rows": ["...", "..."]})", false);
    Step(80);
    camera().HideField();
    // Ten frames are well short of the slide's 0.8 s, so the resize arrives while the board is
    // still on its way out.
    Step(10);
    area->rectPosition = {0, 200};
    camera().OnScreenResize();
    Step(80);
    EXPECT_EQ(camera().gameObject().position(), GameCamera::kOffStage)
        << "the board does not stay half on screen";
}

TEST_F(CameraFixture, TheSlideInKeepsItsEasingWhenTheAreaAppearsAfterTheShow) {
    // As on the board page: the show starts, then the page enables its area.
    Build(R"({"rows": ["...", "..."]})", false);
    ASSERT_TRUE(camera().playing);
    Step(2);
    AddArea({0, -100}, {720, 1000});
    const engine::Vec3 target = camera().GetTargetPosition(camera().GetTargetSize());
    std::vector<float> steps;
    engine::Vec3 last = camera().gameObject().position();
    for (int i = 0; i < 200; ++i) {
        Step();
        const engine::Vec3 p = camera().gameObject().position();
        // A frame without movement means the slide is over. The first frame is recorded even if
        // nothing moved, so the loop cannot end before it has begun.
        if (p == last && !steps.empty()) break;
        steps.push_back(engine::Vec3::Distance(p, last));
        last = p;
    }
    EXPECT_LT(engine::Vec3::Distance(last, target), 1e-5f);
    EXPECT_NEAR(camera().orthographicSize, camera().GetTargetSize(), 1e-5f);
    EXPECT_GT(steps.size(), 30u) << "about 0.8 s, not a quick linear glide";
    ASSERT_GT(steps.size(), 4u);
    const float largest = *std::max_element(steps.begin() + 1, steps.end());
    // A glide at constant speed has equal steps and would fail here. Easing makes the steps near
    // both ends less than half of the largest one.
    EXPECT_LT(steps[1], largest / 2) << "it eases in";
    EXPECT_LT(steps[steps.size() - 2], largest / 2) << "and out";
}

}  // namespace
