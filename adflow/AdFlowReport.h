#pragma once
// The ad flow's part of the QA report (RegisterAdFlowReport registers it with the report,
// platform/report/ReportParts.h; the harness's recorder adds it):
//   "ads":   every full-screen request of the run, oldest first:
//            [{"kind": "interstitial" | "rewarded", "stage": 4, "frame": 300,
//              "answer": "success" | "failed" | "none" | null, "answerFrame": 420 | null}]
//            (answer null while it is open; "none": no answer came in time, see adflow/AdFlow.h);
//            empty with ads off or without the ad flow.
//   "hints": {"freeUsed": 3, "rewardedOffered": 1, "rewardedGranted": 1, "freeLeft": 0 | null}
//            over the run; "freeLeft" is the level's (null without a hint budget).

#include <nlohmann/json_fwd.hpp>

#include "platform/report/ReportParts.h"
#include "platform/scene/World.h"

/// Adds "ads" and "hints" to a report.
void AddAdFlowReportFields(eng::World& world, nlohmann::json& report);
/// Registers this part of the report.
void RegisterAdFlowReport(eng::ReportParts& parts);
