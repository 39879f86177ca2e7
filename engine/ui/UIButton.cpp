#include "engine/ui/UIButton.h"

#include "engine/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"

namespace engine {

PerGame<std::function<void()>> UIButton::clickSound;

void UIButton::Click() {
    if (!IsInteractable()) return;
    if (clickSound) clickSound();
    onClick.Invoke();
}

void UIButton::OnPointerEnter(const PointerEvent&) {
    hovered_ = true;
    ApplyState();
}

void UIButton::OnPointerExit(const PointerEvent&) {
    hovered_ = false;
    ApplyState();
}

void UIButton::OnPointerDown(const PointerEvent&) {
    pressed_ = true;
    hovered_ = true;
    ApplyState();
}

void UIButton::OnPointerUp(const PointerEvent&) {
    pressed_ = false;
    ApplyState();
}

void UIButton::OnPointerClick(const PointerEvent&) {
    Click();
}

void UIButton::Start() {
    ApplyState();
}
void UIButton::LateUpdate() {
    // Where nobody sees the game, a button that is not held shows nothing that matters:
    // its tint is only drawn, and its size is already the resting one.
    if (runtime().unseen() && !pressed_) {
        const RectTransform* rt = rectTransform();
        if (!rt || (rt->feedbackScale.x == 1 && rt->feedbackScale.y == 1)) return;
    }
    ApplyState();
}

bool UIButton::IsIdle() const {
    // As LateUpdate leaves it: seen, or held, it sets its state every frame.
    if (!runtime().unseen() || pressed_) return false;
    const RectTransform* rt = rectTransform();
    return !rt || (rt->feedbackScale.x == 1 && rt->feedbackScale.y == 1);
}

void UIButton::OnDisable() {
    pressed_ = hovered_ = false;
    ApplyState();
}

void UIButton::ApplyState() {
    UIElement* target = targetGraphic.get();
    if (!target) target = gameObject().GetComponent<UIImage>();
    const bool on = IsInteractable();
    const Color c =
        !on ? disabledColor
            : (pressed_ && hovered_ ? pressedColor : (hovered_ ? highlightedColor : normalColor));
    if (target) target->tint = c;
    if (RectTransform* rt = rectTransform()) {
        const float s = on && pressed_ && hovered_ ? pressScale : 1.0f;
        rt->feedbackScale = {s, s};
    }
}

}  // namespace engine
