/*
 * Checks how sprites are painted into images and how a scene becomes a sorted list of things to
 * draw. The first tests register painters by name and look at the resulting pixels, the cache, the
 * PNG output and the choice of texture size. The draw list tests build a small scene on a headless
 * 400 by 400 screen and compare the order, place and colour of the items. Sprites are registered
 * under a name first, and renderers then refer to them by that name.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/DrawList.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/SortingLayers.h"
#include "engine/Sprite.h"
#include "engine/ui/UI.h"

using namespace engine;

namespace {

TEST(SpriteLibrary, PremultipliedPixelsBecomeStraightAlpha) {
    // Each colour is divided by its alpha: 0x40 at alpha 0x80 gives 64 * 255 / 128 = 127.5,
    // expected as 0x80, so halves round up. Alpha 0 has nothing to divide by and must give zeros.
    struct Case {
        uint32_t argb;  // premultiplied, as Cairo stores it
        uint8_t r, g, b, a;
    } cases[] = {
        {0xff102030, 0x10, 0x20, 0x30, 0xff},  // opaque: unchanged
        {0x80400000, 0x80, 0x00, 0x00, 0x80},  // half red at half alpha: full red
        {0x40202020, 0x80, 0x80, 0x80, 0x40}, {0x00000000, 0, 0, 0, 0},  // clear stays clear
        {0x01010101, 0xff, 0xff, 0xff, 0x01},
    };
    for (const Case& c : cases) {
        const uint32_t px = c.argb;
        // Cairo keeps a pixel as one native-endian 32-bit word, so the address of a uint32_t
        // serves as an image of 1 by 1 with a stride of 4 bytes.
        Image img =
            SpriteLibrary::FromPremultipliedArgb(reinterpret_cast<const uint8_t*>(&px), 1, 1, 4);
        ASSERT_EQ(img.rgba.size(), 4u);
        EXPECT_EQ(img.rgba[0], c.r) << std::hex << c.argb;
        EXPECT_EQ(img.rgba[1], c.g) << std::hex << c.argb;
        EXPECT_EQ(img.rgba[2], c.b) << std::hex << c.argb;
        EXPECT_EQ(img.rgba[3], c.a) << std::hex << c.argb;
    }
}

TEST(SpriteLibrary, PaintsAtTheAskedSizeCachesAndRepaintsAfterRegisteringAgain) {
    int paints = 0;
    SpriteLibrary::Register(
        "Test_Half",
        [&](cairo_t* cr, int w, int h) {
            ++paints;
            cairo_set_source_rgba(cr, 0, 0, 1, 0.5);  // half-transparent blue on the left half
            cairo_rectangle(cr, 0, 0, w / 2.0, h);
            cairo_fill(cr);
        },
        {40, 20}, 20);
    const SpriteInfo* info = SpriteLibrary::Find("Test_Half");
    ASSERT_NE(info, nullptr);
    // 40 by 20 pixels at 20 pixels per unit make 2 by 1 world units.
    EXPECT_EQ(info->worldSize(), (Vec2{2, 1}));
    auto img = SpriteLibrary::Get("Test_Half", 40, 20);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, 40);
    // The painter fills x from 0 to 20, so 5 lies well inside the blue and 35 well outside, away
    // from the edge.
    const Color left = img->At(5, 10), right = img->At(35, 10);
    EXPECT_NEAR(left.b, 1, 0.01f) << "straight alpha keeps full blue";
    EXPECT_NEAR(left.a, 0.5f, 0.01f);
    EXPECT_EQ(right.a, 0);
    // The same pointer comes back and the painter has not run again; a different size below needs
    // a painting of its own.
    EXPECT_EQ(SpriteLibrary::Get("Test_Half", 40, 20), img);
    EXPECT_EQ(paints, 1);
    SpriteLibrary::Get("Test_Half", 80, 40);
    EXPECT_EQ(paints, 2);
    SpriteLibrary::Register(
        "Test_Half", [&](cairo_t*, int, int) { ++paints; }, {40, 20}, 20);
    // The new painter draws nothing, so alpha 0 at a pixel that was half blue shows that the old
    // cached image was dropped.
    EXPECT_EQ(SpriteLibrary::Get("Test_Half", 40, 20)->At(5, 10).a, 0);
    EXPECT_EQ(SpriteLibrary::Get("Nothing", 40, 20), nullptr);
}

TEST(SpriteLibrary, WritesAPngThatCairoReadsBack) {
    SpriteLibrary::Register("Test_Dot",
                            [](cairo_t* cr, int w, int h) {
                                cairo_set_source_rgba(cr, 1, 0, 0, 0.5);
                                cairo_arc(cr, w / 2.0, h / 2.0, w / 2.0, 0, 6.2832);
                                cairo_fill(cr);
                            },
                            {32, 32});
    const std::string path = ::testing::TempDir() + "/sprite-test-dot.png";
    ASSERT_TRUE(SpriteLibrary::WritePng("Test_Dot", 32, 32, path));
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    // Cairo reports a failed load through the surface's status and not with a null pointer.
    ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(s), 32);
    // Steps down 16 rows by the stride, which is in bytes, and then takes the 16th 32-bit pixel of
    // that row: the centre of the dot, away from its smoothed edge.
    const uint32_t center = reinterpret_cast<const uint32_t*>(
        cairo_image_surface_get_data(s) + 16 * cairo_image_surface_get_stride(s))[16];
    EXPECT_NEAR(int(center >> 24), 128, 2);
    EXPECT_NEAR(int((center >> 16) & 0xff), 128, 2) << "premultiplied again in the file's surface";
    cairo_surface_destroy(s);
    std::remove(path.c_str());
}

// The longer side is rounded up to a step between 8 and 4096, and the other side is scaled alike:
// 100 by 50 becomes 112 by 56. At the cap, 9000 by 10 shrinks to 4096 by 4.55, rounded to 5.
TEST(SpriteLibrary, TextureSizesClimbALadderAndKeepTheAspect) {
    struct Case {
        Vec2 px, tex;
    } cases[] = {
        {{1, 1}, {8, 8}},        {{9, 9}, {10, 10}},     {{16, 16}, {16, 16}},
        {{17, 17}, {20, 20}},    {{100, 50}, {112, 56}}, {{130, 130}, {160, 160}},
        {{9000, 10}, {4096, 5}},
    };
    for (const Case& c : cases) EXPECT_EQ(SpriteLibrary::TextureSizeFor(c.px), c.tex) << c.px.x;
}

TEST(DrawList, WorldSpritesSortByLayerThenOrderThenTree) {
    Runtime runtime(std::make_unique<HeadlessBackend>(Vec2{400, 400}));
    GameObject* camObj = runtime.CreateObject("Camera");
    auto* cam = camObj->AddComponent<Camera>();
    // The size is half the view's height, so 4 units span the 400 pixels.
    cam->orthographicSize = 2;  // 100 pixels per unit
    cam->backgroundColor = Color::Hex(0x102030);
    SpriteLibrary::Register(
        "Test_Square", [](cairo_t*, int, int) {}, {100, 100}, 100);
    auto add = [&](const char* name, const char* layer, int order, Vec3 at) {
        GameObject* o = runtime.CreateObject(name);
        o->localPosition = at;
        auto* r = o->AddComponent<SpriteRenderer>();
        r->sprite = "Test_Square";
        r->sortingLayer = layer;
        r->sortingOrder = order;
        return r;
    };
    // Added out of drawing order, so the expected result cannot come from the order of creation.
    add("chipHigh", "Chips", 2, {0, 0});
    add("chipLow", "Chips", 1, {1, 0});
    // The high order of 100 does not lift it over the other layers, because the layer is compared
    // first.
    add("backdrop", "Background", 100, {0, 0});
    add("slot", "Board", 0, {-1, 1});
    // Its centre falls at 200 + 10 * 100 = 1200 pixels, far beyond the 400 of the screen, so it is
    // left out.
    add("offscreen", "Board", 0, {10, 0});
    SpriteRenderer* hidden = add("hidden", "Board", 0, {0, 0});
    hidden->gameObject().SetActive(false);
    DrawList list;
    BuildDrawList(runtime, {400, 400}, list);
    EXPECT_EQ(list.background, Color::Hex(0x102030));
    ASSERT_EQ(list.items.size(), 4u);
    std::vector<Vec2> centers;
    for (auto& i : list.items) centers.push_back(i.center);
    // Backdrop, slot, chipLow, chipHigh. The slot at (-1, 1) lands at (200 - 100, 200 + 100), so y
    // grows upwards here as in the world.
    EXPECT_EQ(centers, (std::vector<Vec2>{{200, 200}, {100, 300}, {300, 200}, {200, 200}}));
    EXPECT_EQ(list.items[0].size, (Vec2{100, 100}));
}

// A world picture on "UI" covers the interface (a chip flying onto the bar); one on
// "Foreground" covers only the world.
TEST(DrawList, TheUiLayerDrawsOverTheCanvases) {
    Runtime runtime(std::make_unique<HeadlessBackend>(Vec2{400, 400}));
    runtime.CreateObject("Camera")->AddComponent<Camera>()->orthographicSize = 2;
    SpriteLibrary::Register(
        "Test_Square", [](cairo_t*, int, int) {}, {100, 100}, 100);
    // Both pictures are created before the canvas, and "UI" before "Foreground", so creation order
    // alone would give another result.
    for (const char* layer : {"UI", "Foreground"}) {
        auto* r = runtime.CreateObject(layer)->AddComponent<SpriteRenderer>();
        r->sprite = "Test_Square";
        r->sortingLayer = layer;
        // Both use the same sprite, so the colour is what tells them apart in the list.
        r->color = std::string(layer) == "UI" ? Color::Hex(0xff0000) : Color::Hex(0x00ff00);
    }
    GameObject* ui = runtime.CreateObject("Canvas");
    ui->AddComponent<Canvas>();
    GameObject* bar = runtime.CreateObject("Bar", ui);
    bar->AddComponent<RectTransform>()->sizeDelta = {100, 100};
    bar->AddComponent<UIImage>()->sprite = "Test_Bar";
    DrawList list;
    BuildDrawList(runtime, {400, 400}, list);
    ASSERT_EQ(list.items.size(), 3u);
    EXPECT_EQ(list.items[0].color, Color::Hex(0x00ff00)) << "the foreground, under the bar";
    EXPECT_EQ(list.items[1].sprite, "Test_Bar");
    EXPECT_EQ(list.items[2].color, Color::Hex(0xff0000)) << "the UI layer, over it";
    EXPECT_EQ(SortingLayers::Index("UI"), SortingLayers::OverInterface());
}

}  // namespace
