/*
 * Merges two sources that may each be absent: the AdFlow singleton for requests and the run's
 * tallies, and the World's first HintBudget for the level's count. Both keys are written either
 * way, with an empty list, zeros or null standing in.
 */
#include "adflow/AdFlowReport.h"

#include "adflow/AdFlow.h"
#include "adflow/HintBudget.h"

void AddAdFlowReportFields(eng::World& world, nlohmann::json& report) {
    nlohmann::json ads = nlohmann::json::array();
    nlohmann::json hints = {{"freeUsed", 0}, {"rewardedOffered", 0}, {"rewardedGranted", 0}};
    if (AdFlow* flow = AdFlow::I()) {
        for (const AdFlow::Request& r : flow->Requests()) {
            // An empty answer marks an open request; both answer fields then turn null together,
            // so the -1 kept in answerFrame does not reach the JSON.
            const bool open = r.answer.empty();
            ads.push_back(
                {{"kind", r.kind == AdFlow::Kind::Interstitial ? "interstitial" : "rewarded"},
                 {"stage", r.stage},
                 {"frame", r.frame},
                 {"answer", open ? nlohmann::json(nullptr) : nlohmann::json(r.answer)},
                 {"answerFrame", open ? nlohmann::json(nullptr) : nlohmann::json(r.answerFrame)}});
        }
        hints["freeUsed"] = flow->Hints().freeUsed;
        hints["rewardedOffered"] = flow->Hints().rewardedOffered;
        hints["rewardedGranted"] = flow->Hints().rewardedGranted;
    }
    auto* budget = world.FindFirstObjectOfType<HintBudget>();
    hints["freeLeft"] = budget ? nlohmann::json(budget->FreeLeft()) : nlohmann::json(nullptr);
    report["ads"] = ads;
    report["hints"] = hints;
}

void RegisterAdFlowReport(eng::ReportParts& parts) {
    parts.Add({"adflow", nullptr, AddAdFlowReportFields});
}
