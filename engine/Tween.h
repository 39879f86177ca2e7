#pragma once
// Tweens: a property of an object moved from its present value to a target over a
// time, with an easing: a star flying to the counter, a bomb growing, a page fading.
//
//   Tween::MoveTo(star, counter->position(), 0.5f).SetEase(Ease::OutQuad)
//       .OnComplete([h = star->handle()] { if (h) h->Destroy(); });
//   co_await Tween::ScaleTo(bomb, 1.3f, 0.2f).SetEase(Ease::OutBack);   // in a routine
//
// A tween starts in the animation step after the frame that made it (after its
// delay): it reads its start value then, so a later change in the same frame is
// the start. It is killed, silently, once its target object or graphic has been
// removed. OnComplete runs once, after the end value has been written; a killed
// tween never calls it (unless killed with complete = true). Tweens advance in the
// animation step (FrameOrder.h) on scaled game time, or real time with SetUnscaled.
#include <functional>
#include <memory>
#include <vector>

#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Routine.h"

namespace engine {

class GameObject;
class Graphic;

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
    OutElastic,
    OutBounce,
};

// The eased progress for t in [0, 1]; every ease maps 0 to 0 and 1 to 1.
float Evaluate(Ease ease, float t);

enum class LoopType { Restart, Yoyo };

namespace detail {
struct TweenState {
    // The tween is killed once any of these objects has been removed.
    std::vector<std::shared_ptr<LifeToken>> links;
    std::function<bool()> begin;       // reads the start values; false: nothing to animate
    std::function<void(float)> apply;  // writes the value at eased progress
    std::function<void()> onComplete;
    std::function<void()> onUpdate;
    std::function<void()> onEnd;  // whenever it stops: completed or killed
    float duration = 0;
    float delay = 0;
    float elapsed = 0;  // seconds, delay included
    Ease ease = Ease::OutQuad;
    int loops = 1;  // -1: forever
    int loopsDone = 0;
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    bool started = false;
    bool paused = false;
    bool alive = true;
    bool inSequence = false;  // driven by its sequence, not by the animation step
    uint64_t createdFrame = 0;
    bool LinksAlive() const;
};
}  // namespace detail

// A handle to a tween (cheap to copy). Setters return the handle for chaining; they
// apply to a tween that has not ended.
class Tween {
  public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenState> s) : state_(std::move(s)) {}

    // --- making tweens (on the current Runtime)
    static Tween MoveTo(GameObject* target, Vec3 worldPosition, float duration);
    static Tween MoveLocalTo(GameObject* target, Vec3 localPosition, float duration);
    static Tween ScaleTo(GameObject* target, Vec3 localScale, float duration);
    static Tween ScaleTo(GameObject* target, float uniformScale, float duration);   // z stays
    static Tween RotateTo(GameObject* target, float localDegrees, float duration);  // no wrapping
    static Tween ColorTo(Graphic* target, Color color, float duration);
    static Tween FadeTo(Graphic* target, float alpha, float duration);
    // Fades every graphic of the object and its descendants (inactive ones too).
    static Tween FadeTo(GameObject* target, float alpha, float duration);
    // Calls `setter` with a value going from `from` to `to`.
    static Tween Value(float from, float to, float duration, std::function<void(float)> setter);
    // Calls `callback` after `delay` seconds.
    static Tween DelayedCall(float delay, std::function<void()> callback);

    // Kills every tween linked to the object (its own and its graphics' tweens).
    // Returns how many; with `complete` they jump to their end first.
    static int KillTweensOf(GameObject* target, bool complete = false);
    static int ActiveCount();  // running tweens of the current Runtime

    // --- settings
    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);  // -1: forever
    Tween& SetUnscaled(bool unscaled = true);
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);
    // Also kill the tween once `object` has been removed (a Value tween that writes
    // into a component).
    Tween& SetLink(GameObject* object);
    Tween& SetLink(const Lifetime* thing);
    Tween& Pause();
    Tween& Resume();

    // --- control
    // Ends the tween where it is; with `complete` it first writes its end value and
    // calls OnComplete.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    bool IsActive() const { return state_ && state_->alive; }
    explicit operator bool() const { return IsActive(); }
    float Elapsed() const;  // seconds since its delay ended
    float Duration() const { return state_ ? state_->duration : 0; }

    // --- awaiting (in a routine): `co_await tween;` or `co_await tween.WaitForCompletion();`
    // goes on the frame after the tween ended or was killed.
    Until WaitForCompletion() const;
    bool await_ready() const noexcept { return !IsActive(); }
    void await_suspend(Routine::HandleType h) const;
    void await_resume() const noexcept {}

    const std::shared_ptr<detail::TweenState>& State() const { return state_; }

  private:
    friend class Sequence;
    static Tween Make(std::shared_ptr<detail::TweenState> s);
    std::shared_ptr<detail::TweenState> state_;
};

// Tweens one after another (Append) or together with the last appended (Join), with
// pauses and calls between them; itself a tween that can be awaited and killed.
// Tweens given to a sequence are driven by it: do not also await them alone.
class Sequence {
  public:
    Sequence();
    Sequence& Append(const Tween& t);
    Sequence& Join(const Tween& t);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Tween& tween() { return tween_; }
    operator Tween() const { return tween_; }

  private:
    struct Step;
    std::shared_ptr<std::vector<Step>> steps_;
    Tween tween_;
};

}  // namespace engine
