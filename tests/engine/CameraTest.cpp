/*
 * Checks the orthographic camera's conversion between pixels and world units, and the choice of
 * the main camera. The first test compares fixed points in both directions on a headless screen of
 * known size; the second adds, disables and destroys cameras and asks for the main one after each
 * change.
 */
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/Object.h"
#include "engine/Runtime.h"

using namespace engine;

namespace {

TEST(Camera, ScreenAndWorldPointsRoundTrip) {
    Runtime runtime(std::make_unique<HeadlessBackend>(Vec2{540, 960}));
    GameObject* o = runtime.CreateObject("Camera");
    o->localPosition = {2, 3, -10};
    auto* cam = o->AddComponent<Camera>();
    cam->orthographicSize = 8;  // 16 units tall: 60 pixels per unit
    EXPECT_NEAR(cam->pixelsPerUnit(), 60, 1e-4f);
    EXPECT_NEAR(cam->aspect(), 0.5625f, 1e-5f);
    // The view is 540 / 60 = 9 units wide and 16 tall around (2, 3), so its left edge is 2 - 4.5 =
    // -2.5 and its bottom 3 - 8 = -5. Screen y grows upwards.
    struct Case {
        Vec2 screen, world;
    } cases[] = {
        {{270, 480}, {2, 3}},      // centre
        {{0, 0}, {-2.5f, -5}},     // bottom-left corner
        {{540, 960}, {6.5f, 11}},  // top-right corner
        {{330, 420}, {3, 2}},
    };
    for (const Case& c : cases) {
        const Vec3 w = cam->ScreenToWorldPoint(c.screen);
        EXPECT_NEAR(w.x, c.world.x, 1e-4f);
        EXPECT_NEAR(w.y, c.world.y, 1e-4f);
        const Vec3 s = cam->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(s.y, c.screen.y, 1e-3f);
    }
    const Rect view = cam->worldRect();
    EXPECT_NEAR(view.x, -2.5f, 1e-4f);
    EXPECT_NEAR(view.width, 9, 1e-4f);
}

TEST(Camera, MainPrefersTheTaggedCameraAndForgetsRemovedOnes) {
    Runtime runtime;
    EXPECT_EQ(Camera::main(), nullptr);
    auto* first = runtime.CreateObject("A")->AddComponent<Camera>();
    GameObject* tagged = runtime.CreateObject("B");
    tagged->tag = "MainCamera";
    auto* second = tagged->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), second);
    tagged->SetActive(false);
    EXPECT_EQ(Camera::main(), first);
    tagged->SetActive(true);
    tagged->Destroy();
    // The step lets the runtime finish the destruction before the main camera is asked for again.
    runtime.Step(1.0f / 60);
    EXPECT_EQ(Camera::main(), first);
}

}  // namespace
