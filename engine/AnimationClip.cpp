/*
 * Builds clips out of keyed tracks and events, evaluates them at a time, and writes the result to
 * objects. The building calls chain, and each ends in Finish, which keeps keys and events sorted
 * and the length up to date. To show a clip, BindClip first resolves every track to its target,
 * then ApplyClip evaluates the tracks and writes the values through those bindings. Tracks,
 * bindings and saved poses are matched by index, so their order must stay the same between these
 * steps. The library keeps finished clips by key and shares them as constants.
 */
#include "engine/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/Graphic.h"
#include "engine/Object.h"

namespace engine {
namespace {

// Slope at key i for component c: the mean of the neighbouring slopes, flat at the
// ends and where the curve turns, and limited so the cubic never leaves the range
// of its two keys.
float SmoothSlope(const std::vector<AnimationKey>& keys, size_t i, int c) {
    if (i == 0 || i + 1 >= keys.size()) return 0;
    const AnimationKey& a = keys[i - 1];
    const AnimationKey& b = keys[i];
    const AnimationKey& n = keys[i + 1];
    const float h0 = b.time - a.time, h1 = n.time - b.time;
    // Keys at the same time have no slope between them, and dividing by the gap would fail.
    if (h0 <= 0 || h1 <= 0) return 0;
    const float d0 = (b.value[c] - a.value[c]) / h0;
    const float d1 = (n.value[c] - b.value[c]) / h1;
    // Slopes of opposite sign mean that this key is a peak or a dip, and a zero means that the
    // curve rests on one side. A flat slope keeps it from overshooting there.
    if (d0 * d1 <= 0) return 0;
    float m = (n.value[c] - a.value[c]) / (h0 + h1);
    // Keys of 0, 1 and 10 at times 0, 1 and 2 have slopes 1 and 9 and a mean of 5; the limit of
    // three times the smaller slope brings that down to 3.
    const float limit = 3 * std::min(std::fabs(d0), std::fabs(d1));
    if (std::fabs(m) > limit) m = m > 0 ? limit : -limit;
    return m;
}

struct LibraryEntry {
    std::map<std::string, std::shared_ptr<const AnimationClip>> clips;
};
// Created on the first call, so clips can be registered from static initializers of other files,
// whatever order those run in.
LibraryEntry& Library() {
    static LibraryEntry library;
    return library;
}

// The sort is stable because order matters between equal times: two keys at one time make a jump
// from the first to the second, and events at one time fire in the order they were added.
void SortClip(AnimationClip& clip) {
    for (auto& t : clip.tracks)
        std::stable_sort(
            t.keys.begin(), t.keys.end(),
            [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; });
    std::stable_sort(
        clip.events.begin(), clip.events.end(),
        [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

// Takes the last key of each track as its latest, which holds only after SortClip.
float LastTime(const AnimationClip& clip) {
    float end = 0;
    for (const auto& t : clip.tracks)
        if (!t.keys.empty()) end = std::max(end, t.keys.back().time);
    for (const auto& e : clip.events) end = std::max(end, e.time);
    return end;
}

}  // namespace

// Needs sorted keys. Before the first key and after the last the curve holds their values, and a
// track without keys gives a default value.
KeyValue AnimationTrack::Evaluate(float time) const {
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Finds the first key later than the time, so a time exactly on a key starts from that key.
    // Where two keys share time 1, the second one's value counts from 1 onwards. The checks above
    // ensure that there is a key on either side.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const AnimationKey& k) { return t < k.time; });
    const size_t i1 = static_cast<size_t>(next - keys.begin());
    const size_t i0 = i1 - 1;
    const AnimationKey& a = keys[i0];
    const AnimationKey& b = keys[i1];
    const float h = b.time - a.time;
    if (interpolation == Interpolation::Constant || h <= 0) return a.value;
    const float s = (time - a.time) / h;
    KeyValue out;
    if (interpolation == Interpolation::Linear) {
        for (int c = 0; c < 4; ++c)
            if (mask & (1u << c)) out[c] = a.value[c] + (b.value[c] - a.value[c]) * s;
        return out;
    }
    const float s2 = s * s, s3 = s2 * s;
    // Cubic Hermite weights for the two values and the two slopes. Halfway they are 0.5, 0.125,
    // 0.5 and -0.125. With only two keys both slopes are 0, so the curve eases in and out: a
    // quarter of the way from 0 to 1 it stands at about 0.16.
    const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    for (int c = 0; c < 4; ++c) {
        if (!(mask & (1u << c))) continue;
        const float m0 = SmoothSlope(keys, i0, c), m1 = SmoothSlope(keys, i1, c);
        // Slopes are per second while s runs from 0 to 1, hence the factor h.
        out[c] = h00 * a.value[c] + h10 * h * m0 + h01 * b.value[c] + h11 * h * m1;
    }
    return out;
}

AnimationTrack& AnimationClip::AddTrack(std::string path, AnimatedProperty property,
                                        Interpolation i, unsigned mask) {
    AnimationTrack t;
    t.path = std::move(path);
    t.property = property;
    // On and off have nothing in between, so the requested interpolation is ignored for this
    // property.
    t.interpolation = property == AnimatedProperty::Active ? Interpolation::Constant : i;
    t.mask = mask;
    tracks.push_back(std::move(t));
    // The reference lasts only until the next track is added, which may move the vector's
    // contents.
    return tracks.back();
}

namespace {
// Shared by the typed builders: the converter turns each key's value into the four-channel form,
// and Finish makes the clip usable after every call.
template <class T, class F>
void AddKeys(AnimationClip& clip, AnimationTrack& track,
             std::initializer_list<std::pair<float, T>> keys, F convert) {
    for (const auto& [time, value] : keys) track.keys.push_back({time, convert(value)});
    clip.Finish();
}
}  // namespace

AnimationClip& AnimationClip::Position(const std::string& path, Keys<Vec3> keys, Interpolation i) {
    AddKeys(*this, AddTrack(path, AnimatedProperty::LocalPosition, i, 0x7), keys,
            [](Vec3 v) { return KeyValue(v); });
    return *this;
}

AnimationClip& AnimationClip::PositionY(const std::string& path, Keys<float> keys,
                                        Interpolation i) {
    // The mask lets only y through, so the 0 put in the x channel never reaches the object and its
    // own x stays.
    AddKeys(*this, AddTrack(path, AnimatedProperty::LocalPosition, i, 0x2), keys,
            [](float y) { return KeyValue(0, y); });
    return *this;
}

AnimationClip& AnimationClip::Scale(const std::string& path, Keys<Vec3> keys, Interpolation i) {
    AddKeys(*this, AddTrack(path, AnimatedProperty::LocalScale, i, 0x7), keys,
            [](Vec3 v) { return KeyValue(v); });
    return *this;
}

AnimationClip& AnimationClip::Scale(const std::string& path, Keys<float> keys, Interpolation i) {
    // A uniform scale of a 2D game leaves z at 1.
    AddKeys(*this, AddTrack(path, AnimatedProperty::LocalScale, i, 0x3), keys,
            [](float s) { return KeyValue(s, s, 1); });
    return *this;
}

AnimationClip& AnimationClip::Rotation(const std::string& path, Keys<float> keys, Interpolation i) {
    AddKeys(*this, AddTrack(path, AnimatedProperty::LocalRotation, i, 0x1), keys,
            [](float d) { return KeyValue(d); });
    return *this;
}

AnimationClip& AnimationClip::Tint(const std::string& path, Keys<engine::Color> keys,
                                   Interpolation i) {
    AddKeys(*this, AddTrack(path, AnimatedProperty::Color, i), keys,
            [](engine::Color c) { return KeyValue(c); });
    return *this;
}

AnimationClip& AnimationClip::Alpha(const std::string& path, Keys<float> keys, Interpolation i) {
    AddKeys(*this, AddTrack(path, AnimatedProperty::Alpha, i, 0x1), keys,
            [](float a) { return KeyValue(a); });
    return *this;
}

AnimationClip& AnimationClip::Active(const std::string& path, Keys<bool> keys) {
    // Stored as 1 or 0; WriteTrack turns it back into a flag at the threshold of 0.5.
    AddKeys(*this, AddTrack(path, AnimatedProperty::Active, Interpolation::Constant, 0x1), keys,
            [](bool on) { return KeyValue(on ? 1.0f : 0.0f); });
    return *this;
}

AnimationClip& AnimationClip::Event(float time, std::string function, std::string argument) {
    events.push_back({time, std::move(function), std::move(argument)});
    Finish();
    return *this;
}

void AnimationClip::Finish() {
    SortClip(*this);
    // The length only grows. A length of 2 set by hand stays 2 when the last key is at 1.5, which
    // leaves a rest at the end.
    length = std::max(length, LastTime(*this));
}

// Turns the running time into a time within the clip. With length 2, a time of 2.5 becomes 2 when
// clamped, 0.5 in a loop and 1.5 in a ping-pong. A clip without length is shown at 0.
float AnimationClip::WrapTime(float time) const {
    if (length <= 0) return 0;
    switch (wrapMode) {
        case WrapMode::Once:
        case WrapMode::ClampForever:
            return Mathf::Clamp(time, 0.0f, length);
        case WrapMode::Loop: {
            if (time < 0) return 0;
            // A time of exactly one length wraps to 0, so a loop shows its first key there and not
            // its last.
            const float m = std::fmod(time, length);
            return m;
        }
        case WrapMode::PingPong:
            return Mathf::PingPong(time, length);
    }
    return 0;
}

// Takes a time already within the clip: the wrap mode is not applied here, and beyond the keys
// each track holds its end value.
void AnimationClip::Sample(GameObject& root, float localTime) const {
    std::vector<AnimationBinding> bindings;
    detail::BindClip(*this, root, bindings);
    detail::ApplyClip(*this, bindings, localTime);
}

namespace detail {

void BindClip(const AnimationClip& clip, GameObject& root, std::vector<AnimationBinding>& out) {
    out.clear();
    out.reserve(clip.tracks.size());
    for (const AnimationTrack& t : clip.tracks) {
        AnimationBinding b;
        // An empty path means the object itself. Targets are looked up once, so an object that
        // appears under the path later is not animated until the clip is bound again.
        GameObject* target = t.path.empty() ? &root : root.FindDescendant(t.path);
        if (target) {
            b.target = Handle<GameObject>(target);
            if (t.property == AnimatedProperty::Color || t.property == AnimatedProperty::Alpha)
                for (Graphic* g : target->GetComponents<Graphic>())
                    b.graphics.push_back(Handle<Graphic>(g));
        }
        // A track whose target was not found still gets an entry, because the entries are matched
        // to the tracks by index. Reading and writing pass over it.
        out.push_back(std::move(b));
    }
}

namespace {

KeyValue ReadTrack(const AnimationTrack& t, const AnimationBinding& b) {
    GameObject* o = b.target.get();
    if (!o) return {};
    switch (t.property) {
        case AnimatedProperty::LocalPosition:
            return KeyValue(o->localPosition);
        case AnimatedProperty::LocalScale:
            return KeyValue(o->localScale);
        case AnimatedProperty::LocalRotation:
            return KeyValue(o->localRotation);
        case AnimatedProperty::Color:
        case AnimatedProperty::Alpha:
            // Several graphics can share one track, but a fade needs a single starting value, so
            // the first one still alive provides it. With none left, white or full opacity is
            // used.
            for (const auto& g : b.graphics)
                if (Graphic* gr = g.get())
                    return t.property == AnimatedProperty::Color ? KeyValue(gr->color)
                                                                 : KeyValue(gr->color.a);
            return t.property == AnimatedProperty::Color ? KeyValue(engine::Color::White())
                                                         : KeyValue(1.0f);
        case AnimatedProperty::Active:
            return KeyValue(o->activeSelf() ? 1.0f : 0.0f);
    }
    return {};
}

void WriteMasked(Vec3& v, const KeyValue& k, unsigned mask) {
    if (mask & 1) v.x = k.x;
    if (mask & 2) v.y = k.y;
    if (mask & 4) v.z = k.z;
}

// Targets are held by handle, so one destroyed in the middle of a clip is skipped while the other
// tracks go on.
void WriteTrack(const AnimationTrack& t, const AnimationBinding& b, const KeyValue& k) {
    GameObject* o = b.target.get();
    if (!o) return;
    switch (t.property) {
        case AnimatedProperty::LocalPosition:
            WriteMasked(o->localPosition, k, t.mask);
            break;
        case AnimatedProperty::LocalScale:
            WriteMasked(o->localScale, k, t.mask);
            break;
        case AnimatedProperty::LocalRotation:
            o->localRotation = k.x;
            break;
        case AnimatedProperty::Color:
            for (const auto& g : b.graphics)
                if (Graphic* gr = g.get()) {
                    if (t.mask & 1) gr->color.r = k.x;
                    if (t.mask & 2) gr->color.g = k.y;
                    if (t.mask & 4) gr->color.b = k.z;
                    if (t.mask & 8) gr->color.a = k.w;
                }
            break;
        case AnimatedProperty::Alpha:
            for (const auto& g : b.graphics)
                if (Graphic* gr = g.get()) gr->color.a = k.x;
            break;
        case AnimatedProperty::Active: {
            const bool on = k.x >= 0.5f;
            // Called only on a real change, so a clip that holds the flag steady does not switch
            // the object again on every frame.
            if (o->activeSelf() != on) o->SetActive(on);
            break;
        }
    }
}

}  // namespace

void ReadClipPose(const AnimationClip& clip, const std::vector<AnimationBinding>& bindings,
                  std::vector<KeyValue>& out) {
    // Sized by the tracks even if there are fewer bindings, so that an index means the same track
    // here as in ApplyClip.
    out.resize(clip.tracks.size());
    for (size_t i = 0; i < clip.tracks.size() && i < bindings.size(); ++i)
        out[i] = ReadTrack(clip.tracks[i], bindings[i]);
}

// Weight is the share of the clip against the saved pose: from 10 towards 20 at weight 0.25 gives
// 12.5. Without a saved pose, or at weight 1 and above, the clip's values are written as they are.
void ApplyClip(const AnimationClip& clip, const std::vector<AnimationBinding>& bindings,
               float localTime, const std::vector<KeyValue>* from, float weight) {
    const bool blend = from && weight < 1;
    for (size_t i = 0; i < clip.tracks.size() && i < bindings.size(); ++i) {
        const AnimationTrack& t = clip.tracks[i];
        // Without this, an empty track would write the default value over the object's own.
        if (t.keys.empty()) continue;
        KeyValue k = t.Evaluate(localTime);
        // The active flag takes the new clip's value from the start of a fade; mixing it would
        // only delay the switch until the blend crossed 0.5.
        if (blend && t.property != AnimatedProperty::Active && i < from->size()) {
            const KeyValue& f = (*from)[i];
            // All four channels are mixed, and WriteTrack picks those that the track drives.
            // Rotation blends as a plain number, so from 350 to 10 degrees it passes through 180.
            for (int c = 0; c < 4; ++c) k[c] = f[c] + (k[c] - f[c]) * weight;
        }
        WriteTrack(t, bindings[i], k);
    }
}

}  // namespace detail

std::shared_ptr<const AnimationClip> AnimationLibrary::Register(AnimationClip clip) {
    // Copied first, since the clip and the name inside it are moved away in the next call.
    const std::string key = clip.name;
    return Register(key, std::move(clip));
}

std::shared_ptr<const AnimationClip> AnimationLibrary::Register(const std::string& key,
                                                                AnimationClip clip) {
    // The last chance to sort the keys and set the length: from here on the clip is shared as a
    // constant.
    clip.Finish();
    auto shared = std::make_shared<const AnimationClip>(std::move(clip));
    // Registering a key again replaces its entry for later lookups; a player that already holds
    // the former clip keeps it.
    Library().clips[key] = shared;
    return shared;
}

std::shared_ptr<const AnimationClip> AnimationLibrary::Find(const std::string& key) {
    const auto& clips = Library().clips;
    const auto it = clips.find(key);
    return it == clips.end() ? nullptr : it->second;
}

bool AnimationLibrary::Has(const std::string& key) {
    return Library().clips.count(key) > 0;
}

std::vector<std::string> AnimationLibrary::Names() {
    std::vector<std::string> out;
    for (const auto& [k, v] : Library().clips) out.push_back(k);
    return out;
}

void AnimationLibrary::Clear() {
    // Empties the lookup only. Clips still held by players live on through their shared ownership.
    Library().clips.clear();
}

}  // namespace engine
