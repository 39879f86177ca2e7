/*
 * Builds tweens as shared states full of closures, and moves those states forward. A maker fills a
 * state with begin, which reads the start value, and apply, which writes the value at an eased
 * progress; Make then hands it to the animation system. StepTween advances such a state by a
 * delta, and a Sequence is itself one whose apply poses its members through Seek. However a tween
 * stops, it goes through End, which clears alive, and from then on stepping, seeking and killing
 * leave it alone. Handles share the state, so settings chained after a maker still reach the
 * registered tween.
 */
#include "engine/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/AnimationSystem.h"
#include "engine/Graphic.h"
#include "engine/Object.h"

namespace engine {

// Progress is clamped to 0 and 1, but the result is not: InBack gives about -0.09 at t = 0.5, and
// OutBack, InOutBack and OutElastic pass 1 on their way. Whatever takes an eased value has to cope
// with values beyond both ends.
float Evaluate(Ease ease, float t) {
    if (t <= 0) return 0;
    // The formulas need not land on 1 by themselves: OutElastic would give about 1.0005 at t = 1.
    // Returning the end outright gives a finished tween a full 1.
    if (t >= 1) return 1;
    constexpr float kBack = 1.70158f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4 * t * t * t;
            const float u = 1 - t;
            return 1 - 4 * u * u * u;
        }
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return 0.5f * (1 - std::cos(t * kPi));
        case Ease::InBack:
            return t * t * ((kBack + 1) * t - kBack);
        case Ease::OutBack: {
            const float u = t - 1;
            return 1 + u * u * ((kBack + 1) * u + kBack);
        }
        case Ease::InOutBack: {
            // Each half is drawn at half height, hence the larger pull. The halves meet at t = 0.5
            // whatever k is: u = 1 gives 0.5 * (k + 1 - k) = 0.5, and u = -1 gives 0.5 * (-1 + 2)
            // = 0.5.
            const float k = kBack * 1.525f;
            if (t < 0.5f) {
                const float u = 2 * t;
                return 0.5f * u * u * ((k + 1) * u - k);
            }
            const float u = 2 * t - 2;
            return 0.5f * (u * u * ((k + 1) * u + k) + 2);
        }
        case Ease::OutElastic: {
            constexpr float kPeriod = 0.3f;
            return std::pow(2.0f, -10 * t) * std::sin((t - kPeriod / 4) * (2 * kPi) / kPeriod) + 1;
        }
        // Four parabolas, shifted so that neighbours meet at 1: at t = 1 / d the first gives n /
        // (d * d) = 1 and the second 0.25 + 0.75 = 1. The added constants are the low points of
        // the bounces, so n, d and the shifts can only change together.
        case Ease::OutBounce: {
            constexpr float n = 7.5625f, d = 2.75f;
            if (t < 1 / d) return n * t * t;
            if (t < 2 / d) {
                t -= 1.5f / d;
                return n * t * t + 0.75f;
            }
            if (t < 2.5f / d) {
                t -= 2.25f / d;
                return n * t * t + 0.9375f;
            }
            t -= 2.625f / d;
            return n * t * t + 0.984375f;
        }
    }
    // Reached only by a value outside the enumeration, which then eases linearly.
    return t;
}

namespace detail {
// A tween without links counts as alive. A null link counts as dead, and the makers use that to
// get rid of a tween whose target was null.
bool TweenState::LinksAlive() const {
    for (const auto& l : links)
        if (!l || !l->alive) return false;
    return true;
}
}  // namespace detail

namespace {

// Float sums of 1/60 fall a hair short of round durations; that hair is not a frame.
constexpr float kEndSlack = 1e-5f;

// Ends a tween once. alive is cleared before the callbacks run, so a Kill from inside one of them
// returns at once instead of ending the tween again. onComplete runs first and only on completion;
// onEnd runs either way. Both are moved into locals, so what they captured is released when this
// returns.
void End(detail::TweenState& s, bool completed) {
    if (!s.alive) return;
    s.alive = false;
    auto onEnd = std::move(s.onEnd);
    if (completed && s.onComplete) {
        auto cb = std::move(s.onComplete);
        cb();
    }
    if (onEnd) onEnd();
}

// The eased value at the end of the last lap.
float FinalProgress(const detail::TweenState& s) {
    // A yoyo with an even number of laps finishes on its way back: 2 laps end at the start value,
    // 3 at the target. This has to agree with the backwards lap in StepTween, because Kill uses it
    // to jump to the end.
    if (s.loopType == LoopType::Yoyo && s.loops > 0 && s.loops % 2 == 0) return 0;
    return 1;
}

// Poses a tween at `local` seconds since it was started (delay included), as a
// sequence does with its members.
void Seek(detail::TweenState& s, float local) {
    if (!s.alive) return;
    if (!s.LinksAlive()) {
        End(s, false);
        return;
    }
    // Nothing is read or written during the delay, so begin picks up whatever value the target has
    // when the delay is over.
    if (local < s.delay) return;
    if (!s.started) {
        s.started = true;
        if (s.begin && !s.begin()) {
            End(s, false);
            return;
        }
    }
    // The time is set, not added to, because the sequence passes an absolute time. Neither loops
    // nor paused is looked at here: a member plays one lap and stands still only when its sequence
    // does.
    s.elapsed = local;
    const float t = local - s.delay;
    const float p = s.duration > 0 ? std::min(1.0f, t / s.duration) : 1.0f;
    // The slack matters here too: local is a difference of float sums and can fall just short of
    // the duration on the sequence's last step, which would leave the member without its
    // completion.
    const bool done = s.duration <= 0 || t >= s.duration - kEndSlack;
    if (s.apply) s.apply(Evaluate(s.ease, done ? 1.0f : p));
    if (s.onUpdate) s.onUpdate();
    if (done) End(s, true);
}

// A null thing gives a null token, which LinksAlive treats as dead, so linking a tween to null
// ends it at its next step.
std::shared_ptr<LifeToken> TokenOf(const Lifetime* thing) {
    return thing ? thing->LifeTokenOf() : nullptr;
}

}  // namespace

void AnimationSystem::StepTween(detail::TweenState& s, float delta) {
    if (!s.alive) return;
    // Checked before paused, so that a paused tween also goes away with its target instead of
    // staying in the list.
    if (!s.LinksAlive()) {
        End(s, false);
        return;
    }
    if (s.paused) return;
    s.elapsed += delta;
    if (s.elapsed < s.delay) return;
    if (!s.started) {
        s.started = true;
        if (s.begin && !s.begin()) {
            End(s, false);
            return;
        }
    }
    float t = s.elapsed - s.delay;
    if (s.duration > 0) {
        // Finished laps of a looping tween; a huge frame cannot spin here for long.
        int guard = 0;
        // Takes off whole laps but never the last one, which must stay to be finished below. With
        // duration 1, 3 loops and t = 2.5, two laps go and t = 0.5 remains. Laps beyond the guard
        // stay in elapsed and are taken off in later steps.
        while (t >= s.duration - kEndSlack && (s.loops < 0 || s.loopsDone + 1 < s.loops) &&
               guard++ < 1000) {
            ++s.loopsDone;
            t -= s.duration;
            // Only the lap is subtracted, so elapsed still contains the delay and the delay is
            // waited for once, not before each lap.
            s.elapsed -= s.duration;
            if (t < 0) t = 0;
        }
    }
    const bool last = s.loops >= 0 && s.loopsDone + 1 >= s.loops;
    // A tween without duration is done at its first step after the delay, even when it is set to
    // loop forever.
    const bool done = s.duration <= 0 || (last && t >= s.duration - kEndSlack);
    float p = s.duration > 0 ? std::min(1.0f, t / s.duration) : 1.0f;
    if (done) p = 1;
    // Odd laps of a yoyo run the same curve in reverse: a quarter of the way back is eased as
    // 0.75, not as 1 minus the eased 0.25.
    const bool backwards = s.loopType == LoopType::Yoyo && (s.loopsDone % 2) == 1;
    const float eased = Evaluate(s.ease, backwards ? 1 - p : p);
    if (s.apply) s.apply(eased);
    if (s.onUpdate) s.onUpdate();
    if (done) End(s, true);
}

// --- making tweens

Tween Tween::Make(std::shared_ptr<detail::TweenState> s) {
    Runtime& rt = Runtime::Current();
    s->createdFrame = rt.frameCount();
    rt.animation().AddTween(s);
    return Tween(std::move(s));
}

namespace {

// A negative duration becomes 0. Without a link the tween depends on no object, which differs from
// a null link: that one would end it.
std::shared_ptr<detail::TweenState> NewState(float duration, const Lifetime* link) {
    auto s = std::make_shared<detail::TweenState>();
    s->duration = std::max(0.0f, duration);
    if (link) s->links.push_back(TokenOf(link));
    return s;
}

// A tween of one Vec3 of an object: read at the start, lerped towards `to`.
template <class Get, class Set>
std::shared_ptr<detail::TweenState> VectorTween(GameObject* target, Vec3 to, float duration,
                                                Get get, Set set) {
    auto s = NewState(duration, target);
    if (!target) {
        s->links.push_back(nullptr);  // dies at its first step
        return s;
    }
    // begin and apply are separate closures, so the start value lives in a shared cell that the
    // first fills and the second reads.
    auto from = std::make_shared<Vec3>();
    Handle<GameObject> h(target);
    s->begin = [h, from, get] {
        if (!h) return false;
        *from = get(*h);
        return true;
    };
    s->apply = [h, from, to, set](float e) {
        if (GameObject* o = h.get()) set(*o, *from + (to - *from) * e);
    };
    return s;
}

}  // namespace

Tween Tween::MoveTo(GameObject* target, Vec3 worldPosition, float duration) {
    return Make(VectorTween(
        target, worldPosition, duration, [](GameObject& o) { return o.position(); },
        [](GameObject& o, Vec3 v) { o.SetPosition(v); }));
}

Tween Tween::MoveLocalTo(GameObject* target, Vec3 localPosition, float duration) {
    return Make(VectorTween(
        target, localPosition, duration, [](GameObject& o) { return o.localPosition; },
        [](GameObject& o, Vec3 v) { o.localPosition = v; }));
}

Tween Tween::ScaleTo(GameObject* target, Vec3 localScale, float duration) {
    return Make(VectorTween(
        target, localScale, duration, [](GameObject& o) { return o.localScale; },
        [](GameObject& o, Vec3 v) { o.localScale = v; }));
}

// Writes x and y only, so a change made to z by other code while the tween runs is kept.
Tween Tween::ScaleTo(GameObject* target, float uniformScale, float duration) {
    auto s = NewState(duration, target);
    if (!target) {
        s->links.push_back(nullptr);
        return Make(s);
    }
    auto from = std::make_shared<Vec3>();
    Handle<GameObject> h(target);
    s->begin = [h, from] {
        if (!h) return false;
        *from = h->localScale;
        return true;
    };
    s->apply = [h, from, uniformScale](float e) {
        if (GameObject* o = h.get()) {
            o->localScale.x = from->x + (uniformScale - from->x) * e;
            o->localScale.y = from->y + (uniformScale - from->y) * e;
        }
    };
    return Make(s);
}

// Interpolates the plain number of degrees: from 350 to 10 it passes 180 halfway and turns back by
// 340, not forward by 20.
Tween Tween::RotateTo(GameObject* target, float localDegrees, float duration) {
    auto s = NewState(duration, target);
    if (!target) {
        s->links.push_back(nullptr);
        return Make(s);
    }
    auto from = std::make_shared<float>(0.0f);
    Handle<GameObject> h(target);
    s->begin = [h, from] {
        if (!h) return false;
        *from = h->localRotation;
        return true;
    };
    s->apply = [h, from, localDegrees](float e) {
        if (GameObject* o = h.get()) o->localRotation = *from + (localDegrees - *from) * e;
    };
    return Make(s);
}

Tween Tween::ColorTo(Graphic* target, Color color, float duration) {
    auto s = NewState(duration, target);
    if (!target) {
        s->links.push_back(nullptr);
        return Make(s);
    }
    // KillTweensOf looks for the token of the game object, so the graphic's own link would not be
    // enough for it to find this tween.
    s->links.push_back(TokenOf(&target->gameObject()));
    auto from = std::make_shared<Color>();
    Handle<Graphic> h(target);
    s->begin = [h, from] {
        if (!h) return false;
        *from = h->color;
        return true;
    };
    s->apply = [h, from, color](float e) {
        if (Graphic* g = h.get()) g->color = Color::Lerp(*from, color, e);
    };
    return Make(s);
}

// Only the alpha is written, so a ColorTo on the same graphic can still change red, green and
// blue, though both would write the alpha.
Tween Tween::FadeTo(Graphic* target, float alpha, float duration) {
    auto s = NewState(duration, target);
    if (!target) {
        s->links.push_back(nullptr);
        return Make(s);
    }
    s->links.push_back(TokenOf(&target->gameObject()));
    auto from = std::make_shared<float>(1.0f);
    Handle<Graphic> h(target);
    s->begin = [h, from] {
        if (!h) return false;
        *from = h->color.a;
        return true;
    };
    s->apply = [h, from, alpha](float e) {
        if (Graphic* g = h.get()) g->color.a = *from + (alpha - *from) * e;
    };
    return Make(s);
}

Tween Tween::FadeTo(GameObject* target, float alpha, float duration) {
    auto s = NewState(duration, target);
    if (!target) {
        s->links.push_back(nullptr);
        return Make(s);
    }
    struct Faded {
        Handle<Graphic> graphic;
        float from;
    };
    auto faded = std::make_shared<std::vector<Faded>>();
    Handle<GameObject> h(target);
    // The graphics are collected when the fade starts, each with its own alpha. One added later is
    // not faded, and one removed meanwhile is skipped while the rest go on.
    s->begin = [h, faded] {
        if (!h) return false;
        for (Graphic* g : h->GetComponentsInChildren<Graphic>(true))
            faded->push_back({Handle<Graphic>(g), g->color.a});
        return true;
    };
    s->apply = [faded, alpha](float e) {
        for (const Faded& f : *faded)
            if (Graphic* g = f.graphic.get()) g->color.a = f.from + (alpha - f.from) * e;
    };
    return Make(s);
}

// Has no link, so it keeps calling the setter until it ends or is killed; a setter that writes
// into an object needs SetLink. The ease is linear unless set otherwise.
Tween Tween::Value(float from, float to, float duration, std::function<void(float)> setter) {
    auto s = NewState(duration, nullptr);
    s->ease = Ease::Linear;
    s->apply = [from, to, setter = std::move(setter)](float e) {
        if (setter) setter(from + (to - from) * e);
    };
    return Make(s);
}

// A tween of no duration, done at its first step once the delay is over. The callback sits in
// onComplete, so a later OnComplete replaces it, a plain Kill drops it and Complete calls it
// early.
Tween Tween::DelayedCall(float delay, std::function<void()> callback) {
    auto s = NewState(0, nullptr);
    s->delay = std::max(0.0f, delay);
    s->ease = Ease::Linear;
    s->onComplete = std::move(callback);
    return Make(s);
}

int Tween::KillTweensOf(GameObject* target, bool complete) {
    if (!target || !Runtime::HasCurrent()) return 0;
    const std::shared_ptr<LifeToken>& token = target->LifeTokenOf();
    // Collected before anything is killed, because the callbacks run by Kill may make new tweens
    // and so change the list being walked.
    std::vector<std::shared_ptr<detail::TweenState>> hit;
    for (const auto& s : Runtime::Current().animation().tweens())
        if (s->alive && std::find(s->links.begin(), s->links.end(), token) != s->links.end())
            hit.push_back(s);
    for (auto& s : hit) Tween(s).Kill(complete);
    return static_cast<int>(hit.size());
}

int Tween::ActiveCount() {
    return Runtime::HasCurrent() ? Runtime::Current().animation().tweenCount() : 0;
}

// --- settings

Tween& Tween::SetEase(Ease ease) {
    if (state_) state_->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // elapsed includes the delay, so changing the delay of a started tween would make its value
    // jump; it is ignored then.
    if (state_ && !state_->started) state_->delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (state_) {
        // 0 would count as finished in the first lap anyway; it is stored as 1. Any negative
        // number loops forever.
        state_->loops = loops == 0 ? 1 : loops;
        state_->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    if (state_) state_->unscaled = unscaled;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (state_ && state_->alive) state_->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (state_ && state_->alive) state_->onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::SetLink(GameObject* object) {
    // The cast picks the other overload; without it this would call itself.
    return SetLink(static_cast<const Lifetime*>(object));
}

Tween& Tween::SetLink(const Lifetime* thing) {
    if (state_) state_->links.push_back(TokenOf(thing));
    return *this;
}

Tween& Tween::Pause() {
    if (state_) state_->paused = true;
    return *this;
}

Tween& Tween::Resume() {
    if (state_) state_->paused = false;
    return *this;
}

void Tween::Kill(bool complete) {
    if (!IsActive()) return;
    detail::TweenState& s = *state_;
    if (complete && s.LinksAlive()) {
        // apply works from the values begin reads, so a tween that never started must read them
        // before it can jump to its end. For a sequence the jump poses all members at their end
        // and runs the callbacks still due.
        if (!s.started) {
            s.started = true;
            if (s.begin && !s.begin()) {
                End(s, false);
                return;
            }
        }
        if (s.apply) s.apply(Evaluate(s.ease, FinalProgress(s)));
        End(s, true);
        return;
    }
    End(s, false);
}

float Tween::Elapsed() const {
    if (!state_) return 0;
    // 0 during the delay. For a looping tween this counts from the start of the present lap, since
    // StepTween takes finished laps off.
    return std::max(0.0f, state_->elapsed - state_->delay);
}

Until Tween::WaitForCompletion() const {
    // The condition holds the state itself, so the wait stays valid after this handle is gone.
    std::shared_ptr<detail::TweenState> s = state_;
    return Until([s] { return !s || !s->alive; });
}

void Tween::await_suspend(Routine::HandleType h) const {
    Until wait = WaitForCompletion();
    wait.await_suspend(h);
}

// --- sequences

struct Sequence::Step {
    float start = 0;
    Tween tween;  // empty for a callback
    std::function<void()> callback;
    bool called = false;
};

namespace {
float TotalLength(const Tween& t) {
    // Taken once, when the tween is added: delay 0.2 and duration 0.5 give 0.7. Loops do not
    // count, and a delay set on the member afterwards does not move the steps behind it.
    const auto& s = t.State();
    if (!s) return 0;
    return s->delay + s->duration;  // a sequence plays its members once
}
}  // namespace

Sequence::Sequence() : steps_(std::make_shared<std::vector<Step>>()) {
    auto s = NewState(0, nullptr);
    s->ease = Ease::Linear;
    auto steps = steps_;
    auto state = s.get();  // the closure lives inside the state: no cycle, no dangling
    s->apply = [steps, state](float e) {
        const float now = e * state->duration;
        // Steps run in the order they were added. When one frame crosses a border, the earlier
        // tween is posed at its end before the next one reads its start value. Starts need not
        // ascend, because Join can add an earlier one after a callback, so the loop goes on past
        // steps not yet due.
        for (Step& step : *steps) {
            if (step.callback) {
                if (!step.called && now >= step.start) {
                    step.called = true;
                    step.callback();
                }
                continue;
            }
            if (auto& ts = step.tween.State(); ts && now >= step.start) Seek(*ts, now - step.start);
        }
    };
    // Members have no other driver, so those still running must end with the sequence. Finished
    // members and the empty tweens of callbacks ignore the Kill.
    s->onEnd = [steps] {
        for (Step& step : *steps) step.tween.Kill();
    };
    tween_ = Tween::Make(s);
}

Sequence& Sequence::Append(const Tween& t) {
    auto& s = *tween_.State();
    if (!t.State() || !tween_.IsActive()) return *this;
    t.State()->inSequence = true;
    // The present length is the new step's start, so it must be read before the length grows:
    // appending 0.3 to a sequence of 0.5 starts at 0.5 and makes 0.8.
    steps_->push_back({s.duration, t, {}, false});
    s.duration += TotalLength(t);
    return *this;
}

Sequence& Sequence::Join(const Tween& t) {
    auto& s = *tween_.State();
    if (!t.State() || !tween_.IsActive()) return *this;
    t.State()->inSequence = true;
    float start = 0;
    // Callbacks and intervals are passed over to find the last tween; without one the start is 0.
    // Joining 0.8 to a tween that runs from 1.0 to 1.5 starts at 1.0 and lengthens the sequence to
    // 1.8.
    for (auto it = steps_->rbegin(); it != steps_->rend(); ++it)
        if (!it->callback) {
            start = it->start;
            break;
        }
    steps_->push_back({start, t, {}, false});
    s.duration = std::max(s.duration, start + TotalLength(t));
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (tween_.IsActive()) tween_.State()->duration += std::max(0.0f, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (tween_.IsActive())
        steps_->push_back({tween_.State()->duration, {}, std::move(callback), false});
    return *this;
}

}  // namespace engine
