#pragma once
// State reached through a static name that belongs to one game: every Runtime holds
// its own value of each PerGame, so two games live side by side in one process and a
// new game starts from the initial values, with nothing to reset. The name reads the
// value of the current Runtime (Runtime::Current); each Runtime makes its values as
// copies of the initial values given here when it is created. Using one with no
// Runtime is a fault and stops the program with a message (a PerGamePtr only reads as
// empty then).
//
//   static engine::PerGame<SlotRegistry> all;                       // Slot::all->Get(c)
//   static engine::PerGamePtr<engine::Handle<SessionAssistant>> main;  // main->score
//
// Declare them at namespace or class scope only (not inside a function): they must all
// exist before the first Runtime. Reading one costs one load more than a plain static:
// each holds a pointer to the current game's value, which MakeCurrent sets.
#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

namespace detail {

struct PerGameValue {
    virtual ~PerGameValue() = default;
    virtual void* Address() = 0;
};

template <class T>
struct PerGameHolder final : PerGameValue {
    explicit PerGameHolder(const T& initial) : value(initial) {}
    void* Address() override { return &value; }
    T value;
};

using PerGameValues = std::vector<std::unique_ptr<PerGameValue>>;

// What every PerGame shares: its place among all of them and the pointer to the
// current game's value.
class PerGameBase {
  public:
    PerGameBase(const PerGameBase&) = delete;
    PerGameBase& operator=(const PerGameBase&) = delete;

    // One value of each PerGame, in their order, for a new game.
    static PerGameValues MakeAll();
    // Points every PerGame at the values of a game (nullptr: no game).
    static void PointAll(PerGameValues* values);

  protected:
    PerGameBase();
    ~PerGameBase() = default;
    virtual std::unique_ptr<PerGameValue> Make() const = 0;

    void* current_ = nullptr;
};

[[noreturn]] void NoGameRunning();

template <class P>
auto RawPointer(const P& p) {
    if constexpr (std::is_pointer_v<P>)
        return p;
    else
        return p.get();
}

}  // namespace detail

template <class T>
class PerGame final : detail::PerGameBase {
  public:
    PerGame() = default;
    explicit PerGame(T initial) : initial_(std::move(initial)) {}

    // The value of the current game.
    T& value() const {
        if (!current_) detail::NoGameRunning();
        return *static_cast<T*>(current_);
    }
    // The value of the current game, or nullptr when no game runs.
    T* find() const { return static_cast<T*>(current_); }
    T& operator*() const { return value(); }
    T* operator->() const { return &value(); }
    operator T&() const { return value(); }
    // A hook (std::function) is called and tested as itself.
    template <class... A>
    decltype(auto) operator()(A&&... args) const {
        return value()(std::forward<A>(args)...);
    }
    // A container is indexed and walked as itself.
    template <class K>
    decltype(auto) operator[](K&& key) const {
        return value()[std::forward<K>(key)];
    }
    template <class U = T>
    auto begin() const -> decltype(std::declval<U&>().begin()) {
        return value().begin();
    }
    template <class U = T>
    auto end() const -> decltype(std::declval<U&>().end()) {
        return value().end();
    }
    explicit operator bool() const
        requires(std::is_class_v<T>&& std::is_constructible_v<bool, const T&>) {
        return static_cast<bool>(value());
    }

    template <class U>
    PerGame& operator=(U&& v) {
        value() = std::forward<U>(v);
        return *this;
    }
    T& operator++() { return ++value(); }
    T& operator--() { return --value(); }
    T operator++(int) { return value()++; }
    T operator--(int) { return value()--; }
    template <class U>
    T& operator+=(const U& v) {
        return value() += v;
    }
    template <class U>
    T& operator-=(const U& v) {
        return value() -= v;
    }

  private:
    std::unique_ptr<detail::PerGameValue> Make() const override {
        return std::make_unique<detail::PerGameHolder<T>>(initial_);
    }

    T initial_{};
};

// A PerGame that holds a pointer, a Handle or a shared_ptr and reads like one:
// `main->score`, `if (main)`, `main = this`, `main.get()`, `main.reset()`. With no
// game running it reads as empty (there is no singleton without a game).
template <class P>
class PerGamePtr {
  public:
    using element_type = std::remove_pointer_t<decltype(detail::RawPointer(std::declval<P>()))>;

    PerGamePtr() = default;
    explicit PerGamePtr(P initial) : value_(std::move(initial)) {}

    P& value() const { return value_.value(); }
    operator P&() const { return value(); }
    element_type* get() const {
        const P* p = value_.find();
        return p ? detail::RawPointer(*p) : nullptr;
    }
    element_type* operator->() const { return get(); }
    element_type& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { value() = P(); }

    template <class U>
    PerGamePtr& operator=(U&& v) {
        value() = std::forward<U>(v);
        return *this;
    }
    template <class U>
    bool operator==(U* p) const {
        return get() == p;
    }

  private:
    PerGame<P> value_;
};

}  // namespace engine
