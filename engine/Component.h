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
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Handle.h"
#include "engine/Routine.h"

namespace engine {

class GameObject;
class Runtime;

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
    std::vector<std::pair<std::string, MessageHandler>> messages_;
};

namespace detail {

// dynamic_cast of a component to T, remembered per most-derived type: lookups by type
// ask the same few questions of thousands of components every frame, and the answer
// (not a T, or a T at a fixed offset) depends on the component's type alone.
template <class T>
T* CastComponent(Component* c) {
    if constexpr (std::is_same_v<T, Component>) {
        return c;
    } else {
        constexpr std::ptrdiff_t kNotAT = PTRDIFF_MIN;
        static std::unordered_map<const std::type_info*, std::ptrdiff_t> offsets;
        const std::type_info* type = &typeid(*c);
        auto it = offsets.find(type);
        if (it == offsets.end()) {
            T* t = dynamic_cast<T*>(c);
            const std::ptrdiff_t offset =
                t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kNotAT;
            it = offsets.emplace(type, offset).first;
        }
        if (it->second == kNotAT) return nullptr;
        return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + it->second);
    }
}

}  // namespace detail

}  // namespace engine
