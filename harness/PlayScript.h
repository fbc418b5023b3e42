#pragma once
// Frame-stamped input for headless runs (QA scripts, level designers' replays). A script is
// a JSON list of events, each with "frame" (1 is the first frame) and one action:
//   {"frame": 10, "key": "S"}        key pressed in that frame, released in the next: "A".."Z",
//                                    "0".."9", "Space", "Enter", "Backspace", "Escape", "Up",
//                                    "Down", "Left", "Right" (any case; eng::KeyFromName)
//   {"frame": 20, "tap": 3}          a touch at the screen point of container 3 (from 1, board
//                                    order) that begins in that frame and ends in the next
//   {"frame": 30, "touch": [x, y]}   the same at screen pixels (lower-left origin)
//   {"frame": 40, "button": "Next"}  a click on the active UI button of that name
//   {"frame": 50, "background": true} the application goes to the background (a hidden tab,
//                                    a window losing focus) before that frame; false brings
//                                    it back

#include <optional>
#include <string>
#include <vector>

#include "puzzle/rules/DealText.h"
#include "session/ScriptEvent.h"

/// The latest frame an event may name: a day at 60 frames a second, the --frames limit too.
/// A run plays some frames after the last event, so sums of a frame and a tail stay in int.
inline constexpr int kMaxScriptFrame = 60 * 60 * 60 * 24;

/// Parses a script's text; on error returns nullopt and sets `error` to one line naming the
/// event (by its index from 0) and what is wrong, a frame after kMaxScriptFrame included.
/// Events come back sorted by frame (stable).
std::optional<std::vector<ScriptEvent>> ParsePlayScript(const std::string& text,
                                                        std::string& error);

// The --deal value is read by the rules core's parser, beside the board's own text form.
using Brisk::SortPuzzle::ParseDeal;
