/*
 * Holds a number within a range and shows it on a fill and a handle. Pointer presses and drags
 * become a share of the track in SetFromScreen, then a value in SetNormalizedValue, and end in Set
 * like the direct setters do. Set constrains, stores, redraws and then notifies. Start passes the
 * initial value through the same path silently.
 */
#include "engine/ui/UISlider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

float UISlider::Constrain(float v) const {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // std::clamp would let NaN through, so it becomes the low end.
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    const float s = step > 0 ? step : (wholeNumbers ? 1.0f : 0.0f);
    if (s > 0) {
        // The nearest step, or the top of the range when that is nearer (a range that
        // is not a whole number of steps keeps its top reachable).
        const float stepped = std::min(lo + std::round((v - lo) / s) * s, hi);
        // In a range of 0 to 10 with step 4, the value 9.5 has 8 as its nearest step, but 10 is
        // closer and wins.
        v = std::fabs(hi - v) < std::fabs(stepped - v) ? hi : stepped;
    }
    if (wholeNumbers) v = std::round(v);
    // Rounding can leave a range with fractional ends: 2.5 rounds to 3 and is brought back to 2.5.
    return std::clamp(v, lo, hi);
}

void UISlider::SetValue(float v) {
    Set(v, true);
}
void UISlider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void UISlider::Set(float v, bool notify) {
    const float next = Constrain(v);
    const bool changed = next != value_;
    value_ = next;
    // Runs even for an unchanged value, since the range or direction may have changed. Listeners
    // are called last and see the new value() and visuals.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value_);
}

float UISlider::normalizedValue() const {
    const float range = maxValue - minValue;
    // An empty range has no meaningful share and would divide by zero.
    if (std::fabs(range) < 1e-9f) return 0;
    return std::clamp((value_ - minValue) / range, 0.0f, 1.0f);
}

void UISlider::SetNormalizedValue(float t) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}

void UISlider::Start() {
    // An authored value outside the range is brought inside before it is first shown.
    SetValueWithoutNotify(value_);
}

void UISlider::OnPointerDown(const PointerEvent& e) {
    if (IsInteractable()) SetFromScreen(e.position);
}
void UISlider::OnBeginDrag(const PointerEvent& e) {
    if (IsInteractable()) SetFromScreen(e.position);
}
void UISlider::OnDrag(const PointerEvent& e) {
    if (IsInteractable()) SetFromScreen(e.position);
}

void UISlider::SetFromScreen(Vec2 screen) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const Rect r = rt->rect();
    const Vec2 p = rt->ScreenToLocal(screen);
    // On a track 200 wide starting at x = -100, a local x of 50 gives 0.75. Points beyond the
    // track are clamped in SetNormalizedValue.
    const float t = direction == Direction::LeftToRight
                        ? (r.width > 0 ? (p.x - r.x) / r.width : 0)
                        : (r.height > 0 ? (p.y - r.y) / r.height : 0);
    SetNormalizedValue(t);
}

void UISlider::UpdateVisuals() {
    const float t = normalizedValue();
    const bool horizontal = direction == Direction::LeftToRight;
    if (RectTransform* fill = fillRect.get()) {
        fill->anchorMin = {0, 0};
        // The fill is stretched by its anchors with no extra size, so at 0.75 it covers three
        // quarters of the track even after the track is resized.
        fill->anchorMax = horizontal ? Vec2{t, 1} : Vec2{1, t};
        fill->sizeDelta = {0, 0};
        fill->pivot = {0, 0};
        fill->SetAnchoredPosition({0, 0});
    }
    if (RectTransform* handle = handleRect.get()) {
        handle->anchorMin = handle->anchorMax = horizontal ? Vec2{t, 0.5f} : Vec2{0.5f, t};
        handle->pivot = {0.5f, 0.5f};
        handle->SetAnchoredPosition({0, 0});
    }
}

}  // namespace engine
