/*
 * Answers the "ShowLiveIcon" message by activating the icon and playing its animation if it has
 * one, but only while the life switch in Common is on.
 */
#include "profile/LiveIconLevelPopup.h"

#include "engine/Animation.h"
#include "engine/Object.h"
#include "profile/Common.h"

void LiveIconLevelPopup::Awake() {
    const engine::Handle<LiveIconLevelPopup> self(this);
    ExposeMessage("ShowLiveIcon", [self](const std::any&) {
        if (self) self->ShowLiveIcon();
    });
}

void LiveIconLevelPopup::ShowLiveIcon() {
    if (!Common::isUseHeart) return;
    engine::GameObject* icon = liveIcon.get();
    if (!icon) return;
    icon->SetActive(true);
    if (auto* anim = icon->GetComponent<engine::Animation>()) anim->Play();
}
