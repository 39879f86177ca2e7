/*
 * Implements the parts of a component's life that need its object or the runtime: enabling,
 * sleeping, routines and removal. Flags on the component record its state and guard against
 * repeated calls, and the runtime is told of each change that affects its frame lists or queues.
 */
#include "engine/Component.h"

#include <algorithm>
#include <typeindex>
#include <unordered_map>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Runtime.h"

namespace engine {

namespace detail {

std::size_t TypeIndexOf(const std::type_info& type) {
    static std::unordered_map<std::type_index, std::size_t> numbers;
    // emplace keeps an existing entry, so a known type keeps its number and a new one gets the
    // count so far: 0, 1, 2.
    return numbers.emplace(type, numbers.size()).first->second;
}

}  // namespace detail

Runtime& Component::runtime() const {
    return object_->runtime();
}

void Component::Update() {
    hasUpdate_ = false;
    runtime().DropFromFrame();
}

void Component::LateUpdate() {
    hasLateUpdate_ = false;
    runtime().DropFromFrame();
}

void Component::Sleep() {
    if (asleep_ || destroyed_) return;
    asleep_ = true;
    runtime().Asleep(this);
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value || destroyed_) return;
    enabled_ = value;
    if (value) runtime().MayStart();
    // Before Awake, or under an inactive object, only the flag changes and no callback runs here.
    if (!object_->activeInHierarchy() || !awoken_) return;
    if (value && !enabledCalled_) {
        // Set before the callback, so an OnEnable that disables its own component still gets its
        // OnDisable.
        enabledCalled_ = true;
        OnEnable();
    } else if (!value && enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && object_->activeInHierarchy();
}

RoutineRef Component::StartRoutine(Routine routine) {
    if (!object_->activeInHierarchy() || destroyed_) {
        Log::Warning("Engine", object_->name, "a routine cannot start on an inactive object");
        return {};
    }
    return runtime().StartRoutine(this, std::move(routine));
}

void Component::StopAllRoutines() {
    runtime().StopRoutines(this);
}

bool Component::HasMessage(const std::string& name) const {
    return std::any_of(messages_.begin(), messages_.end(),
                       [&](const auto& m) { return m.first == name; });
}

void Component::Destroy() {
    if (destroying_ || destroyed_) return;
    // Marked at once, so a second call cannot queue it twice and IsDestroying is already true this
    // frame.
    destroying_ = true;
    runtime().QueueDestroy(this);
}

}  // namespace engine
