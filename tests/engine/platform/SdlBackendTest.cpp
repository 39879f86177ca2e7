// Draws real pixels with SDL's software renderer (no display needed) and reads them back.
#include <SDL.h>
#include <cairo.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <string>

#include "engine/Camera.h"
#include "engine/LineRenderer.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/platform/SdlBackend.h"
#include "engine/platform/SdlFonts.h"
#include "engine/ui/UI.h"

using namespace engine;

namespace {

// A picture of one flat colour, for tests that only care where and whether it is drawn.
void RegisterPlain(const char* name, double r, double g, double b, Vec2 pixels) {
    SpriteLibrary::Register(
        name,
        [r, g, b](cairo_t* cr, int, int) {
            cairo_set_source_rgb(cr, r, g, b);
            cairo_paint(cr);
        },
        pixels, 100);
}

void ExpectPixel(const Image& img, int x, int yFromBottom, Color want, float tolerance = 0.02f) {
    const Color got = img.At(x, img.height - 1 - yFromBottom);
    EXPECT_NEAR(got.r, want.r, tolerance) << "at " << x << "," << yFromBottom;
    EXPECT_NEAR(got.g, want.g, tolerance) << "at " << x << "," << yFromBottom;
    EXPECT_NEAR(got.b, want.b, tolerance) << "at " << x << "," << yFromBottom;
}

struct RenderFixture : ::testing::Test {
    Runtime runtime{std::make_unique<HeadlessBackend>(Vec2{200, 100})};
    OffscreenRenderer offscreen{200, 100};
    DrawList list;

    RenderFixture() {
        auto* cam = runtime.CreateObject("Camera")->AddComponent<Camera>();
        cam->orthographicSize = 0.5f;  // 100 pixels per unit
        cam->backgroundColor = Color(0, 0, 1);
        SpriteLibrary::Register(
            "Test_HalfRed",
            [](cairo_t* cr, int, int) {
                cairo_set_source_rgba(cr, 1, 0, 0, 0.5);
                cairo_paint(cr);
            },
            {100, 100}, 100);
    }
    Image Render() {
        BuildDrawList(runtime, offscreen.size(), list);
        offscreen.Draw(list);
        return offscreen.ReadPixels();
    }
};

TEST_F(RenderFixture, HalfTransparentSpriteBlendsWithStraightAlpha) {
    ASSERT_TRUE(offscreen.ok());
    GameObject* o = runtime.CreateObject("Sprite");
    o->localPosition = {-0.5f, 0};  // left half of the screen
    o->AddComponent<SpriteRenderer>()->sprite = "Test_HalfRed";
    const Image img = Render();
    ASSERT_EQ(img.width, 200);
    // Premultiplied pixels drawn as straight would give a dark 0.25 red.
    ExpectPixel(img, 50, 50, {0.5f, 0, 0.5f});
    ExpectPixel(img, 150, 50, {0, 0, 1});
}

// An opaque picture over the whole screen (a menu's sky) hides what lies under it (the
// board's backdrop): that is neither drawn nor kept as a texture, and a large texture
// no frame has drawn for a while gives its memory back.
TEST_F(RenderFixture, WhatAnOpaqueFullScreenPictureHidesHasNoTexture) {
    ASSERT_TRUE(offscreen.ok());
    RegisterPlain("Test_Backdrop", 0, 1, 0, {200, 100});
    RegisterPlain("Test_Sky", 1, 1, 0, {200, 100});
    GameObject* backdrop = runtime.CreateObject("Backdrop");
    backdrop->AddComponent<SpriteRenderer>()->sprite = "Test_Backdrop";
    GameObject* sky = runtime.CreateObject("Sky");
    auto* skyRenderer = sky->AddComponent<SpriteRenderer>();
    skyRenderer->sprite = "Test_Sky";
    skyRenderer->sortingOrder = 1;
    GameObject* dot = runtime.CreateObject("Dot");
    dot->localScale = {0.2f, 0.2f, 1};
    auto* dotRenderer = dot->AddComponent<SpriteRenderer>();
    dotRenderer->sprite = "Test_HalfRed";
    dotRenderer->sortingOrder = 2;

    Image img = Render();
    EXPECT_EQ(offscreen.drawer().cachedTextures(), 2) << "the hidden backdrop was painted";
    ExpectPixel(img, 20, 20, {1, 1, 0});
    ExpectPixel(img, 100, 50, {1, 0.5f, 0});

    // Seen through a half-clear sky, the backdrop is drawn.
    skyRenderer->color.a = 0.5f;
    img = Render();
    EXPECT_EQ(offscreen.drawer().cachedTextures(), 3);
    ExpectPixel(img, 20, 20, {0.5f, 1, 0});

    // Hidden again for longer than the cache keeps large pictures nobody draws.
    skyRenderer->color.a = 1;
    Render();
    SDL_Delay(900);
    img = Render();
    EXPECT_EQ(offscreen.drawer().cachedTextures(), 2) << "the backdrop's texture was kept";
    ExpectPixel(img, 20, 20, {1, 1, 0});
}

// A large picture painted at a new size lets go of its old size, unless this frame
// draws that too: two sizes of one picture on screen are painted once each, not again
// every frame.
TEST_F(RenderFixture, ALargePictureAtANewSizeReplacesTheSizeNoLongerDrawn) {
    ASSERT_TRUE(offscreen.ok());
    int paints = 0;
    SpriteLibrary::Register(
        "Test_Zoomed",
        [&paints](cairo_t* cr, int, int) {
            ++paints;
            cairo_set_source_rgb(cr, 0, 1, 0);
            cairo_paint(cr);
        },
        {200, 100}, 100);
    GameObject* backdrop = runtime.CreateObject("Backdrop");
    backdrop->AddComponent<SpriteRenderer>()->sprite = "Test_Zoomed";
    Render();
    backdrop->localScale = {1.2f, 1.2f, 1};  // its layout settles a frame later
    Render();
    EXPECT_EQ(offscreen.drawer().cachedTextures(), 1) << "the first size went";
    EXPECT_EQ(paints, 2);

    GameObject* second = runtime.CreateObject("Second");
    second->localPosition = {0.5f, 0, 0};  // over half of it, hiding none of it
    second->AddComponent<SpriteRenderer>()->sprite = "Test_Zoomed";
    for (int i = 0; i < 3; ++i) Render();
    EXPECT_EQ(offscreen.drawer().cachedTextures(), 2) << "both sizes on screen stay";
    EXPECT_EQ(paints, 3);
    ExpectPixel(offscreen.ReadPixels(), 100, 50, {0, 1, 0});
}

TEST_F(RenderFixture, ATurnIsCounterClockwiseAndAFlipMirrors) {
    // Red on the right half of the picture: a quarter turn counter-clockwise brings it up.
    SpriteLibrary::Register(
        "Test_RightRed",
        [](cairo_t* cr, int w, int h) {
            cairo_set_source_rgb(cr, 1, 0, 0);
            cairo_rectangle(cr, w / 2.0, 0, w / 2.0, h);
            cairo_fill(cr);
        },
        {100, 100}, 100);
    GameObject* turned = runtime.CreateObject("Turned");
    turned->localPosition = {-0.5f, 0};
    turned->localRotation = 90;
    turned->AddComponent<SpriteRenderer>()->sprite = "Test_RightRed";
    GameObject* flipped = runtime.CreateObject("Flipped");
    flipped->localPosition = {0.5f, 0};
    flipped->AddComponent<SpriteRenderer>()->flipX = true;
    flipped->GetComponent<SpriteRenderer>()->sprite = "Test_RightRed";
    const Image img = Render();
    ExpectPixel(img, 50, 80, {1, 0, 0});
    ExpectPixel(img, 50, 20, {0, 0, 1});
    ExpectPixel(img, 120, 50, {1, 0, 0});
    ExpectPixel(img, 180, 50, {0, 0, 1});
}

TEST_F(RenderFixture, TintTurnAndUiClipReachThePixels) {
    GameObject* o = runtime.CreateObject("Bar");
    o->localPosition = {0.5f, 0};
    o->localRotation = 90;
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = "Test_HalfRed";
    r->size = {1, 0.2f};        // a thin bar, upright after the turn
    r->color = Color(0, 1, 1);  // red tinted by cyan: black at half alpha
    GameObject* ui = runtime.CreateObject("UI");
    auto* canvas = ui->AddComponent<Canvas>();
    canvas->referenceResolution = {200, 100};
    GameObject* view = runtime.CreateObject("View", ui);
    auto* vrt = view->AddComponent<RectTransform>();
    vrt->anchorMin = vrt->anchorMax = {0, 0};
    vrt->pivot = {0, 0};
    vrt->sizeDelta = {40, 40};
    view->AddComponent<UIRectMask>();
    GameObject* panel = runtime.CreateObject("Panel", view);
    auto* prt = panel->AddComponent<RectTransform>();
    prt->sizeDelta = {200, 200};
    panel->AddComponent<UIImage>()->color = Color(0, 1, 0);
    const Image img = Render();
    ExpectPixel(img, 150, 20, {0, 0, 0.5f});  // inside the upright bar
    ExpectPixel(img, 130, 50, {0, 0, 1});     // beside it
    ExpectPixel(img, 20, 20, {0, 1, 0});      // the panel inside the mask
    ExpectPixel(img, 60, 20, {0, 0, 1});      // clipped away
}

TEST_F(RenderFixture, LinesAndLabelsDraw) {
    auto* line = runtime.CreateObject("Bolt")->AddComponent<LineRenderer>();
    line->points = {{-1, -0.3f}, {1, -0.3f}};
    line->width = 0.1f;
    line->color = Color(1, 1, 0);
    ASSERT_TRUE(InstallTtfFonts()) << "DejaVu fonts are part of the dependencies";
    GameObject* ui = runtime.CreateObject("UI");
    ui->AddComponent<Canvas>()->referenceResolution = {200, 100};
    GameObject* t = runtime.CreateObject("Text", ui);
    t->AddComponent<RectTransform>()->sizeDelta = {200, 40};
    auto* label = t->AddComponent<UILabel>();
    label->text = "MMMM";
    label->fontSize = 30;
    const Image img = Render();
    ExpectPixel(img, 100, 20, {1, 1, 0});
    ExpectPixel(img, 100, 10, {0, 0, 1});
    int white = 0;
    for (int y = 30; y < 70; ++y)
        for (int x = 0; x < 200; ++x)
            if (img.At(x, y).r > 0.9f && img.At(x, y).g > 0.9f) ++white;
    EXPECT_GT(white, 200) << "the glyphs cover part of the label's box";
    const Vec2 measured = Fonts::Measure("MMMM", 30, false);
    EXPECT_GT(measured.x, 80);
    EXPECT_LT(measured.x, 120);
}

TEST(SdlBackend, DummyWindowRendersAndWritesAScreenshot) {
    std::string error;
    auto backend = SdlBackend::Create({}, error);
    ASSERT_TRUE(backend) << error;
    SdlBackend* window = backend.get();
    const std::string path = ::testing::TempDir() + "/sdl-backend-test.png";
    std::remove(path.c_str());
    window->RequestScreenshot(path, 2);
    Runtime runtime(std::move(backend));
    runtime.CreateObject("Camera")->AddComponent<Camera>()->backgroundColor = Color(1, 0, 0);
    runtime.Step(1.0f / 60);
    EXPECT_FALSE(window->screenshotWritten());
    runtime.Step(1.0f / 60);
    ASSERT_TRUE(window->screenshotWritten());
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(s), 540);
    EXPECT_EQ(cairo_image_surface_get_height(s), 960);
    const uint32_t px = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s))[0];
    EXPECT_EQ(px, 0xffff0000u);
    cairo_surface_destroy(s);
    std::remove(path.c_str());
}

// Software targets fed the same frames: one draws only what changed, one every frame
// whole, both over their still layers, and one every item of every frame. A fault in
// the change tracking or the still layer shows as a pixel that differs.
struct PartialRedrawFixture : ::testing::Test {
    Runtime runtime{std::make_unique<HeadlessBackend>(Vec2{240, 160})};
    OffscreenRenderer partial{240, 160}, whole{240, 160}, plain{240, 160};
    DrawList list;

    PartialRedrawFixture() {
        InstallTtfFonts();
        plain.drawer().SetStillLayer(false);
        auto* cam = runtime.CreateObject("Camera")->AddComponent<Camera>();
        cam->orthographicSize = 0.8f;  // 100 pixels per unit
        cam->backgroundColor = Color(0.1f, 0.2f, 0.3f);
        SpriteLibrary::Register(
            "Test_Disc",
            [](cairo_t* cr, int w, int h) {
                cairo_arc(cr, w / 2.0, h / 2.0, std::min(w, h) * 0.45, 0, 2 * M_PI);
                cairo_set_source_rgba(cr, 0.9, 0.6, 0.2, 0.8);
                cairo_fill(cr);
            },
            {40, 40}, 100);
        SpriteLibrary::Register(
            "Test_Floor",
            [](cairo_t* cr, int, int) {
                cairo_set_source_rgb(cr, 0.3, 0.5, 0.3);
                cairo_paint(cr);
            },
            {240, 60}, 100);
    }
    GameObject* Disc(const std::string& name, Vec3 at) {
        GameObject* o = runtime.CreateObject(name);
        o->localPosition = at;
        auto* r = o->AddComponent<SpriteRenderer>();
        r->sprite = "Test_Disc";
        r->sortingOrder = 1;
        return o;
    }
    // Steps a frame and draws it both ways; true while both pictures agree.
    ::testing::AssertionResult Frame() {
        runtime.Step(1.0f / 60);
        BuildDrawList(runtime, partial.size(), list);
        partial.DrawChanges(list);
        whole.Draw(list);
        plain.Draw(list);
        const Image want = plain.ReadPixels();
        for (const OffscreenRenderer* target : {&partial, &whole}) {
            const Image got = target->ReadPixels();
            if (got.rgba.size() != want.rgba.size())
                return ::testing::AssertionFailure() << "sizes";
            for (size_t i = 0; i < got.rgba.size(); ++i)
                if (got.rgba[i] != want.rgba[i])
                    return ::testing::AssertionFailure()
                           << (target == &partial ? "partial" : "whole") << ": pixel "
                           << (i / 4) % got.width << "," << (i / 4) / got.width << " differs";
        }
        return ::testing::AssertionSuccess();
    }
};

TEST_F(PartialRedrawFixture, DrawingOnlyWhatChangedGivesTheWholePicture) {
    ASSERT_TRUE(partial.ok() && whole.ok());
    GameObject* floor = runtime.CreateObject("Floor");
    floor->localPosition = {0, -0.5f, 0};
    floor->AddComponent<SpriteRenderer>()->sprite = "Test_Floor";
    GameObject* mover = Disc("Mover", {-0.9f, 0, 0});
    GameObject* turner = Disc("Turner", {0.6f, 0.3f, 0});
    GameObject* fader = Disc("Fader", {0, 0.4f, 0});
    GameObject* pulser = Disc("Pulser", {-0.3f, -0.4f, 0});
    GameObject* ui = runtime.CreateObject("UI");
    ui->AddComponent<Canvas>()->referenceResolution = {240, 160};
    GameObject* label = runtime.CreateObject("Score", ui);
    label->AddComponent<RectTransform>()->sizeDelta = {120, 30};
    auto* text = label->AddComponent<UILabel>();
    GameObject* late = nullptr;
    for (int f = 0; f < 40; ++f) {
        mover->localPosition.x += 0.05f;
        turner->localRotation += 7;
        fader->GetComponent<SpriteRenderer>()->color.a = 0.5f + 0.5f * std::cos(f * 0.3f);
        pulser->localScale = Vec3::one() * (1 + 0.2f * std::sin(f * 0.5f));
        if (f % 7 == 0) text->text = std::to_string(f * 10);
        if (f == 10) late = Disc("Late", {0.9f, -0.5f, 0});
        if (f == 25) late->Destroy();
        if (f == 30) fader->SetActive(false);
        ASSERT_TRUE(Frame()) << "frame " << f;
    }
}

// Half-clear panels over the floor and a text stay still long enough to be composed;
// a disc passes under a panel, a resting one changes, the text changes and the
// background goes from one colour to another.
TEST_F(PartialRedrawFixture, WhatStaysStillLooksTheSameFromItsLayer) {
    ASSERT_TRUE(partial.ok() && whole.ok() && plain.ok());
    GameObject* floor = runtime.CreateObject("Floor");
    floor->localPosition = {0, -0.5f, 0};
    floor->AddComponent<SpriteRenderer>()->sprite = "Test_Floor";
    GameObject* resting = Disc("Resting", {-0.8f, -0.5f, 0});
    GameObject* mover = Disc("Mover", {-1.1f, 0.5f, 0});
    GameObject* ui = runtime.CreateObject("UI");
    ui->AddComponent<Canvas>()->referenceResolution = {240, 160};
    GameObject* panel = runtime.CreateObject("Panel", ui);
    auto* rt = panel->AddComponent<RectTransform>();
    rt->sizeDelta = {100, 40};
    rt->SetAnchoredPosition({0, 50});
    auto* image = panel->AddComponent<UIImage>();
    image->cornerRadius = 8;
    image->color = Color(0.2f, 0.3f, 0.6f, 0.7f);
    GameObject* label = runtime.CreateObject("Score", panel);
    label->AddComponent<RectTransform>()->StretchToParent();
    auto* text = label->AddComponent<UILabel>();
    text->text = "0";
    for (int f = 0; f < 200; ++f) {
        mover->localPosition.x += 0.012f;
        if (f == 80) resting->GetComponent<SpriteRenderer>()->color = Color(0.5f, 1, 1, 0.6f);
        if (f == 110) text->text = "120";
        if (f == 150) Camera::allCameras().front()->backgroundColor = Color(0.3f, 0.1f, 0.1f);
        ASSERT_TRUE(Frame()) << "frame " << f;
    }
    for (OffscreenRenderer* target : {&partial, &whole}) {
        EXPECT_GE(target->drawer().stillLayerComposes(), 2);
        EXPECT_GE(target->drawer().stillLayerUpdates(), 2);
    }
}

TEST_F(PartialRedrawFixture, AFrameThatShowsNothingNewDrawsNothing) {
    ASSERT_TRUE(partial.ok());
    Disc("Still", {0, 0, 0});
    ASSERT_TRUE(Frame());
    BuildDrawList(runtime, partial.size(), list);
    EXPECT_FALSE(partial.DrawChanges(list).any);
}

TEST(SdlBackend, PresentsOnlyFramesThatShowSomethingNew) {
    WindowOptions options;
    options.ambientFramesPerSecond = 0.001f;  // ambient motion alone is never shown again
    std::string error;
    auto backend = SdlBackend::Create(options, error);
    ASSERT_TRUE(backend) << error;
    SdlBackend* window = backend.get();
    Runtime runtime(std::move(backend));
    runtime.CreateObject("Camera")->AddComponent<Camera>();
    SpriteLibrary::Register(
        "Test_Square",
        [](cairo_t* cr, int, int) {
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_paint(cr);
        },
        {50, 50}, 100);
    GameObject* square = runtime.CreateObject("Square");
    square->AddComponent<SpriteRenderer>()->sprite = "Test_Square";
    GameObject* glow = runtime.CreateObject("Glow");
    glow->localPosition = {1, 1, 0};
    glow->ambientMotion = true;
    glow->AddComponent<SpriteRenderer>()->sprite = "Test_Square";

    const auto presentedOver = [&](int frames, const std::function<void()>& each) {
        const uint64_t before = window->framesPresented();
        for (int i = 0; i < frames; ++i) {
            each();
            runtime.Step(1.0f / 60);
        }
        return window->framesPresented() - before;
    };
    EXPECT_EQ(presentedOver(1, [] {}), 1u);  // the first picture
    EXPECT_EQ(presentedOver(10, [] {}), 0u);
    EXPECT_EQ(presentedOver(5, [&] { square->localPosition.x += 0.1f; }), 5u);
    EXPECT_EQ(presentedOver(5, [&] { glow->localRotation += 5; }), 0u);
    EXPECT_EQ(presentedOver(3,
                            [&] {
                                glow->localRotation += 5;
                                square->localPosition.y += 0.1f;
                            }),
              3u);
    // A screenshot is taken of a frame drawn whole, even one with nothing new.
    const std::string path = ::testing::TempDir() + "/sdl-backend-still.png";
    window->RequestScreenshot(path, window->framesDrawn() + 1);
    EXPECT_EQ(presentedOver(1, [] {}), 1u);
    EXPECT_TRUE(window->screenshotWritten());
    std::remove(path.c_str());
}

// A page that left while the next one rests: its large pictures give their memory back
// though no frame is drawn, and the pictures on screen keep theirs (the next change
// would otherwise paint them again).
TEST(SdlBackend, ARestingWindowLetsGoOfLargePicturesItNoLongerShows) {
    std::string error;
    auto backend = SdlBackend::Create({}, error);
    ASSERT_TRUE(backend) << error;
    SdlBackend* window = backend.get();
    Runtime runtime(std::move(backend));
    runtime.CreateObject("Camera")->AddComponent<Camera>();
    RegisterPlain("Test_LeavingPage", 1, 0, 0, {200, 200});
    RegisterPlain("Test_RestingPage", 0, 1, 0, {200, 200});
    GameObject* leaving = runtime.CreateObject("Leaving");
    leaving->AddComponent<SpriteRenderer>()->sprite = "Test_LeavingPage";
    runtime.Step(1.0f / 60);
    leaving->SetActive(false);
    GameObject* resting = runtime.CreateObject("Resting");
    resting->localPosition = {0.5f, 0, 0};
    resting->AddComponent<SpriteRenderer>()->sprite = "Test_RestingPage";
    runtime.Step(1.0f / 60);
    EXPECT_EQ(window->cachedTextures(), 2);

    SDL_Delay(900);
    const uint64_t presented = window->framesPresented();
    runtime.Step(1.0f / 60);
    EXPECT_EQ(window->framesPresented(), presented) << "nothing new, nothing drawn";
    EXPECT_EQ(window->cachedTextures(), 1) << "the page that left let go of its picture";
    SDL_Delay(900);
    runtime.Step(1.0f / 60);
    EXPECT_EQ(window->cachedTextures(), 1) << "the picture on screen keeps its texture";
}

}  // namespace
