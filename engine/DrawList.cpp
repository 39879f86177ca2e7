/*
 * Flattens the scene into one ordered list of draw items for a frame. Collect walks the object
 * trees whose root has no Canvas into entries, which are sorted once and then replayed for each
 * camera by the `world` lambda. It runs twice, with the canvases walked in between. Items are
 * appended and not sorted again, so the order of these three passes is the drawing order.
 */
#include "engine/DrawList.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/Object.h"
#include "engine/Renderer.h"
#include "engine/Runtime.h"
#include "engine/SortingLayers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIElement.h"
#include "engine/ui/UIWalk.h"

namespace engine {
namespace {

struct Entry {
    int layer;
    int order;
    size_t sequence;
    const Renderer* renderer;
    bool ambient;
};

// Walks depth first. An inactive or dying object cuts off its whole subtree, while `ambient` is
// passed by value, so it reaches descendants but not siblings.
void Collect(const GameObject& o, bool ambient, std::vector<Entry>& out) {
    if (!o.activeInHierarchy() || o.IsDestroying()) return;
    ambient = ambient || o.ambientMotion;
    for (const auto& c : o.components())
        if (const auto* r = dynamic_cast<const Renderer*>(c.get());
            r && r->enabled() && !r->IsDestroying())
            out.push_back(
                {SortingLayers::Index(r->sortingLayer), r->sortingOrder, out.size(), r, ambient});
    for (int i = 0; i < o.childCount(); ++i) Collect(*o.GetChild(i), ambient, out);
}

// BuildDraw may append several items or none, so callers note the size first: 10 before and 13
// after marks items 10 to 12.
void MarkAmbient(DrawList& out, size_t from) {
    for (size_t i = from; i < out.items.size(); ++i) out.items[i].ambient = true;
}

}  // namespace

void BuildDrawList(Runtime& runtime, Vec2 screen, DrawList& out) {
    out.Clear();
    // World.
    std::vector<Entry> entries;
    for (const auto& root : runtime.roots())
        if (!root->GetComponent<Canvas>()) Collect(*root, false, entries);
    // std::sort is not stable; `sequence`, the position in tree order, settles ties so that equal
    // layers and orders do not swap between frames.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.sequence < b.sequence;
    });
    const auto cameras = Camera::allCameras();
    if (!cameras.empty()) out.background = cameras.front()->backgroundColor;
    // The world's layers in [from, to), through every camera.
    const auto world = [&](int from, int to) {
        for (const Camera* cam : cameras) {
            WorldView view;
            view.cameraPosition = cam->gameObject().position().xy();
            view.screenSize = screen;
            // orthographicSize is half the visible height in world units: 1080 pixels at size 5
            // give 108 pixels per unit.
            view.pixelsPerUnit =
                cam->orthographicSize > 0 ? screen.y / (2 * cam->orthographicSize) : 1;
            for (const Entry& e : entries) {
                if (e.layer < from || e.layer >= to) continue;
                const int layer = e.renderer->gameObject().layer;
                // Layers outside 0..31 have no bit in the mask, so they skip the test and are
                // drawn.
                if (layer >= 0 && layer < 32 && !((cam->cullingMask >> layer) & 1)) continue;
                const size_t first = out.items.size();
                e.renderer->BuildDraw(view, out);
                if (e.ambient) MarkAmbient(out, first);
            }
        }
    };
    const int over = SortingLayers::OverInterface();
    world(0, over);
    // Canvases.
    for (const Canvas* canvas : Canvas::All()) {
        WalkCanvas(*canvas, screen, [&](const UIVisit& v) {
            for (UIElement* e : v.object->GetComponents<UIElement>()) {
                if (!e->enabled()) continue;
                UIDrawContext ctx;
                ctx.toScreen = v.toScreen;
                ctx.rect = v.rect;
                ctx.alpha = v.alpha;
                ctx.canvasScale = v.canvasScale;
                ctx.clipped = v.clipped;
                ctx.clip = v.clip;
                if (ctx.alpha <= 0) continue;
                const size_t first = out.items.size();
                e->BuildDraw(ctx, out);
                if (v.ambient) MarkAmbient(out, first);
            }
        });
    }
    // The world over the interface.
    world(over, static_cast<int>(SortingLayers::Names().size()));
}

}  // namespace engine
