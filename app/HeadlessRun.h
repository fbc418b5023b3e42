#pragma once
// The headless mode of the app: loads a scene, applies a --deal, plays a --input script
// frame by frame at 60 frames a second through the real input path, and writes a --report.

#include "app/CommandLine.h"

/// Runs the command line's headless session. Returns the process exit code: 0 on success,
/// 1 when the scene, the deal or the script cannot be used (one line on stderr).
int RunHeadless(const CommandLine& cl);
