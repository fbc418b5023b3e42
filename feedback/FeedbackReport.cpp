/*
 * Builds two objects of the QA report, one from the stored switches and one from the player's
 * counters and the pause, and registers the function that does so. It only reads state.
 */
#include "feedback/FeedbackReport.h"

#include "feedback/FeedbackPlayer.h"
#include "feedback/FeedbackSettings.h"
#include "feedback/GamePause.h"

void AddFeedbackReportFields(eng::World&, nlohmann::json& report) {
    FeedbackSettings* settings = FeedbackSettings::I();
    // Without the settings component the default store is read, so the switches are still
    // reported.
    const eng::PrefsStore& store = settings ? settings->Prefs() : eng::PrefsStore::Default();
    nlohmann::json switches = nlohmann::json::object();
    for (FeedbackSettings::Switch s : FeedbackSettings::kAll)
        switches[FeedbackSettings::NameOf(s)] = FeedbackSettings::Read(store, s);
    report["settings"] = switches;

    FeedbackPlayer* player = FeedbackPlayer::I();
    // Made as objects at once: with nothing counted they come out as {} and not as null.
    nlohmann::json sounds = nlohmann::json::object(), pulses = nlohmann::json::object();
    if (player) {
        for (const auto& [name, count] : player->SoundCounts()) sounds[name] = count;
        for (const auto& [name, count] : player->PulseCounts()) pulses[name] = count;
    }
    report["feedback"] = {{"sounds", sounds},
                          {"pulses", pulses},
                          {"musicPlaying", player && player->MusicPlaying()},
                          {"paused", GamePause::GamePaused()}};
}

void RegisterFeedbackReport(eng::ReportParts& parts) {
    parts.Add({"feedback", nullptr, AddFeedbackReportFields});
}
