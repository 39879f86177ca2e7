/*
 * Plays one clip at a time on its object. Begin is the common start: it binds the clip's tracks to
 * their targets, resets the clock and poses at time 0; Play and CrossFade add to it the clearing
 * of the queue. After that Advance moves the time once per frame, poses, fires the events passed,
 * and at the end of a Once clip starts the next queued one. The generation number ties these
 * together: each start, stop or end raises it, so code that has just run an event can tell that
 * its clip is no longer the one playing.
 */
#include "engine/Animation.h"

#include <algorithm>
#include <any>
#include <cmath>

#include "engine/AnimationSystem.h"
#include "engine/Object.h"

namespace engine {

Animation::~Animation() {
    Unregister();
}

void Animation::Register() {
    if (registered_) return;
    runtime().animation().AddPlayer(this);
    registered_ = true;
}

void Animation::Unregister() {
    if (!registered_) return;
    registered_ = false;
    // The player can outlive the game it was registered with, so the runtime is asked for only
    // while one is current.
    if (Runtime::HasCurrent()) runtime().animation().RemovePlayer(this);
}

void Animation::Awake() {}
void Animation::OnEnable() {
    Register();
}
void Animation::OnDisable() {
    Unregister();
}

void Animation::Start() {
    // A clip started by other code before Start is left playing.
    if (playAutomatically && !clip.empty() && !playing_) Play(clip);
}

void Animation::AddClip(std::shared_ptr<const AnimationClip> c, std::string asName) {
    if (!c) return;
    if (asName.empty()) asName = c->name;
    // A clip of the same name is replaced in the map only; one that is playing goes on, since
    // current_ shares its ownership.
    clips_[asName] = std::move(c);
}

bool Animation::AddClip(const std::string& libraryKey) {
    auto c = AnimationLibrary::Find(libraryKey);
    if (!c) return false;
    AddClip(c);
    return true;
}

void Animation::RemoveClip(const std::string& name) {
    // Stop also empties the queue, so removing the current clip drops what was to follow it.
    if (currentName_ == name) Stop();
    clips_.erase(name);
}

// The player's own clips come before the library's, so a clip held here can stand in for a library
// clip of the same name.
std::shared_ptr<const AnimationClip> Animation::FindShared(const std::string& name) const {
    if (name.empty()) return nullptr;
    const auto it = clips_.find(name);
    if (it != clips_.end()) return it->second;
    return AnimationLibrary::Find(name);
}

const AnimationClip* Animation::Find(const std::string& name) const {
    if (name.empty()) return nullptr;
    const auto it = clips_.find(name);
    if (it != clips_.end()) return it->second.get();
    return AnimationLibrary::Find(name).get();
}

float Animation::ClipLength(const std::string& name) const {
    const AnimationClip* c = Find(name);
    return c ? c->length : 0;
}

std::shared_ptr<const AnimationClip> Animation::GetClip(const std::string& name) const {
    return FindShared(name);
}

std::vector<std::string> Animation::ClipNames() const {
    std::vector<std::string> out;
    for (const auto& [n, c] : clips_) out.push_back(n);
    return out;
}

bool Animation::Begin(const std::string& name, float fadeLength) {
    // The lookup comes before any change, so an unknown name leaves the present clip playing.
    auto c = FindShared(name);
    if (!c) return false;
    ++generation_;
    current_ = std::move(c);
    currentName_ = name;
    detail::BindClip(*current_, gameObject(), bindings_);
    fadeLength_ = fadeLength > 0 ? fadeLength : 0;
    fadeTime_ = 0;
    // The starting pose is read through the new clip's bindings, one value per track, so it must
    // come after BindClip and before Pose overwrites the object.
    if (fadeLength_ > 0) detail::ReadClipPose(*current_, bindings_, fadeFrom_);
    time_ = 0;
    playing_ = true;
    // Makes the first step include its starting time, so that events at time 0 fire.
    firstAdvance_ = true;
    startFrame_ = runtime().frameCount();
    Pose();
    return true;
}

bool Animation::Play(const std::string& name) {
    if (!Begin(name, 0)) return false;
    queue_.clear();
    return true;
}

bool Animation::CrossFade(const std::string& name, float fadeLength) {
    if (!Begin(name, fadeLength)) return false;
    queue_.clear();
    return true;
}

bool Animation::PlayQueued(const std::string& name) {
    if (!Find(name)) return false;
    // Only a clip in Once mode ends by itself; behind a looping or clamped clip the queue waits,
    // and Play, CrossFade or Stop empties it.
    if (!playing_) return Play(name);
    queue_.push_back(name);
    return true;
}

void Animation::Stop() {
    ++generation_;
    playing_ = false;
    current_.reset();
    currentName_.clear();
    bindings_.clear();
    queue_.clear();
}

void Animation::Stop(const std::string& name) {
    if (playing_ && currentName_ == name) Stop();
}

bool Animation::IsPlaying(const std::string& name) const {
    return playing_ && currentName_ == name;
}

const std::string& Animation::playingClip() const {
    static const std::string kNone;
    return playing_ ? currentName_ : kNone;
}

void Animation::SetTime(float seconds) {
    if (!playing_) return;
    time_ = seconds;
    // Events up to the new time, and those exactly on it, are skipped: the next step fires only
    // what comes after it.
    firstAdvance_ = false;
    Pose();
}

bool Animation::Sample(const std::string& name, float t) {
    const AnimationClip* c = Find(name);
    if (!c) return false;
    // The playing clip already has its bindings, which saves finding the targets again. Any other
    // clip gets temporary ones, so the playing clip's stay untouched.
    if (playing_ && current_.get() == c) {
        detail::ApplyClip(*c, bindings_, c->WrapTime(t));
        return true;
    }
    std::vector<AnimationBinding> bindings;
    detail::BindClip(*c, gameObject(), bindings);
    detail::ApplyClip(*c, bindings, c->WrapTime(t));
    return true;
}

void Animation::Pose() {
    if (!current_ || (posesOnlyDrawn && runtime().unseen())) return;
    // The share of the new clip: 0.1 s into a fade of 0.4 s it is 0.25, and the rest comes from
    // fadeFrom_.
    const float weight = fadeLength_ > 0 ? std::min(1.0f, fadeTime_ / fadeLength_) : 1.0f;
    detail::ApplyClip(*current_, bindings_, current_->WrapTime(time_),
                      fadeLength_ > 0 ? &fadeFrom_ : nullptr, weight);
}

// Fires the events the playhead passes going from `from` to `to` (seconds since the
// start). A looping clip passes its events once per lap; a ping-pong clip passes
// them forth and back. At most a few laps are looked at in one frame.
void Animation::FireEvents(float from, float to, bool inclusiveStart) {
    const std::shared_ptr<const AnimationClip> c = current_;  // an event may replace it
    if (!c || c->events.empty() || to < from) return;
    const uint64_t generation = generation_;
    const float len = c->length;
    const auto passes = [&](float at) {
        // The start is left out and the end counted in, so an event at 0.5 fires in the step from
        // 0.4 to 0.5 and not again in the step from 0.5 to 0.6.
        return (inclusiveStart ? at >= from : at > from) && at <= to;
    };
    const auto fire = [&](const AnimationEvent& e) {
        gameObject().SendMessage(e.function, std::any(e.argument));
        return generation_ == generation;  // false: the event played or stopped a clip
    };
    if (c->wrapMode == WrapMode::Once || c->wrapMode == WrapMode::ClampForever || len <= 0) {
        for (const AnimationEvent& e : c->events)
            if (passes(e.time) && !fire(e)) return;
        return;
    }
    constexpr int kMaxLaps = 4;
    const int first = static_cast<int>(std::floor(from / len));
    // Bounds the work when a step spans very many laps of a short clip; events in laps beyond the
    // bound are not fired.
    const int last = std::min(static_cast<int>(std::floor(to / len)), first + kMaxLaps);
    for (int lap = first; lap <= last; ++lap) {
        const float base = lap * len;
        const bool backwards = c->wrapMode == WrapMode::PingPong && (lap % 2) != 0;
        const int n = static_cast<int>(c->events.size());
        for (int k = 0; k < n; ++k) {
            const AnimationEvent& e = c->events[backwards ? n - 1 - k : k];
            // At a turn of a ping-pong clip the events at the turn fire once.
            if (c->wrapMode == WrapMode::PingPong && lap > 0 &&
                (backwards ? e.time >= len : e.time <= 0))
                continue;
            // On a backward lap the event is met from the far end. With length 2 and an event at
            // 0.5, lap 0 passes it at 0.5, lap 1 at 2 + 1.5 = 3.5 and lap 2 at 4.5.
            const float at = base + (backwards ? len - e.time : e.time);
            if (passes(at) && !fire(e)) return;
        }
    }
}

void Animation::Advance(float scaledDelta, float unscaledDelta) {
    if (!playing_ || !current_) return;
    if (startFrame_ == runtime().frameCount()) return;  // started this frame: moves from the next
    const float dt =
        (useUnscaledTime ? std::min(unscaledDelta, runtime().maximumDeltaTime()) : scaledDelta) *
        speed;
    const uint64_t generation = generation_;
    const float from = time_;
    time_ += dt;
    // The fade counts by the size of the step, so it also completes when speed is negative.
    if (fadeLength_ > 0) fadeTime_ += std::fabs(dt);
    const bool inclusive = firstAdvance_;
    firstAdvance_ = false;

    const WrapMode mode = current_->wrapMode;
    const float len = current_->length;
    const bool ends = mode == WrapMode::Once;
    const bool clamps = ends || mode == WrapMode::ClampForever;
    // Float sums of frame times fall a hair short of round lengths; that hair is not a frame.
    if (clamps && time_ >= len - 1e-5f && from < len) time_ = std::max(time_, len);
    const float eventsTo = clamps ? std::min(time_, len) : time_;
    // Pose before the events, so an event sees the pose of its time.
    Pose();
    // Played backwards by a negative speed, a clip poses but fires no events.
    if (dt >= 0) FireEvents(from, eventsTo, inclusive);
    // An event may have started or stopped a clip; everything below would then act on the wrong
    // one.
    if (generation_ != generation || !playing_) return;
    if (fadeLength_ > 0 && fadeTime_ >= fadeLength_) fadeLength_ = 0;
    if (ends && time_ >= len) {
        time_ = len;
        Pose();
        playing_ = false;
        ++generation_;
        while (!queue_.empty()) {
            const std::string next = queue_.front();
            queue_.pop_front();
            // Begin rather than Play, which would clear the rest of the queue. A name no longer
            // known is skipped and the next one tried.
            if (Begin(next, 0)) break;
        }
    }
}

}  // namespace engine
