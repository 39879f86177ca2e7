/*
 * Keeps the list of enabled canvases and walks a canvas's object tree for whoever draws it or
 * looks for input. WalkCanvas sets up the root's scale, transform and rectangle, then Walk carries
 * that state down, combining each object's transform, alpha, flags and clip with its parent's
 * before calling the visitor. OnEnable and OnDisable maintain the list, from which All picks and
 * sorts the root canvases.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/Object.h"
#include "engine/PerGame.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "engine/ui/UIWalk.h"

namespace engine {
namespace {

// Plain pointers in enabling order; nothing here owns a canvas.
PerGame<std::vector<Canvas*>> gEnabled;

std::vector<Canvas*>& Enabled() {
    return *gEnabled;
}

// Visits a parent before its children and siblings in child order. An inactive or dying child is
// skipped with its whole subtree.
void Walk(const GameObject& o, const UIVisit& parent, Vec2 parentSize,
          const std::function<void(const UIVisit&)>& f) {
    for (int i = 0; i < o.childCount(); ++i) {
        GameObject* child = o.GetChild(i);
        if (!child->activeInHierarchy() || child->IsDestroying()) continue;
        UIVisit v = parent;
        v.object = child;
        const Vec2 size = RectTransform::SizeOf(*child, parentSize);
        v.toScreen = parent.toScreen * RectTransform::LocalToParent(*child, parentSize);
        const auto* rt = child->GetComponent<RectTransform>();
        const Vec2 pv = rt ? rt->pivot : Vec2{0.5f, 0.5f};
        // The local origin is the pivot: a 200 x 100 element with pivot (0.5, 0) gets the
        // rectangle -100, 0, 200, 100.
        v.rect = {-pv.x * size.x, -pv.y * size.y, size.x, size.y};
        v.ambient = parent.ambient || child->ambientMotion;
        if (const auto* g = child->GetComponent<UICanvasGroup>(); g && g->enabled()) {
            // Alpha multiplies down the tree, so 0.5 inside 0.5 gives 0.25. The flags can only be
            // switched off on the way down: a child group cannot undo its parent's false.
            v.alpha *= g->alpha;
            v.interactable = v.interactable && g->interactable;
            v.blocksRaycasts = v.blocksRaycasts && g->blocksRaycasts;
        }
        f(v);
        if (child->childCount() == 0) continue;
        // The mask clips descendants, not its own object, which was visited with the outer clip.
        // Nested masks intersect, and a rotated mask clips to its upright screen bounds.
        UIVisit inner = v;
        if (const auto* m = child->GetComponent<UIRectMask>(); m && m->enabled()) {
            const Rect r = ScreenBounds(v.toScreen, v.rect);
            inner.clip = v.clipped ? Intersect(v.clip, r) : r;
            inner.clipped = true;
        }
        Walk(*child, inner, size, f);
    }
}

}  // namespace

void WalkCanvas(const Canvas& canvas, Vec2 screen, const std::function<void(const UIVisit&)>& f) {
    const GameObject& root = canvas.gameObject();
    if (!root.activeInHierarchy()) return;
    UIVisit v;
    v.object = const_cast<GameObject*>(&root);
    v.canvasScale = canvas.ScaleFor(screen);
    const Vec2 size = screen / v.canvasScale;
    // Puts the root's origin at the screen centre. A 540 x 960 screen with the default reference
    // gives scale 0.75, a canvas of 720 x 1280 and the origin at pixel (270, 480).
    v.toScreen = Affine2::Translate(screen * 0.5f) * Affine2::Scale({v.canvasScale, v.canvasScale});
    v.rect = {-size.x / 2, -size.y / 2, size.x, size.y};
    v.ambient = root.ambientMotion;
    if (const auto* g = root.GetComponent<UICanvasGroup>(); g && g->enabled()) {
        v.alpha = g->alpha;
        v.interactable = g->interactable;
        v.blocksRaycasts = g->blocksRaycasts;
    }
    f(v);
    Walk(root, v, size, f);
}

// On a 1080 x 960 screen the default reference gives ratios 1.5 and 0.75: Fit takes 0.75, Fill
// 1.5. A reference side of zero or less counts as ratio 1.
float Canvas::ScaleFor(Vec2 screen) const {
    const float sx = referenceResolution.x > 0 ? screen.x / referenceResolution.x : 1;
    const float sy = referenceResolution.y > 0 ? screen.y / referenceResolution.y : 1;
    float s = 1;
    switch (scaleMode) {
        case ScaleMode::Fit:
            s = std::min(sx, sy);
            break;
        case ScaleMode::Fill:
            s = std::max(sx, sy);
            break;
        case ScaleMode::MatchWidth:
            s = sx;
            break;
        case ScaleMode::MatchHeight:
            s = sy;
            break;
    }
    // Callers divide by the scale, so it stays above zero even for a window of no size.
    return s > 1e-6f ? s : 1e-6f;
}

Vec2 Canvas::screenSize() const {
    return runtime().backend().ScreenSize();
}
float Canvas::scaleFactor() const {
    return ScaleFor(screenSize());
}
Vec2 Canvas::size() const {
    return screenSize() / scaleFactor();
}
// Only scales: the result counts from the bottom-left corner, while the root's local coordinates
// in WalkCanvas count from the centre.
Vec2 Canvas::ScreenToCanvas(Vec2 screen) const {
    return screen / scaleFactor();
}
Vec2 Canvas::CanvasToScreen(Vec2 p) const {
    return p * scaleFactor();
}

std::vector<Canvas*> Canvas::All() {
    std::vector<Canvas*> out;
    for (Canvas* c : Enabled())
        if (!c->IsDestroying() && !c->gameObject().IsDestroying() && !c->gameObject().parent())
            out.push_back(c);
    // The stable sort keeps enabling order among canvases with equal sortingOrder.
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

Canvas::~Canvas() {
    // Does nothing if OnDisable has already removed it; otherwise the list would keep a dangling
    // pointer.
    std::erase(Enabled(), this);
}

void Canvas::Awake() {
    UI::Install(runtime());
}

void Canvas::OnEnable() {
    // Without this check a repeated enable would make All return the canvas twice.
    if (std::find(Enabled().begin(), Enabled().end(), this) == Enabled().end())
        Enabled().push_back(this);
}

void Canvas::OnDisable() {
    std::erase(Enabled(), this);
}

}  // namespace engine
