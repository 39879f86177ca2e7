#pragma once
// The animation step of a Runtime (FrameOrder.h): advances the enabled clip players
// in the order they were enabled, then the tweens in the order they were made.
#include <memory>
#include <vector>

#include "engine/Tween.h"

namespace engine {

class Animation;
class Runtime;

class AnimationSystem {
  public:
    void Advance(Runtime& runtime);

    void AddPlayer(Animation* player);
    void RemovePlayer(Animation* player);
    void AddTween(std::shared_ptr<detail::TweenState> tween);
    int tweenCount() const;
    int playerCount() const;
    // A clip plays or a tween lives: the next frame moves something.
    bool Moving() const;
    const std::vector<std::shared_ptr<detail::TweenState>>& tweens() const { return tweens_; }

    // Advances one tween by a frame (also used by sequences for their members).
    static void StepTween(detail::TweenState& s, float delta);

  private:
    std::vector<Animation*> players_;  // null where one left during a step
    std::vector<std::shared_ptr<detail::TweenState>> tweens_;
    bool advancing_ = false;
};

}  // namespace engine
