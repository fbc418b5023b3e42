#pragma once
// The per-World list of suspended tasks waiting on time or frames, resumed by the frame loop.
// Game code does not use it directly: it is what Delay, DelayRealtime and NextFrame await.
//
// Rules:
//  - Due waits resume at FramePhase::AfterUpdate order 200 (after per-frame streams and
//    timers, before tweens), in the order they were registered.
//  - A wait registered while the pass runs (a resumed task awaiting again) is looked at from
//    the next pass on, so no task can spin inside one frame.
//  - Scaled waits compare against Time::time, real-time waits against Time::unscaledTime,
//    both with a tolerance of a microsecond; frame waits resume in a later frame than the one
//    they were registered in.
//  - Destroying the World (its services) destroys every waiting coroutine frame without
//    resuming it: locals and parameters (and the Refs among them) are released, the task
//    reads cancelled, and tasks awaiting it are destroyed the same way.

#include <cstdint>
#include <vector>

#include "platform/flow/Coroutine.h"
#include "platform/scene/World.h"

namespace eng {

class TaskScheduler {
public:
    enum class Clock : uint8_t { Scaled, Realtime, Frame };

    explicit TaskScheduler(World& world);
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    /// The scheduler of the World running now (of the pass running, inside one).
    /// Throws std::logic_error when no World exists.
    static TaskScheduler& Current() {
        if (running_) return *running_;
        return Lookup();
    }

    /// The clock value a wait on `c` compares against (seconds, or the frame count).
    double Now(Clock c) const {
        const Time& t = world_.GetTime();
        switch (c) {
            case Clock::Scaled: return t.time;
            case Clock::Realtime: return t.unscaledTime;
            default: return static_cast<double>(t.frameCount);
        }
    }
    /// Resumes `h` at the first pass where Now(c) reaches `due` (for Frame: exceeds it).
    void Add(Clock c, double due, coro::coroutine_handle<> h) { waits_.push_back(Wait{due, h, c}); }

    /// Runs one pass of due continuations (the frame hook calls it; benchmarks too).
    void RunPass();
    size_t WaitingCount() const { return waits_.size(); }

private:
    static TaskScheduler& Lookup();
    struct Wait {
        double due;
        coro::coroutine_handle<> h;
        Clock clock;
    };
    World& world_;
    std::vector<Wait> waits_;
    int hook_ = 0;
    static inline TaskScheduler* running_ = nullptr;
    static inline World* cachedWorld_ = nullptr;
    static inline TaskScheduler* cached_ = nullptr;
};

}  // namespace eng
