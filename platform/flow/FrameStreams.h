#pragma once
// Per-frame streams and one-shot timers of a World: "every frame", "every fixed step" and
// "call this once after so many seconds", stepped by the World's frame loop.
//
// Rules:
//  - EveryUpdate() publishes once per frame at frame_order::Streams (FrameOrder.h), after
//    all component updates and before due task continuations and tweens. The value is the
//    frame count (Time::frameCount).
//  - EveryFixedUpdate() publishes once per fixed step at frame_order::FixedStreams, after
//    fixed-step tweens and physics. The value is the frame count too.
//  - Both are ordinary EventStreams: filter with Where, bind to a component with AddTo or
//    Subscribe(component, fn). A subscriber added during the pass gets the next one.
//  - Timer(seconds, fn) calls fn once, on the first frame whose scaled time is at least
//    `seconds` past the time of the frame it was armed in (a time scale of 0 holds it);
//    TimerRealtime counts unscaled time. Due timers run at frame_order::Streams, right after
//    EveryUpdate's publication, in arming order. A timer of 0 s (or less) armed before that
//    point of a frame fires in the same frame; one armed during the timer pass or later fires
//    in the next frame. Times compare with a tolerance of a microsecond, so ten frames of
//    0.1 s reach a timer of 1 s.
//  - TimerHandle::Dispose cancels a timer that has not fired (idempotent; dropping the handle
//    does not cancel).
//  - The frame loop is the publisher of these streams and timers, so an exception thrown by a
//    subscriber or a timer callback is written to the engine log instead of leaving Tick: the
//    rest of that publication is skipped (as for any stream), other timers still run, and the
//    next frame publishes as usual.
//  - The streams and timers live in the World's FrameStreams service and end with it.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/flow/EventStream.h"
#include "platform/scene/World.h"

namespace eng {

class FrameStreams;

/// A one-shot timer. Copyable token; Dispose cancels.
class TimerHandle {
public:
    TimerHandle() = default;
    /// Cancels the timer if it has not fired yet. Safe after the World is gone.
    void Dispose();
    /// Not fired and not cancelled (and its World alive).
    bool Pending() const;

private:
    friend class FrameStreams;
    TimerHandle(std::shared_ptr<bool> cancelled, std::weak_ptr<int> worldAlive)
        : cancelled_(std::move(cancelled)), alive_(std::move(worldAlive)) {}
    std::shared_ptr<bool> cancelled_;  // true once fired or cancelled
    std::weak_ptr<int> alive_;
};

/// Per-World service behind EveryUpdate, EveryFixedUpdate and the timers.
class FrameStreams {
public:
    explicit FrameStreams(World& world);
    ~FrameStreams();
    FrameStreams(const FrameStreams&) = delete;
    FrameStreams& operator=(const FrameStreams&) = delete;

    EventStream<int64_t>& Update() { return update_; }
    EventStream<int64_t>& FixedUpdate() { return fixed_; }

    /// One-shot timer after `seconds` of scaled (realtime = false) or unscaled time.
    TimerHandle Arm(double seconds, bool realtime, std::function<void()> fn);

private:
    void RunUpdatePass();
    struct Timer {
        double due;
        bool realtime;
        std::shared_ptr<bool> done;
        std::function<void()> fn;
    };
    World& world_;
    EventStream<int64_t> update_, fixed_;
    std::vector<Timer> timers_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    int updateHook_ = 0, fixedHook_ = 0;
};

/// The current World's per-frame stream (see the rules above).
inline EventStream<int64_t>& EveryUpdate() {
    return World::Current().Service<FrameStreams>().Update();
}
/// The current World's per-fixed-step stream.
inline EventStream<int64_t>& EveryFixedUpdate() {
    return World::Current().Service<FrameStreams>().FixedUpdate();
}
/// Calls `fn` once after `seconds` of scaled game time (current World).
inline TimerHandle Timer(double seconds, std::function<void()> fn) {
    return World::Current().Service<FrameStreams>().Arm(seconds, false, std::move(fn));
}
/// Calls `fn` once after `seconds` of real (unscaled) time (current World).
inline TimerHandle TimerRealtime(double seconds, std::function<void()> fn) {
    return World::Current().Service<FrameStreams>().Arm(seconds, true, std::move(fn));
}

}  // namespace eng
