#include "platform/flow/TaskScheduler.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/flow/AsyncTask.h"

namespace eng {

namespace {
constexpr double kTolerance = 1e-6;
}

TaskScheduler::TaskScheduler(World& world) : world_(world) {
    hook_ = world_.AddFrameHook(frame_order::Continuations, [this] { RunPass(); });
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
    for (auto& list : waits_) {
        auto waits = std::move(list.slots);
        size_t n = std::exchange(list.count, 0);
        list.slots.clear();
        for (size_t i = 0; i < n; ++i)
            if (waits[i].h) waits[i].h.destroy();
    }
}

TaskScheduler& TaskScheduler::Lookup() {
    World& w = World::Current();
    if (&w == cachedWorld_ && cached_) return *cached_;
    TaskScheduler& s = w.Service<TaskScheduler>();
    cachedWorld_ = &w;
    cached_ = &s;
    return s;
}

void TaskScheduler::WaitList::PushSlow(Wait w) {
    slots.resize(std::max<size_t>(16, slots.size() * 2));
    slots[count++] = w;
}

template <class Due>
void TaskScheduler::RunList(WaitList& list, Due due) {
    // Compacts in place: entries not yet due slide down, then the ones registered during
    // this pass follow them, keeping registration order without a second scan. Entries added
    // during the pass sit past `n` and wait for the next pass.
    const size_t n = list.count;
    size_t keep = 0;
    for (size_t i = 0; i < n; ++i) {
        Wait w = list.slots[i];  // by value: a resume may reallocate the slots
        if (!due(w.due)) {
            list.slots[keep++] = w;
            continue;
        }
        try {
            w.h.resume();
        } catch (...) {
            ReportTaskError(std::current_exception());  // only foreign coroutine types throw
        }
    }
    if (keep != n) {
        for (size_t i = n; i < list.count; ++i) list.slots[keep++] = list.slots[i];
        list.count = keep;
    }
}

void TaskScheduler::RunPass() {
    TaskScheduler* prev = running_;
    running_ = this;
    const Time& t = world_.GetTime();
    const double scaled = t.time + kTolerance;
    const double real = t.unscaledTime + kTolerance;
    const double frame = static_cast<double>(t.frameCount);
    RunList(waits_[0], [scaled](double d) { return scaled >= d; });
    RunList(waits_[1], [real](double d) { return real >= d; });
    RunList(waits_[2], [frame](double d) { return frame > d; });
    running_ = prev;
}

}  // namespace eng
