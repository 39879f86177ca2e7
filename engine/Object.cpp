/*
 * Implements the scene tree, its transforms and its activity flags. Each object is owned by
 * exactly one list, its parent's children or the runtime's roots, and re-parenting moves that
 * ownership. World values are not cached but computed through the chain of parents on request.
 * Activity is cached in activeInHierarchy_, so changes of parent or of the object's own flag pass
 * through UpdateActiveInHierarchy, which also triggers the runtime's lifecycle calls.
 */
#include "engine/Object.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace engine {
namespace {

// Turns counter-clockwise in the xy plane and keeps z: (1, 0) by 90 degrees gives (0, 1). Zero
// degrees returns the input exactly, without trigonometric rounding.
Vec3 Rotate(Vec3 v, float degrees) {
    if (degrees == 0) return v;
    const float r = degrees * kDeg2Rad;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

}  // namespace

// Neither links the object into a list nor activates it; activeInHierarchy_ stays false until an
// update after placement.
GameObject::GameObject(Runtime& runtime, std::string n) : name(std::move(n)), runtime_(&runtime) {}

GameObject::~GameObject() = default;

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // Walks up from the new parent; meeting this object there would close a cycle and cut the
    // subtree off from the roots. Passing the object itself is caught in the first step.
    for (GameObject* p = newParent; p; p = p->parent_) {
        if (p == this) {
            Log::Error("Engine", name, "an object cannot become a child of its own descendant");
            return;
        }
    }
    // Read before relinking, because all three depend on the current parent_.
    const Vec3 worldPos = position();
    const float worldRot = rotation();
    const Vec3 worldScale = lossyScale();

    auto& from = parent_ ? parent_->children_ : runtime_->roots_;
    auto it =
        std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
    // The pointer is moved out before erase, otherwise erasing the entry would delete this object.
    std::unique_ptr<GameObject> self = std::move(*it);
    from.erase(it);
    auto& to = newParent ? newParent->children_ : runtime_->roots_;
    to.push_back(std::move(self));
    parent_ = newParent;
    if (newParent) prototype_ = newParent->prototype_;

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::one();
        // Divides out the new parent's scale: a world scale of 2 under a parent of 4 becomes 0.5.
        // On an axis where the parent's scale is 0 no local value can restore the world scale, so
        // it is stored as is.
        localScale = {ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                      ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                      ps.z != 0 ? worldScale.z / ps.z : worldScale.z};
    }
    // A root counts as having an active parent.
    UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

GameObject* GameObject::FindChild(const std::string& childName) const {
    for (const auto& c : children_)
        if (c->name == childName) return c.get();
    return nullptr;
}

GameObject* GameObject::FindDescendant(const std::string& path) const {
    // Follows the path one name at a time: "a/b" finds child a, then b inside it. Among equal
    // names only the first child is followed, without backtracking, and a missing step gives
    // nullptr.
    const GameObject* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        cur = cur->FindChild(part);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<GameObject*>(cur);
}

int GameObject::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : runtime_->roots_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : runtime_->roots_;
    const int from = GetSiblingIndex();
    if (from < 0) return;
    std::unique_ptr<GameObject> self = std::move(list[from]);
    list.erase(list.begin() + from);
    // Clamped after the removal, so index is the final position: moving A to 2 in A B C D leaves B
    // C D and yields B C A D. SetAsLastSibling relies on this clamp for its huge index.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, std::move(self));
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && activeSelf_ && !prototype_;
    // An unchanged state ends the walk here, so the subtree is neither visited nor sent callbacks
    // again.
    if (now == activeInHierarchy_) return;
    // Set before the callbacks, so they already see the new state, and a nested SetActive compares
    // against it.
    activeInHierarchy_ = now;
    if (now)
        runtime_->RunLifecycleOnActivate(this);
    else
        runtime_->RunLifecycleOnDeactivate(this);
    // Children may be re-parented by the callbacks above: walk a snapshot. A callback
    // may also have switched this object off again (a mask hiding itself as it wakes):
    // the children then stay inactive.
    std::vector<GameObject*> kids;
    kids.reserve(children_.size());
    for (auto& c : children_) kids.push_back(c.get());
    // A child moved away by a callback is skipped; SetParent has already updated it under its new
    // parent.
    for (GameObject* c : kids)
        if (c->parent_ == this) c->UpdateActiveInHierarchy(activeInHierarchy_);
}

Vec3 GameObject::TransformPoint(Vec3 local) const {
    // Scale, then rotation, then offset, and on through the parents. With scale 2, rotation 90 and
    // position (5, 0), local (1, 0) becomes (2, 0), (0, 2) and finally (5, 2).
    Vec3 p = Rotate(Vec3::Scale(local, localScale), localRotation) + localPosition;
    return parent_ ? parent_->TransformPoint(p) : p;
}

Vec3 GameObject::InverseTransformPoint(Vec3 world) const {
    // Undoes TransformPoint in reverse order, outermost parent first. An axis with scale 0 has no
    // inverse and yields 0.
    const Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vec3 l = Rotate(p - localPosition, -localRotation);
    return {localScale.x != 0 ? l.x / localScale.x : 0, localScale.y != 0 ? l.y / localScale.y : 0,
            localScale.z != 0 ? l.z / localScale.z : 0};
}

Vec3 GameObject::position() const {
    return parent_ ? parent_->TransformPoint(localPosition) : localPosition;
}

void GameObject::SetPosition(Vec3 world) {
    localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

float GameObject::rotation() const {
    // Angles simply add up along the parents and are not wrapped to 0..360.
    return localRotation + (parent_ ? parent_->rotation() : 0.0f);
}

void GameObject::SetRotation(float worldDegrees) {
    localRotation = worldDegrees - (parent_ ? parent_->rotation() : 0.0f);
}

Vec3 GameObject::lossyScale() const {
    return parent_ ? Vec3::Scale(parent_->lossyScale(), localScale) : localScale;
}

Vec3 GameObject::up() const {
    return Rotate({0, 1, 0}, rotation());
}
Vec3 GameObject::right() const {
    return Rotate({1, 0, 0}, rotation());
}

int GameObject::SendMessage(const std::string& message, const std::any& argument) {
    if (!activeInHierarchy_) return 0;
    std::vector<Component::MessageHandler> handlers;
    // Handlers are copied first, so one that adds components or handlers does not disturb these
    // loops. The result counts handlers.
    for (const auto& c : components_) {
        if (c->destroyed_) continue;
        for (const auto& [n, h] : c->messages_)
            if (n == message) handlers.push_back(h);
    }
    for (auto& h : handlers) h(argument);
    return static_cast<int>(handlers.size());
}

void GameObject::Destroy() {
    if (destroying_) return;
    // Set before queueing, so repeated calls queue the object once.
    destroying_ = true;
    runtime_->QueueDestroy(this);
}

void GameObject::DontDestroyOnLoad() {
    persistent_ = true;
    if (parent_) Log::Warning("Engine", name, "only a root object survives a scene load");
}

void GameObject::AttachComponent(Component* c) {
    // AddComponent calls this after setting object_ and storing the component, so the runtime
    // receives one that already knows its owner.
    runtime_->RegisterComponent(c);
}

void GameObject::CollectHierarchy(std::vector<GameObject*>& out) {
    // Appends parents before their children and does not clear out first.
    out.push_back(this);
    for (auto& c : children_) c->CollectHierarchy(out);
}

}  // namespace engine
