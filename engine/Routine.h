#pragma once
// Routines: the game's resumable procedures, written as C++20 coroutines.
//
//   Routine Chip::Flash() {
//       co_await NextFrame();            // continue on the next frame
//       co_await Seconds(0.3f);          // scaled game time
//       co_await RealSeconds(1);         // unscaled time
//       co_await Until([&] { return ready; });
//       co_await While([&] { return busy; });
//       co_await WaitFor([&] { return calm(); }, 1.0f);
//       co_await OtherRoutine();         // runs it now, continues when it has ended
//   }
//
// A routine is started by a component (`StartRoutine`), runs at once up to its first
// wait in the caller's frame, then resumes at most once per frame in the routines
// step (see FrameOrder.h). It ends when it returns, when its owner calls
// StopAllRoutines, or when the owner's object is deactivated or removed.
//
// GCC 12 mishandles a lambda written inside a co_await expression that captures an
// object with a destructor by value (a Handle, a string): the capture is destroyed
// once too often. Name such a lambda first, then await it:
//       const auto playing = [anim] { return anim && anim->IsPlaying("Pop"); };
//       co_await While(playing);
// Captures by reference, `this` and raw pointers are safe inline.
//
// This is the only header that includes <coroutine>.
#if __has_include(<coroutine>)
#include <coroutine>
#else
// The browser build's C++ library (libc++ 14) has them only under experimental, and the
// compiler finds them through std as well.
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Component;
struct RoutineTask;

namespace detail {
void* AllocateRoutineFrame(std::size_t size);
void FreeRoutineFrame(void* p, std::size_t size);
}  // namespace detail

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind {
        None,
        NextFrame,
        GameTime,
        RealTime,
        Until,
        While,
        Task,
        Woken,
        HeldFor,
        RealCount
    } kind = Kind::None;
    double until = 0;                 // GameTime / RealTime: resume when the clock reaches it
    std::function<bool()> condition;  // Until / While / HeldFor
    // HeldFor: the game time the condition has held on consecutive frames, and how long
    // it has to hold (more than that ends the wait). The runtime adds to it as it looks.
    mutable float held = 0;
    float delay = 0;
    // HeldFor: the routine's own count instead of `held`; RealCount: the count of real time.
    float* counter = nullptr;
    std::function<bool()> interrupt;    // HeldFor: ends the wait at once when it holds
    std::shared_ptr<RoutineTask> task;  // Task: resume when it has ended
    uint64_t frame = 0;                 // the frame in which the wait began
};

class Routine {
  public:
    struct promise_type {
        RoutineTask* task = nullptr;                 // the started routine this frame belongs to
        std::coroutine_handle<promise_type> parent;  // the routine awaiting this one
        RoutineWait wait;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        static void* operator new(std::size_t size) { return detail::AllocateRoutineFrame(size); }
        static void operator delete(void* p, std::size_t size) {
            detail::FreeRoutineFrame(p, size);
        }
    };
    using HandleType = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(HandleType h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    HandleType Release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it at once, inside the awaiting routine.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(HandleType awaiting) noexcept;
    void await_resume() noexcept {}

  private:
    void Destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    HandleType handle_;
};

// A started routine, as the scheduler keeps it.
struct RoutineTask {
    Routine::HandleType root;
    Routine::HandleType leaf;  // the innermost routine, the one that is waiting
    Component* owner = nullptr;
    bool running = false;
    bool stopRequested = false;
    bool done = false;
    bool asleep = false;      // waits UntilWoken
    bool wakesAlone = false;  // ... woken through its RoutineRef only
};

// A weak reference to a started routine: tells whether it still runs, can stop it,
// and can be awaited by another routine.
class RoutineRef {
  public:
    RoutineRef() = default;
    explicit RoutineRef(std::shared_ptr<RoutineTask> t) : task_(std::move(t)) {}
    bool IsRunning() const { return task_ && !task_->done; }
    explicit operator bool() const { return IsRunning(); }
    void Stop();
    // Ends its wait UntilWoken (it goes on at its own place in the frame, as there).
    void Wake() {
        if (task_) task_->asleep = false;
    }
    bool asleep() const { return task_ && !task_->done && task_->asleep; }
    const std::shared_ptr<RoutineTask>& Task() const { return task_; }

    bool await_ready() const noexcept { return !IsRunning(); }
    void await_suspend(Routine::HandleType awaiting) noexcept;
    void await_resume() noexcept {}

  private:
    std::shared_ptr<RoutineTask> task_;
};

namespace detail {
// Every awaitable below records its wait on the awaiting routine this way.
void Suspend(Routine::HandleType h, RoutineWait wait);
void SuspendOnClock(Routine::HandleType h, RoutineWait::Kind kind, double until);
double GameClock();
double RealClock();
uint64_t FrameNumber();
}  // namespace detail

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType h) const;
    void await_resume() const noexcept {}
};

// Sleeps until the game's sleepers are woken (Runtime::WakeSleepers), then goes on in
// the routines step at the routine's own place, as a routine that looked every frame
// would; never in the frame the sleep began.
struct UntilWoken {
    // Woken only through its RoutineRef (RoutineRef::Wake), not by WakeSleepers: for
    // the many routines that a change wakes one by one.
    bool alone = false;
    UntilWoken() = default;
    explicit UntilWoken(bool byItsRefOnly) : alone(byItsRefOnly) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType h) const;
    void await_resume() const noexcept {}
};

// Waits `seconds` of game time (stands still while the time scale is 0).
struct Seconds {
    float seconds;
    explicit Seconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType h) const;
    void await_resume() const noexcept {}
};

// Waits `seconds` of real time, whatever the time scale.
struct RealSeconds {
    float seconds;
    explicit RealSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType h) const;
    void await_resume() const noexcept {}
};

// Goes on at once when the condition already holds; else checks it once per frame.
struct Until {
    std::function<bool()> condition;
    explicit Until(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::HandleType h);
    void await_resume() const noexcept {}
};

// Goes on at once when the condition does not hold; else checks it once per frame.
struct While {
    std::function<bool()> condition;
    explicit While(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const { return !condition(); }
    void await_suspend(Routine::HandleType h);
    void await_resume() const noexcept {}
};

// Ends once `condition` has held on consecutive frames for more than `delay` seconds
// of game time: a counter adds the frame time while the condition holds and drops to 0
// when it does not, checked once per frame (first when the wait begins). A negative
// delay ends at once. A wait of the runtime's own, not a routine: most of the session's
// routines wait this way on every frame of a play.
struct WaitFor {
    WaitFor(std::function<bool()> c, float d) : condition(std::move(c)), delay(d) {}
    bool await_ready() const noexcept { return !(0.0f <= delay); }
    void await_suspend(Routine::HandleType h);
    void await_resume() const noexcept {}

    std::function<bool()> condition;
    float delay;
};

// WaitFor with the count kept by the routine in `held`, which the wait goes on from: once
// per frame it ends when the count is past `delay`, else when `interrupt` holds, else
// adds the frame's game time while `condition` holds and drops to 0 when it does not.
// For a routine that counts a calm on its own and must also see something else change
// on the frame it changes: its own loop, frame by frame, in one wait that idle frames
// can be jumped over in.
struct HeldCount {
    HeldCount(float& h, float d, std::function<bool()> c, std::function<bool()> i)
        : held(&h), delay(d), condition(std::move(c)), interrupt(std::move(i)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType h);
    void await_resume() const noexcept {}

    float* held;
    float delay;
    std::function<bool()> condition;
    std::function<bool()> interrupt;
};

// Adds the frame's real time to the routine's `count` once per frame and ends on the
// frame it reaches `limit`. While `idle` holds the routine has nothing to do at that
// frame but to set the count back to 0, so idle frames may be jumped over through it
// (Runtime::IdleFrames): a routine that waits on it must do just that when `idle` holds.
struct RealCount {
    RealCount(float& c, float l, std::function<bool()> i)
        : count(&c), limit(l), idle(std::move(i)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType h);
    void await_resume() const noexcept {}

    float* count;
    float limit;
    std::function<bool()> idle;
};

}  // namespace engine
