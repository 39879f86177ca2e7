#pragma once
// A window onto content larger than itself: the level list, the store's rows, a long
// drop-down. The view clips its content to its own rectangle; dragging or the mouse
// wheel moves the content, never past its ends; a flick keeps it gliding for a
// moment. The content is a child anchored at the view's top-left corner.
//
//   auto* view = obj->AddComponent<UIScrollView>();      // adds a UIRectMask
//   view->content = contentObject->GetComponent<RectTransform>();
//   view->ScrollTo({0, 300});                           // 300 units down
//
// UIScrollList lays its content's active children out in rows (one column by default)
// and sizes the content to them, so rows can be added and removed freely.
#include "engine/Handle.h"
#include "engine/ui/UIElement.h"

namespace engine {

class UIScrollView : public UIElement {
  public:
    UIScrollView() { color = Color::Clear(); }  // draws nothing itself

    Handle<RectTransform> content;
    bool vertical = true;
    bool horizontal = false;
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the speed kept after one second
    float wheelStep = 60;             // canvas units per wheel notch

    // How far the content is moved: x to the left, y upwards, in canvas units, from
    // the top-left resting place; always within [0, maxScroll].
    Vec2 scroll() const { return scroll_; }
    Vec2 maxScroll() const;
    void ScrollTo(Vec2 offset);
    // 0 at the top (or left) end, 1 at the bottom (or right) end.
    float verticalNormalized() const;
    void SetVerticalNormalized(float t);
    Vec2 velocity() const { return velocity_; }
    bool dragging() const { return dragging_; }

    bool HandlesDrag() const override { return GroupsInteractable(); }
    bool HandlesScroll() const override { return GroupsInteractable(); }
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;
    void OnScroll(const PointerEvent& e) override;

  protected:
    void Awake() override;
    void LateUpdate() override;
    // Arranges the content before it is clamped and placed (UIScrollList).
    virtual void LayoutContent() {}

    Vec2 viewSize() const;
    Vec2 contentSize() const;

  private:
    Vec2 Clamp(Vec2 offset) const;
    void Place();
    Vec2 scroll_;
    Vec2 velocity_;
    bool dragging_ = false;
};

class UIScrollList : public UIScrollView {
  public:
    int columns = 1;
    float spacing = 12;  // between rows and between columns
    float padding = 16;  // around the rows
    // Rows take the height of their tallest child's rectangle; children are stretched
    // to the column width.

  protected:
    void LayoutContent() override;
};

}  // namespace engine
