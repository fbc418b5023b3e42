#pragma once
// Files the harness writes for the caller (the QA report, the solver's taps): each is written
// whole or not at all. A regular file (or a new one) is written beside the target and renamed
// over it, so a failed write (a full disk) leaves the old file as it was; a device, pipe or
// other non-regular file (/dev/stdout) is written straight into. Every write and the close
// are checked.

#include <string>
#include <string_view>

/// Writes `data` to `path`. On failure returns false, leaves no temporary file and sets
/// `error` to "cannot write PATH: REASON".
bool WriteOutputFile(const std::string& path, std::string_view data, std::string& error);
