#pragma once
// Listeners told of every task failure the task layer reports (each failure the task error
// hook receives, see AsyncTask.h), whether or not the log is on: the game switches its log
// off after start, and the QA harness still records every failure.

#include <exception>
#include <functional>

namespace eng {

/// Called with each reported failure, before the hook. Must not throw (a throw is dropped).
using TaskErrorListener = std::function<void(std::exception_ptr)>;
/// Adds a listener until RemoveTaskErrorListener(id). Main thread only.
int AddTaskErrorListener(TaskErrorListener listener);
void RemoveTaskErrorListener(int id);

}  // namespace eng
