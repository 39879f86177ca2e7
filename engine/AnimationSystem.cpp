/*
 * Steps borrowed clip players and shared tweens by one frame per Advance call. A player must leave
 * through RemovePlayer before it dies, while a tween leaves when its alive flag is false and
 * Advance sweeps the list. Clip events and tween callbacks may change both lists in mid-step,
 * which shapes the loops and the advancing_ flag.
 */
#include "engine/AnimationSystem.h"

#include <algorithm>

#include "engine/Animation.h"
#include "engine/Runtime.h"

namespace engine {

void AnimationSystem::AddPlayer(Animation* player) {
    if (std::find(players_.begin(), players_.end(), player) == players_.end())
        players_.push_back(player);
}

void AnimationSystem::RemovePlayer(Animation* player) {
    // During a step the slot is only blanked: erasing it would shift the later players under
    // Advance's index and skip one. A slot blanked by a tween callback outlives the sweep in
    // Advance, so readers of players_ test for null.
    for (auto& p : players_)
        if (p == player) p = nullptr;
    if (!advancing_) std::erase(players_, nullptr);
}

void AnimationSystem::AddTween(std::shared_ptr<detail::TweenState> tween) {
    tweens_.push_back(std::move(tween));
}

int AnimationSystem::tweenCount() const {
    int n = 0;
    for (const auto& t : tweens_)
        if (t->alive) ++n;
    return n;
}

int AnimationSystem::playerCount() const {
    int n = 0;
    for (const Animation* p : players_)
        if (p) ++n;
    return n;
}

bool AnimationSystem::Moving() const {
    for (const Animation* p : players_)
        if (p && p->isPlaying() && p->isActiveAndEnabled()) return true;
    for (const auto& t : tweens_)
        if (t->alive) return true;
    return false;
}

void AnimationSystem::Advance(Runtime& runtime) {
    advancing_ = true;
    const float scaled = runtime.deltaTime();
    const float unscaled = runtime.unscaledDeltaTime();
    // Clip events may enable players (appended: they run in this pass) or disable them.
    // Most players (one on every chip) rest: the cheap test comes first.
    for (size_t i = 0; i < players_.size(); ++i)
        if (Animation* p = players_[i])
            if (p->isPlaying() && p->isActiveAndEnabled()) p->Advance(scaled, unscaled);
    std::erase(players_, nullptr);

    const float unscaledCapped = std::min(unscaled, runtime.maximumDeltaTime());
    const uint64_t frame = runtime.frameCount();
    const size_t count = tweens_.size();  // tweens made by callbacks wait for the next frame
    for (size_t i = 0; i < count; ++i) {
        // The copy keeps the state valid if a callback adds a tween and tweens_ reallocates.
        std::shared_ptr<detail::TweenState> s = tweens_[i];
        if (!s->alive || s->inSequence || s->createdFrame == frame) continue;
        StepTween(*s, s->unscaled ? unscaledCapped : scaled);
    }
    std::erase_if(tweens_, [](const auto& s) { return !s->alive; });
    advancing_ = false;
}

}  // namespace engine
