#pragma once
// Behaviour lives in components on scene objects. The runtime calls, in this order
// over a component's life: Awake (once, when its object is first active), OnEnable
// (each time it becomes active and enabled), Start (once, before its first Update),
// Update and LateUpdate (every frame while active and enabled), OnDisable, and
// OnDestroy (when it or its object is removed, at the end of the frame).
#include <any>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/Handle.h"
#include "engine/Routine.h"

namespace engine {

class GameObject;
class Runtime;

namespace detail {
// A small number for each most-derived component type, given on first asking.
std::size_t TypeIndexOf(const std::type_info& type);
}  // namespace detail

class Component : public Lifetime {
  public:
    virtual ~Component() = default;

    GameObject& gameObject() const { return *object_; }
    Runtime& runtime() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    // Runs the routine at once up to its first wait; it then resumes once per frame.
    // Refused (and logged) while the object is inactive.
    RoutineRef StartRoutine(Routine routine);
    void StopAllRoutines();

    // Named entry points that GameObject::SendMessage can reach by name.
    using MessageHandler = std::function<void(const std::any&)>;
    bool HasMessage(const std::string& name) const;

    // Removes this component at the end of the frame.
    void Destroy();
    bool IsDestroying() const { return destroying_; }

    // The number of this component's own type (detail::TypeIndexOf), kept once asked.
    std::size_t TypeIndex() const {
        if (typeIndex_ == kNoTypeIndex) typeIndex_ = detail::TypeIndexOf(typeid(*this));
        return typeIndex_;
    }

  protected:
    Component() = default;
    void ExposeMessage(std::string name, MessageHandler handler) {
        messages_.emplace_back(std::move(name), std::move(handler));
    }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // Reaching these means the component has no Update (LateUpdate) of its own: the
    // frame stops calling it.
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Leaves the frame's Update calls until the game's sleepers are woken
    // (Runtime::WakeSleepers): for a component whose Update has nothing to do until
    // something it watches changes, and whatever changes that wakes them.
    void Sleep();
    bool asleep() const { return asleep_; }

  public:
    // Whether a frame with no new input, in which nothing else changes, would find
    // nothing to do in this component's Update and LateUpdate. Headless drivers jump
    // over frames in which every awake component says so (Runtime::IdleFrames); a
    // component that cannot tell keeps every frame.
    virtual bool IsIdle() const { return false; }

  private:
    friend class GameObject;
    friend class Runtime;

    GameObject* object_ = nullptr;
    uint64_t serial_ = 0;  // creation order, which the frame's calls follow
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroying_ = false;
    bool destroyed_ = false;
    bool hasUpdate_ = true;
    bool hasLateUpdate_ = true;
    static constexpr std::size_t kNoTypeIndex = SIZE_MAX;
    mutable std::size_t typeIndex_ = kNoTypeIndex;
    bool hasRoutines_ = false;  // has started a routine: only then is there one to stop
    bool asleep_ = false;
    bool inUpdaters_ = false;  // listed in the runtime's Update calls
    std::vector<std::pair<std::string, MessageHandler>> messages_;
};

namespace detail {

// dynamic_cast of a component to T, remembered per most-derived type: lookups by type
// ask the same few questions of thousands of components every frame, and the answer
// (not a T, or a T at a fixed offset) depends on the component's type alone. The
// answers sit in a plain array by type number. They hold for every game, so the one
// table serves all games of the process.
template <class T>
T* CastComponent(Component* c) {
    if constexpr (std::is_same_v<T, Component>) {
        return c;
    } else {
        constexpr std::ptrdiff_t kNotAT = PTRDIFF_MIN;
        constexpr std::ptrdiff_t kNotAsked = PTRDIFF_MAX;
        static std::vector<std::ptrdiff_t> offsets;
        const std::size_t type = c->TypeIndex();
        if (type >= offsets.size()) offsets.resize(type + 1, kNotAsked);
        std::ptrdiff_t& offset = offsets[type];
        if (offset == kNotAsked) {
            T* t = dynamic_cast<T*>(c);
            offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kNotAT;
        }
        if (offset == kNotAT) return nullptr;
        return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
    }
}

}  // namespace detail

}  // namespace engine
