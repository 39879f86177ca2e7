#include "screens/CPanel.h"

#include <algorithm>

#include "engine/Object.h"
#include "engine/Time.h"

void CPanel::SetIsPlaying(bool value) {
    if (value == _isPlaying) return;
    _isPlaying = value;
    uiAnimation += value ? 1 : -1;
}

void CPanel::Awake() {
    for (const auto& c : gameObject().components())
        if (auto* player = dynamic_cast<PanelClipPlayer*>(c.get())) {
            anim = player;
            break;
        }
}

void CPanel::OnEnable() {
    freez = false;
}

void CPanel::OnDisable() {
    // The clip routine ends with the object; its count must end with it, or every
    // later page change would be refused.
    SetIsPlaying(false);
}

void CPanel::SetVisible(bool visible, bool immediate) {
    if (gameObject().activeSelf() == visible) return;
    currentClip.clear();
    if (visible) {
        gameObject().SetActive(true);
        if (show.empty()) {
            // Undo the end pose of an earlier hide clip.
            if (anim && anim->HasClip(hide)) anim->SampleClip(hide, 0);
            return;
        }
        currentClip = show;
    } else {
        if (hide.empty()) {
            gameObject().SetActive(false);
            return;
        }
        currentClip = hide;
    }
    // A panel under an inactive parent cannot run routines: it takes its final pose.
    if (immediate || !gameObject().activeInHierarchy()) {
        PoseAtEnd(currentClip);
        // Hiding at once must leave the panel inactive, or showing it again later would
        // find it "already visible" and leave it in its hidden pose.
        if (!visible) gameObject().SetActive(false);
        return;
    }
    Play(currentClip);
}

void CPanel::Play(const std::string& clip) {
    if (!gameObject().activeInHierarchy()) return;
    clipRoutine_.Stop();
    clipRoutine_ = StartRoutine(PlayClipRoutine(clip));
}

void CPanel::PlayClip(const std::string& clip) {
    if (!isPlaying()) Play(clip);
}

void CPanel::PoseAtEnd(const std::string& clip) {
    if (anim && anim->HasClip(clip)) anim->SampleClip(clip, anim->ClipLength(clip));
}

engine::Routine CPanel::PlayClipRoutine(std::string clip) {
    SetIsPlaying(true);
    const bool known = anim && anim->HasClip(clip);
    const float length = known ? anim->ClipLength(clip) : 0.0f;
    float position = 0;
    if (known) anim->SampleClip(clip, position);
    while (position < length) {
        co_await engine::NextFrame();
        position += std::min(engine::Time::unscaledDeltaTime(), engine::Time::maximumDeltaTime());
        anim->SampleClip(clip, std::min(position, length));
    }
    SetIsPlaying(false);
    if (clip == hide) gameObject().SetActive(false);
}
