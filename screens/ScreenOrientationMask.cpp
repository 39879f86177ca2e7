/*
 * Sets the same visibility on the direct children at each enable and each resize event, subscribed
 * from Awake until OnDestroy.
 */
#include "screens/ScreenOrientationMask.h"

#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "screens/UIAssistant.h"

void ScreenOrientationMask::Awake() {
    const engine::Handle<ScreenOrientationMask> self(this);
    subscription_ = UIAssistant::onScreenResize->Add([self] {
        if (self) self->UpdateContent();
    });
}

void ScreenOrientationMask::OnEnable() {
    UpdateContent();
}

void ScreenOrientationMask::OnDestroy() {
    UIAssistant::onScreenResize->Remove(subscription_);
}

void ScreenOrientationMask::UpdateContent() {
    const bool show = Shows(screenOrientation, runtime().backend().ScreenSize());
    engine::GameObject& self = gameObject();
    // The children are switched rather than this object, so hiding them does not disable the mask
    // itself.
    for (int i = 0; i < self.childCount(); ++i) self.GetChild(i)->SetActive(show);
}
