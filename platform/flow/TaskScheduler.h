#pragma once
// The per-World list of suspended tasks waiting on time or frames, resumed by the frame loop.
// Game code does not use it directly: it is what Delay, DelayRealtime and NextFrame await.
//
// Rules:
//  - Due waits resume at frame_order::Continuations (after per-frame streams and timers,
//    before tweens; FrameOrder.h): first the scaled-time waits, then the real-time waits, then the
//    frame waits, each group in the order it was registered.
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
            case Clock::Scaled:
                return t.time;
            case Clock::Realtime:
                return t.unscaledTime;
            default:
                return static_cast<double>(t.frameCount);
        }
    }
    /// Resumes `h` at the first pass where Now(c) reaches Now(c) + `seconds` (for Frame: at
    /// the first pass of a later frame; `seconds` is ignored).
    void Add(Clock c, double seconds, coro::coroutine_handle<> h) {
        waits_[static_cast<int>(c)].Push(Wait{Now(c) + seconds, h});
    }

    /// Runs one pass of due continuations (the frame hook calls it; benchmarks too).
    void RunPass();
    size_t WaitingCount() const { return waits_[0].count + waits_[1].count + waits_[2].count; }

private:
    static TaskScheduler& Lookup();
    struct Wait {
        double due;
        coro::coroutine_handle<> h;
    };
    // A growable array whose common path (room left) stays tiny enough to inline into every
    // await; growth is out of line.
    struct WaitList {
        std::vector<Wait> slots;  // slots.size() is the capacity
        size_t count = 0;
        void Push(Wait w) {
            if (count < slots.size()) [[likely]]
                slots[count++] = w;
            else
                PushSlow(w);
        }
        void PushSlow(Wait w);
    };
    template <class Due>
    void RunList(WaitList& list, Due due);
    World& world_;
    WaitList waits_[3];  // by Clock
    int hook_ = 0;
    static inline TaskScheduler* running_ = nullptr;
    static inline World* cachedWorld_ = nullptr;
    static inline TaskScheduler* cached_ = nullptr;
};

}  // namespace eng
