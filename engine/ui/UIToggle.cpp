/*
 * Implements an on/off button with a sliding knob, and groups in which switching one toggle on
 * switches the others off. State changes go through Set, which updates the graphics, then the
 * group, then the listeners. The knob's position, knobT_, trails isOn_ and is moved towards it in
 * LateUpdate.
 */
#include "engine/ui/UIToggle.h"

#include <algorithm>

#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/ui/RectTransform.h"

namespace engine {

UIToggle* UIToggleGroup::ActiveToggle() const {
    for (const auto& t : members_)
        if (t && t->isOn()) return t.get();
    return nullptr;
}

// The others are switched off with notification. This cannot loop, because Set calls NotifyOn only
// when switching on.
void UIToggleGroup::NotifyOn(UIToggle* toggle) {
    for (const auto& t : members_)
        if (t && t.get() != toggle && t->isOn()) t->SetIsOn(false);
}

void UIToggle::SetGroup(UIToggleGroup* group) {
    // Leaving the old group first means that joining the same group again adds no duplicate; dead
    // handles are dropped on the way.
    if (UIToggleGroup* old = group_.get())
        std::erase_if(old->members_, [this](const auto& t) { return !t || t.get() == this; });
    group_ = group ? Handle<UIToggleGroup>(group) : Handle<UIToggleGroup>();
    if (group) {
        group->members_.emplace_back(this);
        if (isOn_) group->NotifyOn(this);
    }
}

void UIToggle::Awake() {
    UIButton::Awake();
    onClick.Add([this] {
        // Restricts clicks alone: code can still switch off the group's last active toggle.
        if (isOn_ && group_ && !group_->allowSwitchOff) return;
        Toggle();
    });
}

void UIToggle::Start() {
    UIButton::Start();
    placed_ = true;
    knobT_ = isOn_ ? 1.0f : 0.0f;
    UpdateGraphics();
}

void UIToggle::OnDestroy() {
    SetGroup(nullptr);
    UIButton::OnDestroy();
}

void UIToggle::SetIsOn(bool on) {
    Set(on, true);
}
void UIToggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void UIToggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    isOn_ = on;
    // Before the first frame the knob jumps to its place instead of sliding there.
    if (!placed_) knobT_ = on ? 1.0f : 0.0f;
    UpdateGraphics();
    if (on && group_) group_->NotifyOn(this);
    if (notify) onValueChanged.Invoke(on);
}

void UIToggle::LateUpdate() {
    UIButton::LateUpdate();
    const float target = isOn_ ? 1.0f : 0.0f;
    if (knobT_ != target) {
        const float stepT = knobSeconds > 0 ? runtime().unscaledDeltaTime() / knobSeconds : 1.0f;
        // With knobSeconds at 0.2 and frames of 0.05 seconds, the knob arrives in about four
        // steps. The min and max stop it exactly on the target, which the comparison above relies
        // on.
        knobT_ =
            knobT_ < target ? std::min(target, knobT_ + stepT) : std::max(target, knobT_ - stepT);
        UpdateGraphics();
    }
}

void UIToggle::UpdateGraphics() {
    if (GameObject* g = onGraphic.get()) g->SetActive(isOn_);
    if (GameObject* g = offGraphic.get()) g->SetActive(!isOn_);
    if (RectTransform* k = knob.get()) {
        // Smooths both ends of the slide: 0.25 becomes 0.15625, while 0, 0.5 and 1 stay put.
        const float eased = knobT_ * knobT_ * (3 - 2 * knobT_);
        const float x = knobOffX + (knobOnX - knobOffX) * eased;
        k->anchorMin = {x, k->anchorMin.y};
        k->anchorMax = {x, k->anchorMax.y};
    }
}

}  // namespace engine
