/*
 * Keeps a scroll offset and moves the content by it. Dragging, the wheel, ScrollTo and the glide
 * in LateUpdate all change scroll_, pass it through Clamp, and let Place write it to the content's
 * transform. Drags also feed velocity_, which LateUpdate spends once the drag has ended.
 * LayoutContent has to run before maxScroll is trusted, since UIScrollList sets the content's size
 * there.
 */
#include "engine/ui/UIScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void UIScrollView::Awake() {
    UIElement::Awake();
    if (!gameObject().GetComponent<UIRectMask>()) gameObject().AddComponent<UIRectMask>();
}

Vec2 UIScrollView::viewSize() const {
    const RectTransform* rt = rectTransform();
    return rt ? rt->size() : Vec2{};
}

Vec2 UIScrollView::contentSize() const {
    const RectTransform* c = content.get();
    return c ? c->size() : Vec2{};
}

// Content 900 high in a view 400 high can scroll 500. Content smaller than the view, or a disabled
// axis, gives 0, which makes Clamp hold that axis at the start.
Vec2 UIScrollView::maxScroll() const {
    const Vec2 view = viewSize(), inner = contentSize();
    return {horizontal ? std::max(0.0f, inner.x - view.x) : 0.0f,
            vertical ? std::max(0.0f, inner.y - view.y) : 0.0f};
}

Vec2 UIScrollView::Clamp(Vec2 offset) const {
    const Vec2 most = maxScroll();
    return {std::clamp(offset.x, 0.0f, most.x), std::clamp(offset.y, 0.0f, most.y)};
}

void UIScrollView::ScrollTo(Vec2 offset) {
    LayoutContent();
    scroll_ = Clamp(offset);
    velocity_ = {};
    Place();
}

float UIScrollView::verticalNormalized() const {
    const float most = maxScroll().y;
    return most > 0 ? scroll_.y / most : 0.0f;
}

void UIScrollView::SetVerticalNormalized(float t) {
    // Needed although ScrollTo lays out too: maxScroll is evaluated for the argument, before
    // ScrollTo runs.
    LayoutContent();
    ScrollTo({scroll_.x, std::clamp(t, 0.0f, 1.0f) * maxScroll().y});
}

void UIScrollView::OnBeginDrag(const PointerEvent&) {
    dragging_ = true;
    velocity_ = {};
}

void UIScrollView::OnDrag(const PointerEvent& e) {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    // The pointer's movement in the view's own units (the canvas may be scaled).
    const Vec2 now = rt->ScreenToLocal(e.position);
    const Vec2 before = rt->ScreenToLocal(e.position - e.delta);
    const Vec2 moved = now - before;
    // scroll_.x counts movement to the left, so its sign is flipped; dragging up raises scroll_.y
    // directly.
    const Vec2 change{horizontal ? -moved.x : 0.0f, vertical ? moved.y : 0.0f};
    const Vec2 old = scroll_;
    scroll_ = Clamp(scroll_ + change);
    const float dt = runtime().unscaledDeltaTime();
    if (dt > 0) {
        // Smoothed, so one uneven frame does not decide the flick.
        const Vec2 instant = (scroll_ - old) / dt;
        // Measured after clamping, so pulling against an end adds no speed. Moving 10 units in
        // 0.02 seconds is 500 per second, which from rest gives a velocity of 250.
        velocity_ = velocity_ * 0.5f + instant * 0.5f;
    }
    Place();
}

void UIScrollView::OnEndDrag(const PointerEvent&) {
    dragging_ = false;
    if (!inertia) velocity_ = {};
}

void UIScrollView::OnScroll(const PointerEvent& e) {
    velocity_ = {};
    Vec2 change;
    if (vertical)
        change.y = -e.scroll.y * wheelStep;
    else if (horizontal)
        change.x = -e.scroll.y * wheelStep;  // one wheel moves a sideways list too
    if (horizontal && vertical) change.x = e.scroll.x * wheelStep;
    scroll_ = Clamp(scroll_ + change);
    Place();
}

void UIScrollView::LateUpdate() {
    LayoutContent();
    if (!dragging_ && (velocity_.x != 0 || velocity_.y != 0)) {
        const float dt = runtime().unscaledDeltaTime();
        const Vec2 next = scroll_ + velocity_ * dt;
        scroll_ = Clamp(next);
        if (scroll_.x != next.x) velocity_.x = 0;  // stopped by an end
        if (scroll_.y != next.y) velocity_.y = 0;
        // The power of dt makes the slowdown independent of the frame rate: at 0.135, a speed of
        // 1000 falls to 135 after one second, however many frames that took.
        velocity_ = velocity_ * std::pow(decelerationRate, dt);
        // The decay alone would only creep towards zero, so below 1 unit per second the glide
        // ends.
        if (velocity_.Length() < 1) velocity_ = {};
    }
    scroll_ = Clamp(scroll_);  // the content may have shrunk
    Place();
}

void UIScrollView::Place() {
    RectTransform* c = content.get();
    if (!c) return;
    // The anchors and pivot are rewritten on each call, because the offset is measured from the
    // top-left corner; with y up, a positive y slides the content upwards.
    c->anchorMin = c->anchorMax = {0, 1};
    c->pivot = {0, 1};
    c->SetAnchoredPosition({-scroll_.x, scroll_.y});
}

void UIScrollList::LayoutContent() {
    RectTransform* c = content.get();
    if (!c) return;
    GameObject& box = c->gameObject();
    const int cols = std::max(1, columns);
    const float width = horizontal ? c->size().x : viewSize().x;
    // Two columns in a width of 400, with padding 16 and spacing 12, get (400 - 32 - 12) / 2 = 178
    // each.
    const float cell = std::max(0.0f, (width - 2 * padding - spacing * (cols - 1)) / cols);
    float y = padding;
    float rowHeight = 0;
    int col = 0;
    for (int i = 0; i < box.childCount(); ++i) {
        GameObject* child = box.GetChild(i);
        if (!child->activeSelf()) continue;
        RectTransform* rt = child->GetComponent<RectTransform>();
        if (!rt) rt = child->AddComponent<RectTransform>();
        // The height is read before the anchors change, then written back through sizeDelta.
        const float h = rt->size().y;
        rt->anchorMin = rt->anchorMax = {0, 1};
        rt->pivot = {0, 1};
        rt->sizeDelta = {cell, h};
        rt->SetAnchoredPosition({padding + col * (cell + spacing), -y});
        rowHeight = std::max(rowHeight, h);
        if (++col == cols) {
            y += rowHeight + spacing;
            rowHeight = 0;
            col = 0;
        }
    }
    // Closes a last row that is not full.
    if (col > 0) y += rowHeight + spacing;
    // y ends with one spacing too many, which is swapped for the bottom padding. Two rows of 50
    // give y = 140 and a total of 144; no active children leave just both paddings.
    const float total = y > padding ? y - spacing + padding : 2 * padding;
    c->anchorMin = c->anchorMax = {0, 1};
    c->pivot = {0, 1};
    c->sizeDelta = {width, total};
}

}  // namespace engine
