// The "Ads" debug scene played headless: the keys of the QA script show each kind of ad
// through AdService and its answers appear on the panel; the report holds every ad and
// analytics call without the key; without a key the SDK never starts.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "harness/PlayScript.h"
#include "harness/RecordedSession.h"
#include "monetization/AdsDebugPanel.h"
#include "platform/ads/AdMediationService.h"
#include "platform/settings/DeploymentSettings.h"
#include "session/HeadlessSession.h"
#include "tests/support/ScopedEnv.h"

using testsupport::ScopedEnv;

namespace {

// Reads the key script of the demo. A script that cannot be parsed is reported as a failure here
// and an empty one is returned, because a function with a result cannot use ASSERT to stop the
// test.
std::vector<ScriptEvent> QaScript() {
    std::ifstream in(SP_SOURCE_DIR "/docs/qa/ads-debug.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto script = ParsePlayScript(text.str(), error);
    EXPECT_TRUE(script) << error;
    return script ? *script : std::vector<ScriptEvent>{};
}

std::vector<std::string> Answers(eng::World& world) {
    auto* panel = world.FindFirstObjectOfType<AdsDebugPanel>();
    // Without the panel the list is empty, so the checks for its lines fail instead of the test
    // crashing.
    if (!panel) return {};
    return {panel->Answers().begin(), panel->Answers().end()};
}

// Compares whole lines, so "success" does not match "success (reward)".
bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}  // namespace

TEST(AdsScene, TheQaScriptShowsEveryAdAndTheAnswersAppearOnThePanel) {
    // Names the demo settings before the session is made, so the ads and analytics services start
    // with them.
    ScopedEnv settings("SP_SETTINGS_FILE", SP_SOURCE_DIR "/docs/qa/ads-demo-settings.json");
    eng::ResourceStore store(SP_SOURCE_DIR "/content");
    RecordedSession session(store, 1);
    session.Load("Ads");
    const auto script = QaScript();
    // The script is played in three stretches, so that the overlay can be looked at while an ad is
    // up; a single run to the end would only show the last state.
    session.Play(script, 120);
    auto* sdk = session.World().Service<eng::AdMediationService>().Local();
    ASSERT_NE(sdk, nullptr);
    EXPECT_TRUE(sdk->Overlay().StripVisible(eng::LocalAdOverlay::Strip::Banner));
    session.Play(script, 200);
    EXPECT_TRUE(sdk->Overlay().StripVisible(eng::LocalAdOverlay::Strip::Rectangle));
    EXPECT_TRUE(sdk->Overlay().FullScreenVisible());  // the interstitial, until Escape
    // By the end of this stretch the script has closed the full-screen ads and taken the banner
    // away.
    session.Play(script, 720);
    EXPECT_FALSE(sdk->Overlay().FullScreenVisible());
    EXPECT_FALSE(sdk->Overlay().StripVisible(eng::LocalAdOverlay::Strip::Banner));

    const auto answers = Answers(session.World());
    // The panel numbers its requests in the order they were made, so the script's interstitial
    // must stay its first request and the video its second.
    EXPECT_TRUE(Has(answers, "remote values: in"));
    EXPECT_TRUE(Has(answers, "#1 interstitial: success"));
    EXPECT_TRUE(Has(answers, "#2 rewarded video: success (reward)"));

    const nlohmann::json report = session.Recorder().Report();
    EXPECT_EQ(report["sdkImplementations"]["ads"], "local");
    EXPECT_EQ(report["sdkImplementations"]["analytics"], "local");
    std::vector<std::string> events;
    for (const auto& e : report["sdk"]["analytics"])
        if (e["call"] == "NewDesignEvent") events.push_back(e["event"]);
    // The whole list is compared, so a missing, repeated or reordered show event fails: one event
    // for each kind of ad.
    EXPECT_EQ(events, (std::vector<std::string>{"Ads:Banner", "Ads:Rectangle", "Ads:Interstitial",
                                                "Ads:Reward"}));
    bool rewarded = false;
    // Looks for the SDK's own reward event in the record, besides the panel's line, which only
    // shows what AdService answered.
    for (const auto& e : report["sdk"]["ads"])
        rewarded |= e["call"] == "OnRewardedAdReceivedReward";
    EXPECT_TRUE(rewarded);
    // The report is searched as one text, so the key and ids are found wherever they are nested in
    // it.
    const std::string text = report.dump();
    EXPECT_EQ(text.find("local-stand-in-only"), std::string::npos);  // the key
    EXPECT_EQ(text.find("demo-video"), std::string::npos);           // and the unit ids
}

TEST(AdsScene, WithoutAKeyTheSdkStaysOffAndEveryRequestIsAnsweredFailed) {
    // The shipped settings name the stand-in's key; these name none.
    ScopedEnv settings("SP_SETTINGS_FILE",
                       SP_SOURCE_DIR "/tests/monetization/scene/data/no-ads-key-settings.json");
    // Reads the settings again now that the variable is set, so that ones loaded earlier in the
    // process do not stay in force.
    eng::DeploymentSettings::Reload();
    eng::ResourceStore store(SP_SOURCE_DIR "/content");
    RecordedSession session(store, 1);
    session.Load("Ads");
    ScriptEvent key;
    key.frame = 60;
    key.key = eng::Key::I;
    ScriptEvent video = key;
    video.frame = 70;
    video.key = eng::Key::V;
    session.Play({key, video}, 120);
    const auto answers = Answers(session.World());
    EXPECT_TRUE(Has(answers, "no SDK key (ADS_SDK_KEY): the SDK will not start"));
    // A request is answered even though the SDK is off, so a caller waiting for the result is not
    // left hanging.
    EXPECT_TRUE(Has(answers, "#1 interstitial: failed"));
    EXPECT_TRUE(Has(answers, "#2 rewarded video: failed (no reward)"));
    const nlohmann::json ads = session.Recorder().Report()["sdk"]["ads"];
    // Stops the test here if there are fewer entries, since reading a constant JSON array past its
    // end is undefined.
    ASSERT_GE(ads.size(), 2u);
    EXPECT_EQ(ads[1]["call"], "InitializeSdk");
    // The start is on record with its reason, so a report shows why no ads came.
    EXPECT_EQ(ads[1]["error"], "no SDK key");
    eng::DeploymentSettings::Reload();
}
