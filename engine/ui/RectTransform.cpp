/*
 * Works out where UI elements lie, from anchors, pivot, sizeDelta and the object's local position,
 * afresh on each call with nothing cached. Sizes come down from the root canvas through
 * ParentSizeOf and SizeOf, and LocalToScreenOf chains the LocalToParent transforms into screen
 * pixels. SizeOf and LocalToParent take the parent's size as an argument, so a walk down the tree
 * can pass it along, while the member queries climb to the root for it.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIWalk.h"

namespace engine {
namespace {

// A canvas counts as centred even if it also has a RectTransform with another pivot, in line with
// the centred rectangle of a root canvas.
Vec2 PivotOf(const GameObject& o) {
    if (o.GetComponent<Canvas>()) return {0.5f, 0.5f};
    if (const auto* rt = o.GetComponent<RectTransform>()) return rt->pivot;
    return {0.5f, 0.5f};
}

// The canvas at the root of `o`'s tree, and whether `o` is that root.
const Canvas* CanvasOf(const GameObject& o) {
    const GameObject* top = &o;
    while (top->parent()) top = top->parent();
    return top->GetComponent<Canvas>();
}

}  // namespace

// Takes all four corners because rotation can make any of them the extreme one: a 100 x 100 square
// turned by 45 degrees has bounds about 141 wide.
Rect ScreenBounds(const Affine2& m, Rect r) {
    const Vec2 p[4] = {m.Apply({r.x, r.y}), m.Apply({r.xMax(), r.y}), m.Apply({r.x, r.yMax()}),
                       m.Apply({r.xMax(), r.yMax()})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p) {
        x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Intersect(Rect a, Rect b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Rectangles that do not meet give size zero, not a negative one: spans 0 to 10 and 20 to 30
    // give x 20, width 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Vec2 RectTransform::anchoredPosition() const {
    return gameObject().localPosition.xy();
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
    // Stored in the object itself, so moving either moves both; z is left alone.
    gameObject().localPosition.x = p.x;
    gameObject().localPosition.y = p.y;
}

void RectTransform::StretchToParent(float inset) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    // In a parent 400 wide, an inset of 10 gives 400 - 20 = 380. The margins are equal on both
    // sides when the pivot is centred.
    sizeDelta = {-2 * inset, -2 * inset};
    SetAnchoredPosition({0, 0});
}

void RectTransform::SetSize(Vec2 s) {
    const Vec2 parent = ParentSizeOf(gameObject());
    // Solves SizeOf for sizeDelta with the parent's present size: anchors 0 to 1 in a parent 400
    // wide and a wanted width of 300 store -100. With stretched anchors the size still follows
    // later changes of the parent.
    sizeDelta = {s.x - (anchorMax.x - anchorMin.x) * parent.x,
                 s.y - (anchorMax.y - anchorMin.y) * parent.y};
}

Vec2 RectTransform::SizeOf(const GameObject& o, Vec2 parentSize) {
    // A root canvas takes its size from the screen and ignores any RectTransform beside it.
    if (const Canvas* c = o.GetComponent<Canvas>(); c && !o.parent()) return c->size();
    const auto* rt = o.GetComponent<RectTransform>();
    if (!rt) return parentSize;
    // Anchors 0.25 to 0.75 in a parent 400 wide with sizeDelta 20 give 200 + 20 = 220.
    return {(rt->anchorMax.x - rt->anchorMin.x) * parentSize.x + rt->sizeDelta.x,
            (rt->anchorMax.y - rt->anchorMin.y) * parentSize.y + rt->sizeDelta.y};
}

Affine2 RectTransform::LocalToParent(const GameObject& o, Vec2 parentSize) {
    const auto* rt = o.GetComponent<RectTransform>();
    Vec2 pivotPos = o.localPosition.xy();
    if (rt) {
        const Vec2 parentPivot = o.parent() ? PivotOf(*o.parent()) : Vec2{0.5f, 0.5f};
        // The parent's lower-left corner, measured from the parent's pivot, which is the origin of
        // its local space.
        const Vec2 ll{-parentPivot.x * parentSize.x, -parentPivot.y * parentSize.y};
        const Vec2 amin{ll.x + rt->anchorMin.x * parentSize.x,
                        ll.y + rt->anchorMin.y * parentSize.y};
        const Vec2 amax{ll.x + rt->anchorMax.x * parentSize.x,
                        ll.y + rt->anchorMax.y * parentSize.y};
        // The point the position is an offset from: the pivot's share of the way between the
        // anchors. In a centred parent 400 wide, anchors 0 to 1 span -200 to 200, so pivot 0.25
        // gives -100.
        const Vec2 ref{amin.x + (amax.x - amin.x) * rt->pivot.x,
                       amin.y + (amax.y - amin.y) * rt->pivot.y};
        pivotPos = ref + o.localPosition.xy();
    } else if (o.parent()) {
        // Fills the parent: its own centre is the parent's rectangle centre.
        const Vec2 parentPivot = PivotOf(*o.parent());
        pivotPos =
            Vec2{(0.5f - parentPivot.x) * parentSize.x, (0.5f - parentPivot.y) * parentSize.y} +
            o.localPosition.xy();
    }
    Vec2 scale = o.localScale.xy();
    // The feedback scale changes the transform only; SizeOf does not see it, so layout sizes stay
    // the same.
    if (rt) scale = {scale.x * rt->feedbackScale.x, scale.y * rt->feedbackScale.y};
    // Applied right to left: scale and rotation act about the pivot, then the result moves into
    // place.
    return Affine2::Translate(pivotPos) * Affine2::Rotate(o.localRotation) * Affine2::Scale(scale);
}

// Recursion ends at the root: a root canvas passes its own size, a root without one passes zero.
Vec2 RectTransform::ParentSizeOf(const GameObject& o) {
    const GameObject* p = o.parent();
    if (!p) {
        if (const Canvas* c = o.GetComponent<Canvas>()) return c->size();
        return {0, 0};
    }
    return SizeOf(*p, ParentSizeOf(*p));
}

Affine2 RectTransform::LocalToScreenOf(const GameObject& o) {
    const Canvas* canvas = CanvasOf(o);
    // Without a canvas at the root the result is the default transform, not an error.
    if (!canvas) return {};
    if (!o.parent()) {
        // Must agree with the root transform in WalkCanvas, or hit tests and drawing would part.
        // The root's own position, rotation and scale play no part.
        const Vec2 screen = canvas->screenSize();
        const float s = canvas->ScaleFor(screen);
        return Affine2::Translate(screen * 0.5f) * Affine2::Scale({s, s});
    }
    return LocalToScreenOf(*o.parent()) * LocalToParent(o, ParentSizeOf(o));
}

Vec2 RectTransform::size() const {
    return SizeOf(gameObject(), ParentSizeOf(gameObject()));
}

Rect RectTransform::rect() const {
    const Vec2 s = size();
    const Vec2 pv = gameObject().parent() ? pivot : Vec2{0.5f, 0.5f};
    return {-pv.x * s.x, -pv.y * s.y, s.x, s.y};
}

Vec2 RectTransform::PivotInParent() const {
    const Affine2 m = LocalToParent(gameObject(), ParentSizeOf(gameObject()));
    // The pivot is the local origin, so the translation alone is its position, whatever the
    // rotation or scale.
    return {m.tx, m.ty};
}

Canvas* RectTransform::canvas() const {
    return const_cast<Canvas*>(CanvasOf(gameObject()));
}
Affine2 RectTransform::localToScreen() const {
    return LocalToScreenOf(gameObject());
}
Rect RectTransform::screenRect() const {
    return ScreenBounds(localToScreen(), rect());
}
Vec2 RectTransform::ScreenToLocal(Vec2 screen) const {
    return localToScreen().Inverse().Apply(screen);
}

// Tests in local space, so a rotated element is hit on its true shape, not on its screenRect
// bounds. Masks and groups are not considered.
bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    return rect().Contains(ScreenToLocal(screen));
}

}  // namespace engine
