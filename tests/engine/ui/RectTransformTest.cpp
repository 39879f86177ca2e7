/*
 * Checks the arithmetic of UI layout: how a canvas turns a screen size into a scale, and how
 * anchors, pivot, size, turn and parent decide where a rectangle lands. Expected values are worked
 * out in canvas units and then multiplied by the scale to give pixels, with y growing upward. The
 * tests set fields and read the rectangles straight back without stepping the runtime, so the
 * results must follow the current values at once.
 */
#include <gtest/gtest.h>

#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

// Ownership goes to the caller's pointer, while the raw pointer keeps the concrete type, so a test
// can still resize the screen after the runtime has taken the backend. It is valid only while that
// owner lives.
HeadlessBackend* MakeBackend(std::unique_ptr<Backend>& owner, Vec2 screen) {
    auto b = std::make_unique<HeadlessBackend>(screen);
    HeadlessBackend* raw = b.get();
    owner = std::move(b);
    return raw;
}

void ExpectRect(Rect actual, Rect expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f);
    EXPECT_NEAR(actual.y, expected.y, 0.01f);
    EXPECT_NEAR(actual.width, expected.width, 0.01f);
    EXPECT_NEAR(actual.height, expected.height, 0.01f);
}

// Fit takes the smaller of the two ratios to the 720 x 1280 reference and Fill the larger: 1280 x
// 1024 gives 1.78 across and 0.8 up.
TEST(CanvasScale, FitKeepsTheWholeReferenceVisible) {
    struct Case {
        Vec2 screen;
        Canvas::ScaleMode mode;
        float scale;
    } cases[] = {
        {{720, 1280}, Canvas::ScaleMode::Fit, 1},
        {{540, 960}, Canvas::ScaleMode::Fit, 0.75f},
        {{1280, 1024}, Canvas::ScaleMode::Fit, 0.8f},  // wide: height decides
        {{360, 1280}, Canvas::ScaleMode::Fit, 0.5f},   // very tall: width decides
        {{1280, 1024}, Canvas::ScaleMode::Fill, 1280.0f / 720},
        {{1280, 1024}, Canvas::ScaleMode::MatchWidth, 1280.0f / 720},
        {{1280, 1024}, Canvas::ScaleMode::MatchHeight, 0.8f},
    };
    Runtime runtime;
    auto* canvas = runtime.CreateObject("UI")->AddComponent<Canvas>();
    for (const Case& c : cases) {
        canvas->scaleMode = c.mode;
        EXPECT_NEAR(canvas->ScaleFor(c.screen), c.scale, 1e-5f) << c.screen.x << "x" << c.screen.y;
    }
}

// Member order matters here: MakeBackend fills owner, so owner must exist before backend is
// initialised, and runtime then empties it.
struct LayoutFixture : ::testing::Test {
    std::unique_ptr<Backend> owner;
    HeadlessBackend* backend = MakeBackend(owner, {540, 960});  // scale 0.75
    Runtime runtime{std::move(owner)};
    GameObject* root = runtime.CreateObject("UI");
    Canvas* canvas = root->AddComponent<Canvas>();

    RectTransform* Add(const char* name, GameObject* parent) {
        return runtime.CreateObject(name, parent)->AddComponent<RectTransform>();
    }
};

TEST_F(LayoutFixture, AnchorsPivotAndSizePlaceTheRectangle) {
    // A 600 x 120 bar hanging 40 units below the top centre of the canvas.
    RectTransform* bar = Add("Bar", root);
    bar->anchorMin = bar->anchorMax = {0.5f, 1};
    bar->pivot = {0.5f, 1};
    bar->sizeDelta = {600, 120};
    bar->SetAnchoredPosition({0, -40});
    // rect() is measured from the pivot, so the -40 offset does not show: x is -0.5 * 600 and y is
    // -1 * 120.
    ExpectRect(bar->rect(), {-300, -120, 600, 120});
    // Canvas is 720 x 1280 units on 540 x 960 pixels.
    ExpectRect(bar->screenRect(), {(360 - 300) * 0.75f, (1280 - 40 - 120) * 0.75f, 450, 90});

    // A child stretched inside the bar with a 10-unit margin.
    RectTransform* fill = Add("Fill", &bar->gameObject());
    fill->StretchToParent(10);
    EXPECT_NEAR(fill->size().x, 580, 1e-3f);
    EXPECT_NEAR(fill->size().y, 100, 1e-3f);
    ExpectRect(fill->screenRect(),
               {(60 + 10) * 0.75f, (1120 + 10) * 0.75f, 580 * 0.75f, 100 * 0.75f});
}

TEST_F(LayoutFixture, StretchedElementsFollowAWiderWindow) {
    RectTransform* strip = Add("Strip", root);
    strip->anchorMin = {0, 0};
    strip->anchorMax = {1, 0};
    strip->pivot = {0.5f, 0};
    strip->sizeDelta = {0, 100};
    // The resize comes after the strip is set up, so its width must follow the new canvas: 1280 /
    // 0.8 = 1600 units.
    backend->SetScreenSize({1280, 1024});  // scale 0.8: the canvas is 1600 x 1280 units
    EXPECT_NEAR(canvas->size().x, 1600, 1e-3f);
    ExpectRect(strip->screenRect(), {0, 0, 1280, 80});
}

TEST_F(LayoutFixture, ScaleAndRotationTurnAboutThePivot) {
    RectTransform* box = Add("Box", root);
    box->sizeDelta = {200, 100};
    box->pivot = {0, 0};
    box->gameObject().localScale = {2, 2, 1};
    // Pivot at the canvas centre (360, 640); doubled, the box spans 400 x 200 from there.
    ExpectRect(box->screenRect(), {360 * 0.75f, 640 * 0.75f, 300, 150});
    box->gameObject().localScale = {1, 1, 1};
    box->gameObject().localRotation = 90;
    // Turned a quarter counter-clockwise about its lower-left corner.
    ExpectRect(box->screenRect(), {(360 - 100) * 0.75f, 640 * 0.75f, 75, 150});
    // This point is 50 left of the pivot and 150 above it, which only the turned box covers; the
    // next one lies where the box was before the turn.
    EXPECT_TRUE(box->ContainsScreenPoint({(360 - 50) * 0.75f, (640 + 150) * 0.75f}));
    EXPECT_FALSE(box->ContainsScreenPoint({(360 + 50) * 0.75f, (640 + 50) * 0.75f}));
}

TEST_F(LayoutFixture, PlainObjectsFillTheirParentAndSetSizeKeepsAnchors) {
    RectTransform* panel = Add("Panel", root);
    panel->sizeDelta = {400, 300};
    // Group has no RectTransform, so Inner must find its area through it, in Panel.
    GameObject* group = runtime.CreateObject("Group", &panel->gameObject());
    RectTransform* inner = Add("Inner", group);
    inner->StretchToParent();
    EXPECT_NEAR(inner->size().x, 400, 1e-3f);
    ExpectRect(inner->screenRect(), panel->screenRect());
    inner->SetSize({100, 50});
    // With stretched anchors sizeDelta is the difference from the parent's span: 100 - 400 = -300.
    EXPECT_NEAR(inner->sizeDelta.x, -300, 1e-3f);
    EXPECT_NEAR(inner->size().y, 50, 1e-3f);
}

}  // namespace
