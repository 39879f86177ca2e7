#include "engine/Routine.h"

#include <exception>
#include <vector>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Sanitizers.h"

namespace engine {
namespace detail {

// Under AddressSanitizer frames come straight from the heap, so a frame used after
// its routine ended is reported instead of silently sharing a pooled block.
#ifdef MATCH3_ASAN
void* AllocateRoutineFrame(std::size_t size) {
    return ::operator new(size);
}
void FreeRoutineFrame(void* p, std::size_t) {
    ::operator delete(p);
}
#else
namespace {

// Coroutine frames come and go with every bomb and every chip; a free list per size
// class keeps them off the general heap.
constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 32;  // frames up to 2 KiB are pooled

struct FramePool {
    std::vector<void*> free[kClasses];
    ~FramePool() {
        for (auto& list : free)
            for (void* p : list) ::operator delete(p);
    }
};

FramePool& Pool() {
    static FramePool pool;
    return pool;
}

}  // namespace

void* AllocateRoutineFrame(std::size_t size) {
    const std::size_t cls = (size + kGranule - 1) / kGranule;
    if (cls >= kClasses) return ::operator new(size);
    auto& list = Pool().free[cls];
    if (!list.empty()) {
        void* p = list.back();
        list.pop_back();
        return p;
    }
    return ::operator new(cls* kGranule);
}

void FreeRoutineFrame(void* p, std::size_t size) {
    const std::size_t cls = (size + kGranule - 1) / kGranule;
    if (cls >= kClasses) {
        ::operator delete(p);
        return;
    }
    Pool().free[cls].push_back(p);
}
#endif

void Suspend(Routine::HandleType h, RoutineWait wait) {
    wait.frame = FrameNumber();
    auto& promise = h.promise();
    promise.wait = std::move(wait);
    if (promise.task) promise.task->leaf = h;
}

// The common waits fill the promise's wait in place: most routines wait a frame or a
// time every frame, and building and moving a whole wait (a function and a task
// pointer) each time was a good part of a frame.
void SuspendOnClock(Routine::HandleType h, RoutineWait::Kind kind, double until) {
    auto& promise = h.promise();
    RoutineWait& w = promise.wait;
    w.kind = kind;
    w.until = until;
    if (w.condition) w.condition = nullptr;
    if (w.interrupt) w.interrupt = nullptr;
    w.counter = nullptr;
    if (w.task) w.task.reset();
    w.frame = FrameNumber();
    if (promise.task) promise.task->leaf = h;
}

double GameClock() {
    return Runtime::Current().time();
}
double RealClock() {
    return Runtime::Current().unscaledTime();
}
uint64_t FrameNumber() {
    return Runtime::Current().frameCount();
}

}  // namespace detail

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    auto& promise = h.promise();
    RoutineTask* task = promise.task;
    if (promise.parent && !(task && task->stopRequested)) {
        if (task) task->leaf = promise.parent;
        return promise.parent;
    }
    if (task && !promise.parent) task->done = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("Engine", "Routine", std::string("routine failed: ") + e.what());
    } catch (...) {
        Log::Error("Engine", "Routine", "routine failed with an unknown error");
    }
    // The whole chain of awaiting routines ends, not only this one.
    if (task) task->stopRequested = true;
}

std::coroutine_handle<> Routine::await_suspend(HandleType awaiting) noexcept {
    auto& child = handle_.promise();
    child.task = awaiting.promise().task;
    child.parent = awaiting;
    if (child.task) child.task->leaf = handle_;
    return handle_;
}

void RoutineRef::Stop() {
    if (IsRunning() && Runtime::HasCurrent()) Runtime::Current().StopRoutine(task_);
}

void RoutineRef::await_suspend(Routine::HandleType awaiting) noexcept {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Task;
    w.task = task_;
    detail::Suspend(awaiting, std::move(w));
}

void NextFrame::await_suspend(Routine::HandleType h) const {
    detail::SuspendOnClock(h, RoutineWait::Kind::NextFrame, 0);
}

void UntilWoken::await_suspend(Routine::HandleType h) const {
    detail::SuspendOnClock(h, RoutineWait::Kind::Woken, 0);
    if (RoutineTask* task = h.promise().task) {
        task->asleep = true;
        task->wakesAlone = alone;
        if (!alone) Runtime::Current().AsleepRoutine();
    }
}

void Seconds::await_suspend(Routine::HandleType h) const {
    detail::SuspendOnClock(h, RoutineWait::Kind::GameTime, detail::GameClock() + seconds);
}

void RealSeconds::await_suspend(Routine::HandleType h) const {
    detail::SuspendOnClock(h, RoutineWait::Kind::RealTime, detail::RealClock() + seconds);
}

void Until::await_suspend(Routine::HandleType h) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Until;
    w.condition = std::move(condition);
    detail::Suspend(h, std::move(w));
}

void While::await_suspend(Routine::HandleType h) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::While;
    w.condition = std::move(condition);
    detail::Suspend(h, std::move(w));
}

void WaitFor::await_suspend(Routine::HandleType h) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::HeldFor;
    w.held = condition() ? 0.0f + Runtime::Current().deltaTime() : 0.0f;
    w.delay = delay;
    w.condition = std::move(condition);
    detail::Suspend(h, std::move(w));
}

void HeldCount::await_suspend(Routine::HandleType h) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::HeldFor;
    w.counter = held;
    w.delay = delay;
    w.condition = std::move(condition);
    w.interrupt = std::move(interrupt);
    detail::Suspend(h, std::move(w));
}

void RealCount::await_suspend(Routine::HandleType h) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::RealCount;
    w.counter = count;
    w.delay = limit;
    w.condition = std::move(idle);
    detail::Suspend(h, std::move(w));
}

}  // namespace engine
