#pragma once
// Asynchronous sequences on C++20 coroutines, stepped by the World's frame loop: the
// effects, orders and opening animations of the game are tasks that await delays, frames,
// tweens and each other.
//
// Names: AsyncTask is the task without a result, Task<T> the one with a result of type T
// (C++ cannot give a class and a class template the same name).
//
// Rules:
//  - A coroutine returning AsyncTask (= Task<void>) or Task<T> starts eagerly: the caller
//    runs its body up to the first suspension, then gets the task back. A body with no
//    suspension has completed when the call returns.
//  - Delay(ms) waits `ms` milliseconds of scaled game time counted on the update step:
//    the task resumes in the continuation pass (frame_order::Continuations) of the
//    first frame whose Time::time is at least the time of the frame it started waiting in
//    plus ms / 1000 (within a microsecond). Delay(1000) awaited before the first frame resumes in
//    the frame that reaches 1.0 s; a time scale of 0.5 doubles that, a time scale of 0 holds it.
//    DelayRealtime(ms) counts unscaled time the same way.
//  - Delay(0) (and a negative delay, taken as 0) still suspends: awaited before the
//    continuation pass of a frame (in Start, Update, a stream subscriber) it resumes in that
//    frame's pass; awaited during the pass (after another wait) it resumes in the next frame.
//  - NextFrame() resumes in the continuation pass of the next frame.
//  - SecondsToMilliseconds(s) turns a delay in seconds (a float tuning value) into whole
//    milliseconds by truncation toward zero, multiplying in single precision.
//  - `co_await task` waits for another task and returns its value; if that task failed, its
//    exception is rethrown at the co_await. A task can have one awaiter at a time.
//  - WhenAll(tasks...) / WhenAll(vector) completes when every task has ended; if some failed
//    it then rethrows the first failure in argument order.
//  - An exception escaping a task's body ends it and fails the task. A failure nobody reads
//    (no awaiter, no GetResult) is reported once to the task error hook (SetTaskErrorHook;
//    by default the engine log) when the last handle goes: at once for a task started
//    fire-and-forget with Forget(). Task is [[nodiscard]], so discarding one unnoticed is a
//    warning (an error in our builds): write `.Forget()`.
//  - The promise accepts any standard awaiter (there is no await_transform): libraries such
//    as the tweens provide their own. Such an awaiter resumes the handle it keeps once, from
//    the frame loop; if its library is torn down first (World destruction) it destroys the
//    handle instead of resuming it, so no game code runs inside a half-destroyed World.
//  - Lifetime: a task's coroutine frame lives until its body ends (or it is destroyed while
//    suspended); the task's result lives as long as any Task handle. Take what the sequence
//    works on as parameters by value (Ref<T> keeps the object alive; use after the engine
//    destroyed it throws DestroyedObjectError, which ends the sequence). Never take raw
//    references or pointers as parameters: the caller's objects may be gone when it resumes.
//  - When a suspended coroutine is destroyed without resuming (its World went away, or the
//    library it awaits dropped it), the task reads cancelled (IsCancelled; awaiting it or
//    GetResult throws TaskCancelledError) and the coroutine awaiting it is destroyed in turn.
//    Cancellation is not reported to the error hook.
//  - Frames and task states come from FramePool: in steady state starting, awaiting and
//    finishing tasks allocate nothing. Main thread only.

#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/flow/Coroutine.h"
#include "platform/flow/FramePool.h"
#include "platform/flow/TaskScheduler.h"

namespace eng {

/// Thrown when reading or awaiting a task whose coroutine was destroyed before it ended.
class TaskCancelledError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Receives every task failure that nothing else read. Must not throw.
using TaskErrorHook = std::function<void(std::exception_ptr)>;
/// Replaces the hook (empty: back to the default, which writes an error to the engine log).
void SetTaskErrorHook(TaskErrorHook hook);
/// Hands an error to the hook (engine use).
void ReportTaskError(std::exception_ptr e) noexcept;
/// The message of an exception_ptr ("unknown error" for non-std exceptions).
std::string DescribeError(std::exception_ptr e);

/// Test helper: records reported task errors while alive, then restores the previous hook.
class TaskErrorCapture {
public:
    TaskErrorCapture();
    ~TaskErrorCapture();
    TaskErrorCapture(const TaskErrorCapture&) = delete;
    TaskErrorCapture& operator=(const TaskErrorCapture&) = delete;
    /// Messages of the reported errors, in order.
    const std::vector<std::string>& Messages() const { return messages_; }

private:
    std::vector<std::string> messages_;
    TaskErrorHook previous_;
};

/// Whole milliseconds of `seconds`, truncated toward zero (NaN gives 0, huge values clamp).
inline int64_t SecondsToMilliseconds(float seconds) {
    float ms = seconds * 1000.0f;
    if (!(ms == ms)) return 0;
    if (ms >= 9.2e18f) return std::numeric_limits<int64_t>::max();
    if (ms <= -9.2e18f) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(ms);
}

namespace detail {

struct TaskStateBase {
    enum class Status : uint8_t { Running, Succeeded, Failed, Cancelled };
    int refs = 0;
    Status status = Status::Running;
    bool observed = false;
    std::exception_ptr error;
    coro::coroutine_handle<> continuation;
    void (*destroy)(TaskStateBase*) noexcept = nullptr;

    void Retain() noexcept { ++refs; }
    void Release() noexcept {
        if (--refs > 0) return;
        if (status == Status::Failed && !observed) ReportTaskError(error);
        destroy(this);
    }
    /// Rethrows a failure or cancellation; marks a failure as read.
    void ThrowIfUnsuccessful() {
        if (status == Status::Failed) {
            observed = true;
            std::rethrow_exception(error);
        }
        if (status == Status::Cancelled) throw TaskCancelledError("the task was cancelled");
        if (status == Status::Running) throw std::logic_error("the task has not ended yet");
    }
};

template <class T>
struct TaskState : TaskStateBase {
    std::optional<T> value;
};
template <>
struct TaskState<void> : TaskStateBase {};

template <class T, class Frames>
void DestroyState(TaskStateBase* s) noexcept {
    auto* st = static_cast<TaskState<T>*>(s);
    st->~TaskState<T>();
    Frames::Free(st, sizeof(TaskState<T>));
}

struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
#if defined(__EMSCRIPTEN__)
    // Handing the awaiting coroutine back (symmetric transfer) is a tail call, which
    // WebAssembly without its tail-call feature cannot make: resume it from here instead. A
    // chain of tasks ending together then nests on the stack, a few frames per task. The
    // resume goes through a function of its own, or the compiler turns a resume right before
    // a suspension into that same tail call.
    [[gnu::noinline]] static void Resume(coro::coroutine_handle<> h) noexcept {
        h.resume();
    }
    template <class P>
    void await_suspend(coro::coroutine_handle<P> h) noexcept {
        coro::coroutine_handle<> next = std::exchange(h.promise().state_->continuation, {});
        h.destroy();  // frees the frame now; the result stays in the state
        if (next) Resume(next);
    }
#else
    template <class P>
    coro::coroutine_handle<> await_suspend(coro::coroutine_handle<P> h) noexcept {
        coro::coroutine_handle<> next = std::exchange(h.promise().state_->continuation, {});
        h.destroy();  // frees the frame now; the result stays in the state
        if (next) return next;
        return coro::noop_coroutine();
    }
#endif
    void await_resume() const noexcept {}
};

template <class T, class Frames>
class BasicPromise;
template <class T, class Frames>
class PromiseCommon;

/// Awaits a task without rethrowing: yields its error (or none). Used by WhenAll.
struct SettleAwaiter {
    TaskStateBase* s;
    bool await_ready() const noexcept { return !s || s->status != TaskStateBase::Status::Running; }
    void await_suspend(coro::coroutine_handle<> h) {
        if (s->continuation) throw std::logic_error("the task is already awaited");
        s->continuation = h;
    }
    std::exception_ptr await_resume() const {
        if (!s) return {};
        if (s->status == TaskStateBase::Status::Failed) {
            s->observed = true;
            return s->error;
        }
        if (s->status == TaskStateBase::Status::Cancelled)
            return std::make_exception_ptr(TaskCancelledError("the task was cancelled"));
        return {};
    }
};

}  // namespace detail

/// A running or finished asynchronous sequence with a result of type T (void for none).
/// Move-only handle; see the rules at the top of this file.
template <class T, class Frames = PooledFrames>
class [[nodiscard]] BasicTask {
public:
    using promise_type = detail::BasicPromise<T, Frames>;
    using State = detail::TaskState<T>;

    BasicTask() = default;
    BasicTask(BasicTask&& o) noexcept : s_(std::exchange(o.s_, nullptr)) {}
    BasicTask& operator=(BasicTask&& o) noexcept {
        if (this != &o) {
            Reset();
            s_ = std::exchange(o.s_, nullptr);
        }
        return *this;
    }
    BasicTask(const BasicTask&) = delete;
    BasicTask& operator=(const BasicTask&) = delete;
    ~BasicTask() { Reset(); }

    /// Holds a task (not default-constructed, moved from or forgotten).
    bool Valid() const { return s_ != nullptr; }
    bool IsDone() const { return s_ && s_->status != State::Status::Running; }
    bool IsSucceeded() const { return s_ && s_->status == State::Status::Succeeded; }
    bool IsFailed() const { return s_ && s_->status == State::Status::Failed; }
    bool IsCancelled() const { return s_ && s_->status == State::Status::Cancelled; }

    /// Fire-and-forget: drops this handle; the sequence runs on, and a failure goes to the
    /// task error hook.
    void Forget() { Reset(); }

    /// The result of an ended task; rethrows its failure (marking it read), throws
    /// TaskCancelledError if cancelled and std::logic_error if it is still running or empty.
    decltype(auto) GetResult() {
        if (!s_) throw std::logic_error("empty task");
        s_->ThrowIfUnsuccessful();
        if constexpr (!std::is_void_v<T>) return static_cast<T&>(*s_->value);
    }

    struct Awaiter {
        State* s;
        bool await_ready() const {
            if (!s) throw std::logic_error("awaiting an empty task");
            return s->status != State::Status::Running;
        }
        void await_suspend(coro::coroutine_handle<> h) {
            if (s->continuation) throw std::logic_error("the task is already awaited");
            s->continuation = h;
        }
        T await_resume() {
            s->ThrowIfUnsuccessful();
            if constexpr (!std::is_void_v<T>) return std::move(*s->value);
        }
    };
    /// Awaiting moves the value out of the task (await a task once for its value).
    Awaiter operator co_await() const noexcept { return Awaiter{s_}; }

    /// Engine use (WhenAll and friends).
    detail::TaskStateBase* StateBase() const { return s_; }

private:
    friend class detail::PromiseCommon<T, Frames>;
    explicit BasicTask(State* s) : s_(s) {}
    void Reset() {
        if (s_) std::exchange(s_, nullptr)->Release();
    }
    State* s_ = nullptr;
};

template <class T>
using Task = BasicTask<T, PooledFrames>;
/// A task without a result.
using AsyncTask = Task<void>;

namespace detail {

template <class T, class Frames>
class PromiseCommon {
public:
    static void* operator new(std::size_t n) { return Frames::Allocate(n); }
    static void operator delete(void* p, std::size_t n) noexcept { Frames::Free(p, n); }

    PromiseCommon() {
        void* mem = Frames::Allocate(sizeof(TaskState<T>));
        state_ = new (mem) TaskState<T>();
        state_->refs = 1;  // the coroutine's own reference, dropped with the frame
        state_->destroy = &DestroyState<T, Frames>;
    }
    PromiseCommon(const PromiseCommon&) = delete;
    PromiseCommon& operator=(const PromiseCommon&) = delete;
    ~PromiseCommon() {
        TaskStateBase* s = state_;
        if (s->status != TaskStateBase::Status::Running) {
            s->Release();
            return;
        }
        // Destroyed while suspended: cancel, and take down the coroutine awaiting it.
        s->status = TaskStateBase::Status::Cancelled;
        coro::coroutine_handle<> waiter = std::exchange(s->continuation, {});
        s->Release();
        if (waiter) waiter.destroy();
    }

    BasicTask<T, Frames> get_return_object() {
        state_->Retain();
        return BasicTask<T, Frames>(state_);
    }
    coro::suspend_never initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void unhandled_exception() noexcept {
        state_->status = TaskStateBase::Status::Failed;
        state_->error = std::current_exception();
    }

    TaskState<T>* state_;
};

template <class T, class Frames>
class BasicPromise : public PromiseCommon<T, Frames> {
public:
    template <class U = T>
    void return_value(U&& v) {
        this->state_->value.emplace(std::forward<U>(v));
        this->state_->status = TaskStateBase::Status::Succeeded;
    }
};

template <class Frames>
class BasicPromise<void, Frames> : public PromiseCommon<void, Frames> {
public:
    void return_void() noexcept { this->state_->status = TaskStateBase::Status::Succeeded; }
};

template <class X>
struct IsTask : std::false_type {};
template <class T, class F>
struct IsTask<BasicTask<T, F>> : std::true_type {};

}  // namespace detail

// --- awaitables ------------------------------------------------------------------------------

/// Awaiter of a wait on the current World's scheduler (Delay, DelayRealtime, NextFrame).
struct SchedulerWait {
    TaskScheduler::Clock clock;
    double amount;  // seconds for the time clocks; unused for frames

    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<> h) const {
        TaskScheduler::Current().Add(clock, amount, h);
    }
    void await_resume() const noexcept {}
};

/// Waits `ms` milliseconds of scaled game time (see the rules above; negative counts as 0).
inline SchedulerWait Delay(int64_t ms) {
    return {TaskScheduler::Clock::Scaled, ms > 0 ? static_cast<double>(ms) / 1000.0 : 0.0};
}
/// Waits `ms` milliseconds of real (unscaled) time.
inline SchedulerWait DelayRealtime(int64_t ms) {
    return {TaskScheduler::Clock::Realtime, ms > 0 ? static_cast<double>(ms) / 1000.0 : 0.0};
}
/// Waits for the continuation pass of the next frame.
inline SchedulerWait NextFrame() {
    return {TaskScheduler::Clock::Frame, 0.0};
}

/// Completes when every task has ended; then rethrows the first failure in argument order.
template <class... Tasks,
          class = std::enable_if_t<(detail::IsTask<std::decay_t<Tasks>>::value && ...)>>
AsyncTask WhenAll(Tasks... tasks) {
    if constexpr (sizeof...(Tasks) > 0) {
        std::exception_ptr errors[] = {co_await detail::SettleAwaiter{tasks.StateBase()}...};
        for (auto& e : errors)
            if (e) std::rethrow_exception(e);
    }
    co_return;
}

/// As above, for a list of tasks (which the coroutine keeps until it ends).
template <class F>
AsyncTask WhenAll(std::vector<BasicTask<void, F>> tasks) {
    std::exception_ptr first;
    for (auto& t : tasks) {
        std::exception_ptr e = co_await detail::SettleAwaiter{t.StateBase()};
        if (e && !first) first = e;
    }
    if (first) std::rethrow_exception(first);
}

/// The values of a list of tasks, in list order, once all have ended.
template <class T, class F, class = std::enable_if_t<!std::is_void_v<T>>>
Task<std::vector<T>> WhenAll(std::vector<BasicTask<T, F>> tasks) {
    std::exception_ptr first;
    for (auto& t : tasks) {
        std::exception_ptr e = co_await detail::SettleAwaiter{t.StateBase()};
        if (e && !first) first = e;
    }
    if (first) std::rethrow_exception(first);
    std::vector<T> out;
    out.reserve(tasks.size());
    for (auto& t : tasks) out.push_back(std::move(t.GetResult()));
    co_return out;
}

}  // namespace eng
