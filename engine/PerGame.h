#pragma once
// State reached through a static name that belongs to one game: every Runtime holds
// its own value of each PerGame, so two games live side by side in one process and a
// new game starts from the initial values, with nothing to reset. The name reads the
// value of the current Runtime (Runtime::Current), made on first use as a copy of the
// initial value given here. Using one with no Runtime is a fault and stops the program
// with a message (a PerGamePtr only reads as empty then).
//
//   static engine::PerGame<SlotRegistry> all;                       // Slot::all->Get(c)
//   static engine::PerGamePtr<engine::Handle<SessionAssistant>> main;  // main->score
//
// Declare them at namespace or class scope only (not inside a function), so each has
// its number before the first Runtime exists.
#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

namespace detail {

struct PerGameValue {
    virtual ~PerGameValue() = default;
};

template <class T>
struct PerGameHolder final : PerGameValue {
    explicit PerGameHolder(const T& initial) : value(initial) {}
    T value;
};

using PerGameValues = std::vector<std::unique_ptr<PerGameValue>>;

// The values of the current Runtime; null while there is none.
extern PerGameValues* gCurrentGameValues;

std::size_t NextPerGameIndex();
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
class PerGame {
  public:
    PerGame() : index_(detail::NextPerGameIndex()) {}
    explicit PerGame(T initial)
        : index_(detail::NextPerGameIndex()), initial_(std::move(initial)) {}
    PerGame(const PerGame&) = delete;
    PerGame& operator=(const PerGame&) = delete;

    // The value of the current game.
    T& value() const {
        if (detail::PerGameValues* values = detail::gCurrentGameValues;
            values && index_ < values->size())
            if (detail::PerGameValue* v = (*values)[index_].get())
                return static_cast<detail::PerGameHolder<T>*>(v)->value;
        return Make();
    }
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
    T& Make() const {
        detail::PerGameValues* values = detail::gCurrentGameValues;
        if (!values) detail::NoGameRunning();
        if (values->size() <= index_) values->resize(index_ + 1);
        auto holder = std::make_unique<detail::PerGameHolder<T>>(initial_);
        T& out = holder->value;
        (*values)[index_] = std::move(holder);
        return out;
    }

    std::size_t index_;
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
        return detail::gCurrentGameValues ? detail::RawPointer(value()) : nullptr;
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
