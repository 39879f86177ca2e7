#pragma once
// A scene object: a named node of the scene tree with a 2D transform (position,
// rotation about the view axis, scale), an active flag that its children inherit,
// a tag and a layer, and the components that give it behaviour.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace engine {

class Runtime;

class GameObject : public Lifetime {
  public:
    ~GameObject();

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    // Local transform, relative to the parent.
    Vec3 localPosition;
    float localRotation = 0;  // degrees about the view axis, counter-clockwise
    Vec3 localScale = Vec3::one();
    // A gentle, endless motion (a bobbing title, a hint's pulse): while nothing else
    // changes, a window may show it at a low frame rate. Its children share it.
    bool ambientMotion = false;

    Runtime& runtime() const { return *runtime_; }

    // --- tree
    GameObject* parent() const { return parent_; }
    // Moves this object under `newParent` (nullptr: a root of the scene). With
    // `worldPositionStays` the world position, rotation and scale are kept.
    void SetParent(GameObject* newParent, bool worldPositionStays = false);
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* GetChild(int index) const { return children_[index].get(); }
    GameObject* FindChild(const std::string& childName) const;  // direct children, by name
    GameObject* FindDescendant(const std::string& path) const;  // "a/b/c"
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }

    // --- activity
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);

    // --- world transform
    Vec3 position() const;
    void SetPosition(Vec3 world);
    float rotation() const;  // world angle in degrees
    void SetRotation(float worldDegrees);
    Vec3 lossyScale() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 up() const;     // world direction of local +y
    Vec3 right() const;  // world direction of local +x

    // --- components
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the entry point `message` on every component of this object that offers it.
    // Returns how many received it.
    int SendMessage(const std::string& message, const std::any& argument = {});

    // Removes this object and everything under it at the end of the frame.
    void Destroy();
    bool IsDestroying() const { return destroying_; }

    // Survives scene loads (only meaningful on a root object).
    void DontDestroyOnLoad();
    bool persistent() const { return persistent_; }

    Handle<GameObject> handle() { return Handle<GameObject>(this); }

  private:
    friend class Runtime;
    friend class Component;
    GameObject(Runtime& runtime, std::string name);

    void AttachComponent(Component* c);
    void UpdateActiveInHierarchy(bool parentActive);
    void CollectHierarchy(std::vector<GameObject*>& out);

    Runtime* runtime_;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // set once the object is placed
    bool destroying_ = false;
    bool persistent_ = false;
    bool prototype_ = false;  // part of a template's prototype: never found, never updated
};

// A handle to a component.
template <class T>
using Ref = Handle<T>;

}  // namespace engine

#include "engine/Runtime.h"

namespace engine {

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    raw->object_ = this;
    components_.push_back(std::move(owned));
    AttachComponent(raw);
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (!c->destroyed_)
            if (T* t = detail::CastComponent<T>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (!c->destroyed_)
            if (T* t = detail::CastComponent<T>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_)
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (const auto& child : children_)
        for (T* t : child->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

}  // namespace engine
