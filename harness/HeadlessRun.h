#pragma once
// The headless mode of the app: loads a scene, applies a --deal, plays a --input script
// frame by frame at 60 frames a second through the real input path, and writes a --report.

#include <optional>
#include <vector>

#include "app/CommandLine.h"
#include "session/HeadlessSession.h"

/// The --deal and --input of a command line, read and checked (throws SessionError).
struct RunInputs {
    std::optional<Deal> deal;
    std::vector<ScriptEvent> script;
};
RunInputs ReadRunInputs(const CommandLine& cl);

/// Asks the session's recorder (RecorderOf: attached now if it has none) for the command
/// line's node snapshots (nothing without --snapshot-frames). Call before the scene loads.
void RequestSnapshots(const CommandLine& cl, HeadlessSession& session);

/// Writes the session's QA report to cl.reportFile when one is asked for (throws SessionError).
/// The recorder should watch from the start (RecordedSession, or RecorderOf before the load),
/// or the report's events begin late.
void WriteReport(const CommandLine& cl, HeadlessSession& session);

/// Runs the command line's headless session. Returns the process exit code: 0 on success,
/// 1 when the scene, the deal or the script cannot be used (one line on stderr).
int RunHeadless(const CommandLine& cl);
