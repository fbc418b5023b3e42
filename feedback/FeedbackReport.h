#pragma once
// The feedback's part of the QA report, added at the top level by the harness's recorder once
// RegisterFeedbackReport has registered it (platform/report/ReportParts.h):
//   "settings": {"sound": true, "music": true, "haptics": false}   the player's switches as
//               stored (on when absent)
//   "feedback": {"sounds": {"piece_lift": 3, ...}, "pulses": {"heavy": 1, "selection": 4},
//                "musicPlaying": true, "paused": false}
// "sounds" and "pulses" count what the feedback player let through over the whole run (what
// the switches or the pause held back is not counted); "musicPlaying" is the music channel's
// state at the end; "paused" whether the game's pause holds (the settings panel, the
// application in the background). Without the feedback player both counts are empty.

#include <nlohmann/json_fwd.hpp>

#include "platform/report/ReportParts.h"
#include "platform/scene/World.h"

void AddFeedbackReportFields(eng::World& world, nlohmann::json& report);
/// Registers this part of the report.
void RegisterFeedbackReport(eng::ReportParts& parts);
