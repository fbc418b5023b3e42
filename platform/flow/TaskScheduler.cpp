#include "platform/flow/TaskScheduler.h"

#include <algorithm>
#include <exception>

#include "platform/flow/AsyncTask.h"

namespace eng {

namespace {
constexpr double kTolerance = 1e-6;
}

TaskScheduler::TaskScheduler(World& world) : world_(world) {
    hook_ = world_.AddFrameHook(FramePhase::AfterUpdate, 200, [this] { RunPass(); });
}

TaskScheduler::~TaskScheduler() {
    world_.RemoveFrameHook(hook_);
    if (cached_ == this) {
        cached_ = nullptr;
        cachedWorld_ = nullptr;
    }
    if (running_ == this) running_ = nullptr;
    // A waiting coroutine is referenced only from here; destroying it unwinds its locals and
    // cascades to whoever awaited it (see AsyncTask.h).
    auto waits = std::move(waits_);
    waits_.clear();
    for (auto& w : waits)
        if (w.h) w.h.destroy();
}

TaskScheduler& TaskScheduler::Lookup() {
    World& w = World::Current();
    if (&w == cachedWorld_ && cached_) return *cached_;
    TaskScheduler& s = w.Service<TaskScheduler>();
    cachedWorld_ = &w;
    cached_ = &s;
    return s;
}

void TaskScheduler::RunPass() {
    TaskScheduler* prev = running_;
    running_ = this;
    const Time& t = world_.GetTime();
    const double scaled = t.time + kTolerance;
    const double real = t.unscaledTime + kTolerance;
    const double frame = static_cast<double>(t.frameCount);
    const size_t n = waits_.size();
    bool any = false;
    for (size_t i = 0; i < n; ++i) {
        Wait& w = waits_[i];
        bool due = w.clock == Clock::Scaled     ? scaled >= w.due
                   : w.clock == Clock::Realtime ? real >= w.due
                                                : frame > w.due;
        if (!due) continue;
        coro::coroutine_handle<> h = w.h;
        w.h = {};
        any = true;
        try {
            h.resume();  // may append to waits_: `w` is not used after this
        } catch (...) {
            ReportTaskError(std::current_exception());  // only foreign coroutine types throw
        }
    }
    if (any)
        waits_.erase(std::remove_if(waits_.begin(), waits_.end(), [](const Wait& w) { return !w.h; }),
                     waits_.end());
    running_ = prev;
}

}  // namespace eng
