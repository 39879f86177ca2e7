// Cost of drawing a board-sized scene: 300 turning sprites in a 540 x 960 frame with
// a canvas of 20 labelled panels on top, with SDL's software renderer (no display).
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>

#include "engine/Camera.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/Sprite.h"
#include "engine/platform/SdlBackend.h"
#include "engine/platform/SdlFonts.h"
#include "engine/ui/UI.h"

namespace {

using namespace engine;

// Fills a runtime with one camera, a grid of gems and a canvas of panels. Both benchmarks call it
// once, then step the runtime a single frame before the first draw list, so the timed loops see a
// scene that no longer changes.
void BuildScene(Runtime& runtime) {
    SpriteLibrary::Register(
        "Bench_Gem",
        [](cairo_t* cr, int w, int h) {
            // The radius is 0.45 of the shorter side: 28.8 pixels in a 64 x 64 texture, which
            // leaves 3.2 pixels clear at each edge.
            cairo_arc(cr, w / 2.0, h / 2.0, std::min(w, h) * 0.45, 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 0.9, 0.3, 0.3, 0.95);
            cairo_fill(cr);
        },
        {64, 64}, 64);
    auto* cam = runtime.CreateObject("Camera")->AddComponent<Camera>();
    cam->orthographicSize = 8;
    for (int i = 0; i < 300; ++i) {
        GameObject* o = runtime.CreateObject("Gem");
        // Fifteen columns by twenty rows: x runs from -4.2 to 4.2 and y from -7 to 6.3. The row
        // relies on integer division, so i = 16 lands in column 1, row 1.
        o->localPosition = {(i % 15) * 0.6f - 4.2f, (i / 15) * 0.7f - 7, 0};
        // 7 and 360 share no factor, so the 300 gems get 300 different angles.
        o->localRotation = static_cast<float>(i * 7 % 360);
        auto* r = o->AddComponent<SpriteRenderer>();
        r->sprite = "Bench_Gem";
        r->size = {0.55f, 0.55f};
        r->sortingLayer = "Chips";
        r->sortingOrder = i % 3;
    }
    GameObject* ui = runtime.CreateObject("UI");
    ui->AddComponent<Canvas>();
    for (int i = 0; i < 20; ++i) {
        GameObject* p = runtime.CreateObject("Panel", ui);
        auto* rt = p->AddComponent<RectTransform>();
        rt->sizeDelta = {300, 50};
        // A pitch of 55 against a height of 50 leaves gaps of 5; the panels run from y = -500 to y
        // = 545.
        rt->SetAnchoredPosition({0, i * 55.0f - 500});
        auto* img = p->AddComponent<UIImage>();
        img->cornerRadius = 12;
        img->color = Color(0.2f, 0.3f, 0.6f, 0.8f);
        GameObject* t = runtime.CreateObject("Text", p);
        t->AddComponent<RectTransform>()->StretchToParent();
        t->AddComponent<UILabel>()->text = "Panel " + std::to_string(i);
    }
}

void BM_BuildDrawListOf300Sprites(benchmark::State& state) {
    Runtime runtime(std::make_unique<HeadlessBackend>(Vec2{540, 960}));
    BuildScene(runtime);
    runtime.Step(1.0f / 60);
    DrawList list;
    // The runtime is not stepped here, so only the building of the list is timed, into storage
    // that is reused.
    for (auto _ : state) {
        BuildDrawList(runtime, {540, 960}, list);
        benchmark::DoNotOptimize(list.items.data());
    }
    state.counters["items"] = static_cast<double>(list.items.size());
}
BENCHMARK(BM_BuildDrawListOf300Sprites)->Unit(benchmark::kMicrosecond);

void BM_SoftwareRenderOf300Sprites(benchmark::State& state) {
    InstallTtfFonts();
    Runtime runtime(std::make_unique<HeadlessBackend>(Vec2{540, 960}));
    BuildScene(runtime);
    runtime.Step(1.0f / 60);
    OffscreenRenderer offscreen(540, 960);
    DrawList list;
    BuildDrawList(runtime, offscreen.size(), list);
    offscreen.Draw(list);  // paints the textures once
    // Nothing moves between iterations, so the whole frame is drawn each time with Draw;
    // DrawChanges would find next to nothing to do.
    for (auto _ : state) {
        BuildDrawList(runtime, offscreen.size(), list);
        offscreen.Draw(list);
    }
    state.counters["textures"] = offscreen.drawer().cachedTextures();
}
BENCHMARK(BM_SoftwareRenderOf300Sprites)->Unit(benchmark::kMillisecond);

}  // namespace
