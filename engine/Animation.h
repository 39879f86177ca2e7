#pragma once
// The clip player of an object: plays its named clips (a chip's "Destroying", a
// page's "Show"), one at a time, advanced once per frame in the animation step
// (FrameOrder.h). Clips are added from the AnimationLibrary; a name that the player
// does not hold is looked up in the library under that name.
//
//   auto* anim = chip->AddComponent<engine::Animation>();
//   anim->AddClip("SimpleChip.Destroying");   // held as "Destroying"
//   anim->Play("Destroying");
//   co_await engine::While([anim] { return anim->IsPlaying("Destroying"); });
//
// Play poses the object at time 0 at once; the clip advances from the next
// animation step. Clip events fire in the animation step, each once per pass of
// the playhead, and may play another clip or destroy the object.
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/AnimationClip.h"
#include "engine/Component.h"

namespace engine {

class Animation : public Component {
  public:
    ~Animation() override;

    bool useUnscaledTime = false;  // runs under a paused game (time scale 0)
    float speed = 1;
    std::string clip;                // the clip Play() plays
    bool playAutomatically = false;  // plays `clip` when the component starts
    // Its clips move only what is drawn: where nobody sees the game (Runtime::unseen)
    // they play, time and fire their events as ever, but pose nothing.
    bool posesOnlyDrawn = false;

    // --- clips
    void AddClip(std::shared_ptr<const AnimationClip> c, std::string asName = {});
    // Adds the library clip `libraryKey` under the clip's own name; false when unknown.
    bool AddClip(const std::string& libraryKey);
    void RemoveClip(const std::string& name);
    bool HasClip(const std::string& name) const { return Find(name) != nullptr; }
    float ClipLength(const std::string& name) const;  // 0 when unknown
    std::shared_ptr<const AnimationClip> GetClip(const std::string& name) const;
    std::vector<std::string> ClipNames() const;

    // --- playing
    // Starts `name` from 0, replacing what plays (a clip that plays starts again).
    // False, and nothing changes, when the clip is unknown.
    bool Play(const std::string& name);
    bool Play() { return Play(clip); }
    // Starts `name` blending from the present pose over `fadeLength` seconds.
    bool CrossFade(const std::string& name, float fadeLength = 0.3f);
    // Plays `name` once what plays now has ended (at once when nothing plays).
    bool PlayQueued(const std::string& name);
    // Stops every clip (the pose stays as it is) and forgets the queue.
    void Stop();
    void Stop(const std::string& name);
    bool IsPlaying(const std::string& name) const;
    bool isPlaying() const { return playing_; }
    const std::string& playingClip() const;  // "" when nothing plays
    // Seconds since the playing clip started (before wrapping); 0 when nothing plays.
    float time() const { return playing_ ? time_ : 0; }
    void SetTime(float seconds);

    // Poses the object as clip `name` shows it at `time` (wrapped by the clip's mode),
    // without events and without changing what plays. False when the clip is unknown.
    bool Sample(const std::string& name, float time);

    // The animation step (called by the runtime, once per frame).
    void Advance(float scaledDelta, float unscaledDelta);

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

  private:
    const AnimationClip* Find(const std::string& name) const;
    std::shared_ptr<const AnimationClip> FindShared(const std::string& name) const;
    bool Begin(const std::string& name, float fadeLength);
    void FireEvents(float from, float to, bool inclusiveStart);
    void Pose();
    void Register();
    void Unregister();

    std::map<std::string, std::shared_ptr<const AnimationClip>> clips_;
    std::shared_ptr<const AnimationClip> current_;
    std::string currentName_;
    std::vector<AnimationBinding> bindings_;
    std::vector<KeyValue> fadeFrom_;
    float fadeLength_ = 0, fadeTime_ = 0;
    float time_ = 0;
    bool playing_ = false;
    bool firstAdvance_ = false;
    uint64_t startFrame_ = 0;
    uint64_t generation_ = 0;  // bumps on every Play/Stop, so an event can tell it was replaced
    std::deque<std::string> queue_;
    bool registered_ = false;
};

}  // namespace engine
