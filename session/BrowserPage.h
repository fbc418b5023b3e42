#pragma once
// The game on a web page: the window session driven by the page's frame callback, with the
// canvas following the page, touches, the tab's visibility as the pause, and what the page
// reads of the game (window.sortpuzzle in app/web/shell.html calls the exports below).

#include <functional>
#include <memory>
#include <string>

#include "session/WindowSession.h"

/// What the page's report() call answers for the running game: JSON text. The session knows
/// no report of its own; the harness gives this (harness/WindowRun.cpp: the QA recorder, made
/// on the first call, so a page nobody asks records nothing).
using PageReport = std::function<std::string(HeadlessSession&)>;

/// Runs `game` from the page's frame callback until it stops; leaves main at once (nothing
/// after this call runs, and main's locals are not destroyed: the game lives on the heap).
[[noreturn]] void RunInBrowser(std::unique_ptr<WindowSession> game, PageReport report);

extern "C" {
/// The QA report of the running game as JSON text (the headless harness's report; see
/// harness/PlayRecorder.h: its events start at the first call), or "null" before the game
/// runs. Valid until the next call.
const char* sortpuzzle_report();
/// Stores the stage number through the game manager (as a level would) and returns 1; 0
/// when the running scene has no game manager.
int sortpuzzle_set_stage(int stage);
}
