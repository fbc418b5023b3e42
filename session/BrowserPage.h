#pragma once
// The game on a web page: the window session driven by the page's frame callback, with the
// canvas following the page, touches, the tab's visibility as the pause, and what the page
// reads of the game (window.sortpuzzle in app/web/shell.html calls the exports below).

#include <memory>

#include "session/WindowSession.h"

/// Runs `game` from the page's frame callback until it stops; leaves main at once (nothing
/// after this call runs, and main's locals are not destroyed: the game lives on the heap).
[[noreturn]] void RunInBrowser(std::unique_ptr<WindowSession> game);

extern "C" {
/// The QA report of the running game as JSON text (the headless harness's report; see
/// harness/PlayRecorder.h), or "null" before the game runs. Valid until the next call.
const char* sortpuzzle_report();
/// Stores the stage number through the game manager (as a level would) and returns 1; 0
/// when the running scene has no game manager.
int sortpuzzle_set_stage(int stage);
}
