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

/// The last frame a run without --autoplay plays: --frames, else the script's last event
/// and 10 simulated seconds more.
int LastFrame(const CommandLine& cl, const std::vector<ScriptEvent>& script);

/// The exit code of a QA run that played to its end: 0, or kTaskErrorsExit when a task
/// failed during it (the report's "errors").
inline constexpr int kTaskErrorsExit = 3;
int PlayedExitCode(HeadlessSession& session);

/// Runs the command line's headless session. Returns the process exit code: 0 on success,
/// 1 when the scene, the deal or the script cannot be used or the report cannot be written
/// (one line on stderr), 3 when a task failed during the run.
int RunHeadless(const CommandLine& cl);
