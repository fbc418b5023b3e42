#pragma once
// The level flow's part of the QA report (RegisterStageReport registers it with the report,
// platform/report/ReportParts.h; the harness's recorder calls it), beside the top-level
// "stage" (the stored stage number, which Next has already advanced on a cleared level):
//   "levelStage"  the stage this level plays (null without the level flow)
//   "stageDeal"   how the stage dealt it: {"seed" (hex text: all 64 bits survive any JSON
//                 reader), "attempt", "types", "spares", "orders",
//                 "opening"} (orders: the type ids wanted, in order); null when the board was fixed
//                 from outside (--deal, --seed)
//   "stars"       the clear popup's stars now (0 to 3; 0 while it is not on show)
//   "bestStars"   the best stars stored for the level's stage (0 to 3)
//   "totalCoins"  the player's stored total of coins

#include <nlohmann/json_fwd.hpp>

#include "platform/report/ReportParts.h"

namespace eng {
class World;
}

void AddStageReportFields(eng::World& world, nlohmann::json& report);
/// Registers this part of the report.
void RegisterStageReport(eng::ReportParts& parts);
