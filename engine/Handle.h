#pragma once
// Weak references between objects and components. A handle reads as empty once
// the object it names has been removed from the scene (at the end of the frame in
// which it was destroyed), so `if (chip)` is the "does it still exist" test.
// Nothing in the game keeps a raw pointer across frames: it keeps a Handle.
#include <memory>
#include <type_traits>

namespace engine {

struct LifeToken {
    bool alive = true;
};

// Anything that can be pointed at by a Handle derives from this.
class Lifetime {
  public:
    Lifetime() : life_(std::make_shared<LifeToken>()) {}
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    const std::shared_ptr<LifeToken>& LifeTokenOf() const { return life_; }

  protected:
    void EndLife() { life_->alive = false; }

  private:
    std::shared_ptr<LifeToken> life_;
};

template <class T>
class Handle {
  public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* p) : ptr_(p) {
        if (p) token_ = static_cast<const Lifetime*>(p)->LifeTokenOf();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& o) : ptr_(o.ptr_), token_(o.token_) {}

    T* get() const { return token_ && token_->alive ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        ptr_ = nullptr;
        token_.reset();
    }
    // Whether the handle was made for `p`, alive or not: an identity test that skips the
    // liveness check, for lists whose entries leave them before their objects die.
    bool PointsAt(const T* p) const { return ptr_ == p; }

    // Two handles are equal when they name the same living thing, or are both empty.
    template <class U>
    bool operator==(const Handle<U>& o) const {
        return static_cast<const void*>(get()) == static_cast<const void*>(o.get());
    }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    // Dynamic cast that keeps the handle weak.
    template <class U>
    Handle<U> As() const {
        Handle<U> h;
        if (U* u = dynamic_cast<U*>(get())) h = Handle<U>(u);
        return h;
    }

  private:
    template <class U>
    friend class Handle;
    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> token_;
};

}  // namespace engine
