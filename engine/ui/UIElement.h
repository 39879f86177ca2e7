#pragma once
// Base of everything on a canvas that draws or takes the pointer. Derive from it for
// new widgets (sliders, toggles, scroll lists):
//   - BuildDraw appends draw items for the element's rectangle (UIDrawContext maps
//     its own space to the screen, with the alpha and clip of its ancestors);
//   - HandlesPointer / HandlesDrag / HandlesScroll say which pointer events it wants;
//     the router (UI.h) gives them to the nearest such element at or above the
//     topmost raycast target under the pointer.
// Drawing colour is color x tint x the alpha of enclosing UICanvasGroups; buttons set
// `tint` for their states so an authored colour is never overwritten.
#include "engine/Affine2.h"
#include "engine/Component.h"
#include "engine/DrawList.h"
#include "engine/Graphic.h"
#include "engine/Math.h"

namespace engine {

class RectTransform;

struct PointerEvent {
    Vec2 position;       // screen pixels, origin bottom-left
    Vec2 pressPosition;  // where the press began
    Vec2 delta;          // movement since the last event
    Vec2 scroll;         // wheel, for OnScroll
    int button = 0;
    bool dragging = false;
};

struct UIDrawContext {
    Affine2 toScreen;  // element's own space (pivot at origin) -> screen pixels
    Rect rect;         // element's rectangle in its own space
    float alpha = 1;   // product of enclosing canvas groups
    float canvasScale = 1;
    bool clipped = false;
    Rect clip;  // screen pixels

    // A screen item covering `local` (own space) with the element's turn and scale.
    void Place(DrawItem& item, Rect local) const;
    void ApplyClip(DrawItem& item) const {
        item.clipped = clipped;
        item.clip = clip;
    }
};

class UIElement : public Graphic {
  public:
    bool raycastTarget = true;  // blocks and receives the pointer
    Color tint = Color::White();

    // The element's rectangle (added on Awake when the object has none).
    RectTransform* rectTransform() const;

    virtual void BuildDraw(const UIDrawContext& ctx, DrawList& out) const;
    // Whether a screen point hits the element (its rectangle by default).
    virtual bool HitTest(Vec2 screen) const;

    virtual bool HandlesPointer() const { return false; }
    virtual bool HandlesDrag() const { return false; }
    virtual bool HandlesScroll() const { return false; }
    virtual void OnPointerEnter(const PointerEvent&) {}
    virtual void OnPointerExit(const PointerEvent&) {}
    virtual void OnPointerDown(const PointerEvent&) {}
    // Up goes to the element that got Down, wherever the pointer is now.
    virtual void OnPointerUp(const PointerEvent&) {}
    // Down and up on the same element without a drag taken by another element.
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
    virtual void OnScroll(const PointerEvent&) {}

    // False when an enclosing UICanvasGroup is not interactable.
    bool GroupsInteractable() const;
    // False when an enclosing UICanvasGroup does not block raycasts.
    bool GroupsBlockRaycasts() const;

  protected:
    void Awake() override;
    Color DrawColor(const UIDrawContext& ctx) const {
        Color c = color * tint;
        c.a *= ctx.alpha;
        return c;
    }
};

// Fades and locks a whole subtree: alpha multiplies every element under it;
// interactable = false makes buttons under it ignore the pointer; blocksRaycasts =
// false lets the pointer pass through to what lies below.
class UICanvasGroup : public Component {
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// Clips the drawing and hit tests of its children to its rectangle (scroll views).
class UIRectMask : public Component {};

}  // namespace engine
