#pragma once
// The window modes of the app: the game in a GLFW window, or one frame rendered offscreen to
// a PNG (--screenshot), both through the same session as the headless mode (scene files,
// --deal, --seed, and for screenshots the --input script at 60 frames a second).
// It is the harness's, not the session's: it reads --deal and --input through the harness,
// the screenshot mode is a QA tool, and it decides whether the window gets the QA recorder
// (only with --report); the window itself is session/WindowSession.h.

#include "app/CommandLine.h"

/// Runs the window or screenshot mode. Returns the exit code: 0 on success, 1 when there is
/// no display or GLES 3.0 (one line that suggests --headless), or the scene, deal, script or
/// PNG cannot be used; a screenshot run whose tasks failed exits 3 (HeadlessRun.h).
int RunWindow(const CommandLine& cl);
