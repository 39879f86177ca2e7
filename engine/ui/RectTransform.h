#pragma once
// The layout rectangle of a UI element, placed inside its parent's rectangle (or the
// canvas) by anchors and a pivot, in canvas units:
//   anchorMin, anchorMax  fractions of the parent rectangle (equal: a point; apart: a
//                         box that stretches with the parent)
//   sizeDelta             size added to the anchor box (the plain size when the
//                         anchors are one point)
//   pivot                 the point of this rectangle (fractions) that the position
//                         places and that turns and scales happen about
//   anchoredPosition      where the pivot sits, from the pivot-fraction point of the
//                         anchor box
// The anchored position is the object's localPosition (x, y), and the object's
// localRotation and localScale turn and scale the rectangle, so tweens and clips
// that move, turn or scale objects work on UI as well.
//
//   auto* rt = obj->AddComponent<RectTransform>();
//   rt->anchorMin = rt->anchorMax = {0.5f, 1};   // top centre
//   rt->pivot = {0.5f, 1};
//   rt->sizeDelta = {600, 120};
//   rt->SetAnchoredPosition({0, -40});           // 40 units below the top edge
//   Rect r = rt->screenRect();                    // pixels, for hit tests
//
// An object of the UI tree without a RectTransform fills its parent.
#include "engine/Affine2.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Canvas;
class GameObject;

class RectTransform : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};
    // An extra scale about the pivot on top of localScale (buttons' press feedback).
    Vec2 feedbackScale{1, 1};

    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 p);
    // Anchors at 0..1 with `inset` units of margin on every side.
    void StretchToParent(float inset = 0);
    void SetAnchors(Vec2 min, Vec2 max) { anchorMin = min, anchorMax = max; }
    // Sets sizeDelta so that the rectangle's size becomes `size`.
    void SetSize(Vec2 size);

    // --- computed, in canvas units
    Vec2 size() const;
    Rect rect() const;  // in its own space: the pivot at the origin
    // Where the pivot sits in the parent's own space.
    Vec2 PivotInParent() const;

    // --- screen
    Canvas* canvas() const;
    Affine2 localToScreen() const;  // own space -> screen pixels
    Rect screenRect() const;        // axis-aligned bounds in pixels
    Vec2 ScreenToLocal(Vec2 screen) const;
    bool ContainsScreenPoint(Vec2 screen) const;

    // The layout of `object` inside a parent of `parentSize` (for objects without a
    // RectTransform too), and its local-to-parent transform.
    static Vec2 SizeOf(const GameObject& object, Vec2 parentSize);
    static Affine2 LocalToParent(const GameObject& object, Vec2 parentSize);
    // Size of the parent rectangle of `object` (the canvas for the top level).
    static Vec2 ParentSizeOf(const GameObject& object);
    // Own space -> screen of any object under a canvas (identity when none).
    static Affine2 LocalToScreenOf(const GameObject& object);
};

}  // namespace engine
