/*
 * Adds the level flow's values to the QA report, reading the live level and clear score from the
 * world and the best stars and coins from the default prefs store. Registration hands the report a
 * function pointer, so the values are gathered anew on each call.
 */
#include "levelflow/StageReport.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "levelflow/LevelStage.h"
#include "levelflow/StageHud.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/World.h"
#include "platform/storage/PrefsStore.h"
#include "puzzle/assist/ClearScore.h"

void AddStageReportFields(eng::World& world, nlohmann::json& report) {
    // Both start as JSON null, so their keys are in the report even when no level or deal is
    // found.
    nlohmann::json levelStage = nullptr, deal = nullptr;
    int stage = LevelStage::CurrentStage();
    if (auto* level = world.FindFirstObjectOfType<LevelStage>()) {
        stage = level->Stage();
        levelStage = stage;
        if (const auto& d = level->Deal()) {
            char seed[19];
            // The 19 bytes hold "0x", 16 padded digits and the terminator: seed 255 becomes
            // 0x00000000000000ff.
            std::snprintf(seed, sizeof seed, "0x%016llx", static_cast<unsigned long long>(d->seed));
            deal = {{"seed", seed},
                    {"attempt", d->attempt},
                    {"types", d->entry.types},
                    {"spares", d->entry.spares},
                    {"orders", d->orders},
                    {"opening", RampOpeningName(d->entry.opening)}};
        }
    }
    int stars = 0;
    if (auto* score = world.FindFirstObjectOfType<Brisk::SortPuzzle::ClearScore>();
        score && score->Node().ActiveInHierarchy())
        stars = score->Stars();
    report["levelStage"] = levelStage;
    report["stageDeal"] = deal;
    report["stars"] = stars;
    // The stage is the level's own if one was found, else the current stage read above.
    report["bestStars"] = StageHud::BestStars(eng::PrefsStore::Default(), stage);
    report["totalCoins"] = StageHud::TotalCoins(eng::PrefsStore::Default());
}

void RegisterStageReport(eng::ReportParts& parts) {
    parts.Add({"levelflow", nullptr, AddStageReportFields});
}
