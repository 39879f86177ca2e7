#pragma once
// Keyframed animation clips: what a chip does when it is destroyed, how a page
// slides in. A clip has a name, a length and tracks; each track animates one
// property of the animated object or of a descendant named by a path ("Icon",
// "Panel/Title"). Clips can call a named entry point of the animated object at
// given times (clip events). Content code builds clips and registers them in the
// AnimationLibrary; Animation components play them.
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Handle.h"
#include "engine/Math.h"

namespace engine {

class GameObject;
class Graphic;

enum class AnimatedProperty {
    LocalPosition,  // x, y, z
    LocalScale,     // x, y, z
    LocalRotation,  // x: degrees
    Color,          // r, g, b, a of every Graphic on the target object
    Alpha,          // x: alpha of every Graphic on the target object
    Active,         // x >= 0.5: active; never blended
};

enum class Interpolation {
    Linear,
    Smooth,    // cubic through the keys, flat at the ends and at turning points: no overshoot
    Constant,  // holds each key until the next
};

enum class WrapMode {
    Once,          // stops at the end, leaving the end pose
    Loop,          // starts again from 0
    PingPong,      // runs back and forth
    ClampForever,  // holds the end pose and keeps playing
};

// Up to four numbers: a position, a scale, an angle, a colour.
struct KeyValue {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr KeyValue() = default;
    constexpr KeyValue(float x_, float y_ = 0, float z_ = 0, float w_ = 0)
        : x(x_), y(y_), z(z_), w(w_) {}
    constexpr KeyValue(Vec3 v) : x(v.x), y(v.y), z(v.z), w(0) {}
    constexpr KeyValue(engine::Color c) : x(c.r), y(c.g), z(c.b), w(c.a) {}
    constexpr float operator[](int i) const { return i == 0 ? x : i == 1 ? y : i == 2 ? z : w; }
    float& operator[](int i) { return i == 0 ? x : i == 1 ? y : i == 2 ? z : w; }
};

struct AnimationKey {
    float time = 0;
    KeyValue value;
};

struct AnimationTrack {
    std::string path;  // "" = the animated object itself
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    Interpolation interpolation = Interpolation::Linear;
    // Which of x, y, z, w the track writes (bit 0 = x): a track can move only y.
    unsigned mask = 0xF;
    std::vector<AnimationKey> keys;  // sorted by time

    // The value at `time`; components outside the mask are left at 0.
    KeyValue Evaluate(float time) const;
};

// A call of the entry point `function` (GameObject::SendMessage) on the animated
// object when the playhead passes `time`; the argument is a std::string.
struct AnimationEvent {
    float time = 0;
    std::string function;
    std::string argument;
};

class AnimationClip {
  public:
    AnimationClip() = default;
    // A length of 0 is taken from the last key or event.
    explicit AnimationClip(std::string clipName, float clipLength = 0,
                           WrapMode wrap = WrapMode::Once)
        : name(std::move(clipName)), length(clipLength), wrapMode(wrap) {}

    std::string name;
    float length = 0;
    WrapMode wrapMode = WrapMode::Once;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;  // sorted by time

    // --- building
    template <class T>
    using Keys = std::initializer_list<std::pair<float, T>>;
    AnimationClip& Position(const std::string& path, Keys<Vec3> keys,
                            Interpolation i = Interpolation::Linear);
    AnimationClip& PositionY(const std::string& path, Keys<float> keys,
                             Interpolation i = Interpolation::Linear);
    AnimationClip& Scale(const std::string& path, Keys<Vec3> keys,
                         Interpolation i = Interpolation::Linear);
    AnimationClip& Scale(const std::string& path, Keys<float> uniformKeys,
                         Interpolation i = Interpolation::Linear);
    AnimationClip& Rotation(const std::string& path, Keys<float> degrees,
                            Interpolation i = Interpolation::Linear);
    AnimationClip& Tint(const std::string& path, Keys<engine::Color> keys,
                        Interpolation i = Interpolation::Linear);
    AnimationClip& Alpha(const std::string& path, Keys<float> keys,
                         Interpolation i = Interpolation::Linear);
    AnimationClip& Active(const std::string& path, Keys<bool> keys);
    AnimationClip& Event(float time, std::string function, std::string argument = {});
    // The reference is good until the next track is added.
    AnimationTrack& AddTrack(std::string path, AnimatedProperty property,
                             Interpolation i = Interpolation::Linear, unsigned mask = 0xF);
    // Sorts keys and events and sets the length when it was left at 0. Every builder
    // above keeps the clip consistent; call this after editing the vectors by hand.
    void Finish();

    // The local time in [0, length] that a playhead at `time` (seconds since the
    // start, may exceed the length) shows under the clip's wrap mode.
    float WrapTime(float time) const;

    // Poses `root` (and the descendants the tracks name) at the local time, no events.
    void Sample(GameObject& root, float localTime) const;
};

// Clips registered by content code under a key (usually "Template.Clip" or the
// clip's own name). Registered clips never change: a new registration replaces the
// entry, and players holding the old one keep it.
class AnimationLibrary {
  public:
    static std::shared_ptr<const AnimationClip> Register(AnimationClip clip);  // key: clip.name
    static std::shared_ptr<const AnimationClip> Register(const std::string& key,
                                                         AnimationClip clip);
    static std::shared_ptr<const AnimationClip> Find(const std::string& key);
    static bool Has(const std::string& key);
    static std::vector<std::string> Names();
    static void Clear();
};

// What a track writes to, resolved once so a playing clip does not search the tree
// every frame.
// Weak, so a child removed while its clip plays is skipped, not touched.
struct AnimationBinding {
    Handle<GameObject> target;
    std::vector<Handle<Graphic>> graphics;  // Color and Alpha tracks
};
namespace detail {
void BindClip(const AnimationClip& clip, GameObject& root, std::vector<AnimationBinding>& out);
// Reads the present value of every track's property (the start of a cross-fade).
void ReadClipPose(const AnimationClip& clip, const std::vector<AnimationBinding>& bindings,
                  std::vector<KeyValue>& out);
// Writes the clip's pose at `localTime`; with `from`, blends from that pose by `weight`.
void ApplyClip(const AnimationClip& clip, const std::vector<AnimationBinding>& bindings,
               float localTime, const std::vector<KeyValue>* from = nullptr, float weight = 1);
}  // namespace detail

}  // namespace engine
