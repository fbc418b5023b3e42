/*
 * Keeps the one global hook that task failures are reported to, with the engine log as fallback,
 * and turns exceptions into text for it.
 */
#include "platform/flow/AsyncTask.h"

#include "platform/core/Log.h"

namespace eng {

namespace {
TaskErrorHook& Hook() {
    static TaskErrorHook hook;
    return hook;
}
}  // namespace

void SetTaskErrorHook(TaskErrorHook hook) {
    Hook() = std::move(hook);
}

std::string DescribeError(std::exception_ptr e) {
    // Rethrowing a null exception_ptr is undefined, so it is answered first.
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
    // The hook holds this object's address, so nested captures must end in reverse order of
    // creation.
    Hook() = [this](std::exception_ptr e) { messages_.push_back(DescribeError(e)); };
}

TaskErrorCapture::~TaskErrorCapture() {
    Hook() = std::move(previous_);
}

}  // namespace eng
