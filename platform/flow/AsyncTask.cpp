/*
 * Passes task errors to the registered listeners in the order they were added, then to the one
 * hook, or to the engine log if none is set. Listeners and hook live in function-local statics
 * without locking. TaskErrorCapture swaps only the hook, so listeners still hear errors meanwhile.
 */
#include "platform/flow/AsyncTask.h"

#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/flow/TaskErrorListeners.h"

namespace eng {

namespace {
TaskErrorHook& Hook() {
    static TaskErrorHook hook;
    return hook;
}
std::vector<std::pair<int, TaskErrorListener>>& Listeners() {
    static std::vector<std::pair<int, TaskErrorListener>> listeners;
    return listeners;
}
}  // namespace

int AddTaskErrorListener(TaskErrorListener listener) {
    // Ids are not reused, so removing a stale one does nothing.
    static int lastId = 0;
    Listeners().emplace_back(++lastId, std::move(listener));
    return lastId;
}

void RemoveTaskErrorListener(int id) {
    auto& listeners = Listeners();
    for (auto it = listeners.begin(); it != listeners.end(); ++it)
        if (it->first == id) {
            listeners.erase(it);
            return;
        }
}

void SetTaskErrorHook(TaskErrorHook hook) {
    Hook() = std::move(hook);
}

std::string DescribeError(std::exception_ptr e) {
    if (!e) return "no error";
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& x) {
        return x.what();
    } catch (...) {
        return "unknown error";
    }
}

void ReportTaskError(std::exception_ptr e) noexcept {
    // A copy: a listener may remove itself (or another) while it is told.
    std::vector<std::pair<int, TaskErrorListener>> listeners;
    try {
        // If copying throws, the list stays empty and the hook is still told.
        listeners = Listeners();
    } catch (...) {
    }
    for (auto& [id, listener] : listeners) {
        // A throwing listener does not stop the later ones.
        try {
            listener(e);
        } catch (...) {
        }
    }
    try {
        if (Hook())
            Hook()(e);
        else
            Log::Error("unhandled error in an async task: " + DescribeError(e));
    } catch (...) {
        // A reporting hook that throws must not take the frame loop down with it.
    }
}

TaskErrorCapture::TaskErrorCapture() : previous_(Hook()) {
    // The hook keeps a pointer to this capture, so nested captures must end in reverse order, or a
    // dead one's hook is put back.
    Hook() = [this](std::exception_ptr e) { messages_.push_back(DescribeError(e)); };
}

TaskErrorCapture::~TaskErrorCapture() {
    Hook() = std::move(previous_);
}

}  // namespace eng
