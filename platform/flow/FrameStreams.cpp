#include "platform/flow/FrameStreams.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

namespace eng {

namespace {
constexpr double kTolerance = 1e-6;

// The frame loop is the publisher here: a failing subscriber is logged, and the frame (and
// the next publications) go on.
template <class F>
void Guarded(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string(what) + " failed: " + e.what());
    } catch (...) {
        Log::Error(std::string(what) + " failed");
    }
}
}  // namespace

void TimerHandle::Dispose() {
    if (cancelled_) *cancelled_ = true;
}

bool TimerHandle::Pending() const {
    return cancelled_ && !*cancelled_ && !alive_.expired();
}

FrameStreams::FrameStreams(World& world) : world_(world) {
    updateHook_ = world_.AddFrameHook(frame_order::Streams, [this] { RunUpdatePass(); });
    fixedHook_ = world_.AddFrameHook(frame_order::FixedStreams, [this] {
        Guarded("fixed-step stream subscriber",
                [this] { fixed_.Publish(world_.GetTime().frameCount); });
    });
}

FrameStreams::~FrameStreams() {
    world_.RemoveFrameHook(updateHook_);
    world_.RemoveFrameHook(fixedHook_);
    for (auto& t : timers_) *t.done = true;
}

TimerHandle FrameStreams::Arm(double seconds, bool realtime, std::function<void()> fn) {
    if (!(seconds > 0)) seconds = 0;  // negative and NaN fire at the next timer pass
    const Time& t = world_.GetTime();
    double now = realtime ? t.unscaledTime : t.time;
    auto done = std::make_shared<bool>(false);
    timers_.push_back(Timer{now + seconds, realtime, done, std::move(fn)});
    return TimerHandle(done, alive_);
}

void FrameStreams::RunUpdatePass() {
    const Time& t = world_.GetTime();
    Guarded("per-frame stream subscriber", [&] { update_.Publish(t.frameCount); });
    // Timers armed by a callback of this pass wait for the next one.
    const size_t n = timers_.size();
    bool any = false;
    for (size_t i = 0; i < n; ++i) {
        Timer& tm = timers_[i];
        if (*tm.done) {
            any = true;
            continue;
        }
        double now = tm.realtime ? t.unscaledTime : t.time;
        if (now + kTolerance < tm.due) continue;
        *tm.done = true;
        any = true;
        auto fn = std::move(tm.fn);  // timers_ may grow while it runs
        Guarded("timer callback", [&] {
            if (fn) fn();
        });
    }
    if (any)
        timers_.erase(
            std::remove_if(timers_.begin(), timers_.end(), [](const Timer& x) { return *x.done; }),
            timers_.end());
}

}  // namespace eng
