// The ads, hints, analytics and teaching finger around the real level, played headless with
// the shipped settings (the ad stand-in answers initialisation in 30 frames and loads in 60).
// The level flow's events are published here as the flow publishes them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adflow/AdFlow.h"
#include "adflow/FirstLevelFinger.h"
#include "adflow/HintBudget.h"
#include "framework/GlobalPlayerPrefKey.h"
#include "levelflow/LevelFlowEvents.h"
#include "monetization/GlobalMediation.h"
#include "platform/ads/AdMediationService.h"
#include "platform/sdk/SdkCallRecord.h"
#include "platform/settings/DeploymentSettings.h"
#include "platform/storage/PrefsStore.h"
#include "puzzle/TapGate.h"
#include "puzzle/assist/HintControl.h"
#include "tests/support/IngameLevel.h"
#include "tests/support/SceneFields.h"
#include "tests/support/ScopedEnv.h"

using Brisk::SortPuzzle::HintControl;
using Brisk::SortPuzzle::TapGate;
using testsupport::BoardOf;

namespace {

class AdFlowLevel : public testsupport::IngameLevel {
protected:
    void SetUp() override { eng::DeploymentSettings::Reload(); }
    void TearDown() override {
        session_.reset();
        eng::PrefsStore::Default().DeleteKey(GlobalPlayerPrefKey::CurrentStageNum);
        eng::DeploymentSettings::Reload();
    }
    /// The level at `stage` (stored before the load, as the flow leaves it).
    void StartAt(int stage, std::optional<Deal> deal = {}) {
        eng::PrefsStore::Default().SetInt(GlobalPlayerPrefKey::CurrentStageNum, stage);
        Start(std::move(deal));
    }
    AdFlow& Flow() { return *AdFlow::I(); }
    LevelFlowEvents& LevelEvents() { return *LevelFlowEvents::I(); }
    eng::LocalAdMediationSdk& Sdk() { return *World().Service<eng::AdMediationService>().Local(); }
    HintControl& Hint() { return *World().FindFirstObjectOfType<HintControl>(); }
    HintBudget& Budget() { return *World().FindFirstObjectOfType<HintBudget>(); }
    bool Held() { return TapGate::TapsHeld(); }

    /// Runs until the stand-in has an interstitial and a rewarded video loaded.
    void WaitForAds() {
        ASSERT_TRUE(session_->Driver().RunUntil(
            [&] {
                return Sdk().IsInterstitialReady(GlobalMediation::INTERSTICIAL_ID.Value()) &&
                       Sdk().IsRewardedAdReady(GlobalMediation::VIDEO_AD_ID.Value());
            },
            300));
    }
    /// A clear of `stage` and Next on its popup, as the flow announces them.
    void ClearAndNext(int stage) {
        LevelEvents().OnLevelCleared().Publish(stage);
        LevelEvents().OnNextPressed().Publish(stage);
    }
    /// The player closes the full-screen card; runs until its request is answered.
    void CloseAd() {
        ASSERT_TRUE(Sdk().CloseFullScreenAd());
        ASSERT_TRUE(session_->Driver().RunUntil([&] { return !Flow().FullScreenOpen(); }, 60));
    }
    nlohmann::json ReportAds() { return session_->Recorder().Report()["ads"]; }
    std::vector<std::string> AnalyticsEvents() {
        std::vector<std::string> out;
        for (const auto& c :
             World().Service<eng::SdkCallRecord>().CallsOf("analytics", "NewDesignEvent"))
            out.push_back(c.detail["event"]);
        return out;
    }
    /// Taps container n and says whether the tap lifted a piece.
    bool TapLifts(int n) {
        const size_t before = Events("lift").size();
        Tap(n);
        return Events("lift").size() > before;
    }
    /// Uses the level's free hints up without showing any.
    void UseFreeHints() {
        while (Budget().FreeLeft() > 0) ASSERT_TRUE(Budget().TakeHint());
    }
    /// Presses Start and runs until the opening has ended.
    void OpenBoard() {
        Key(eng::Key::S);
        ASSERT_TRUE(session_->Driver().RunUntil([&] { return !Root().OpeningPlaying(); }, 600));
    }
};

TEST_F(AdFlowLevel,
       TheInterstitialFollowsAClearFromStageFourAtMostOncePerThreeClearsAndTwoMinutes) {
    StartAt(3);
    WaitForAds();
    ClearAndNext(3);
    EXPECT_TRUE(ReportAds().empty()) << "none before stage 4";

    ClearAndNext(4);
    ASSERT_EQ(ReportAds().size(), 1u);
    EXPECT_TRUE(Sdk().Overlay().FullScreenVisible());
    CloseAd();
    // Each row: game time passed since the previous row, then a clear of `stage` and Next.
    struct Step {
        double seconds;
        int stage;
        bool shows;
    };
    const std::vector<Step> steps = {
        {1, 5, false},    // one clear since the last one
        {1, 6, false},    // two
        {60, 7, false},   // three clears, but a minute and a bit since the last one
        {60, 8, true},    // four clears and over two minutes
        {130, 9, false},  // the time is there, the clears are not
        {1, 10, false},  {1, 11, true},
    };
    for (const Step& s : steps) {
        RunSeconds(s.seconds);
        const size_t before = ReportAds().size();
        ClearAndNext(s.stage);
        EXPECT_EQ(ReportAds().size(), before + (s.shows ? 1 : 0)) << "stage " << s.stage;
        if (s.shows) CloseAd();
    }
    const nlohmann::json ads = ReportAds();
    ASSERT_EQ(ads.size(), 3u);
    for (const auto& a : ads) {
        EXPECT_EQ(a["kind"], "interstitial");
        EXPECT_EQ(a["answer"], "success");
        EXPECT_GT(a["answerFrame"].get<int64_t>(), a["frame"].get<int64_t>());
    }
    EXPECT_EQ(ads[0]["stage"], 4);
    EXPECT_EQ(ads[1]["stage"], 8);
    EXPECT_EQ(ads[2]["stage"], 11);
}

TEST_F(AdFlowLevel, NextDuringTheOpeningAMoveOrTheClearAnimationShowsNoInterstitial) {
    // Two jars swapped once: four moves clear the level.
    StartAt(4, BoardOf({{1, 1, 1, 2}, {2, 2, 2, 1}, {}}));
    WaitForAds();
    Key(eng::Key::S);
    ClearAndNext(4);
    EXPECT_TRUE(ReportAds().empty()) << "the opening plays";
    ASSERT_TRUE(session_->Driver().RunUntil([&] { return !Root().OpeningPlaying(); }, 600));

    ASSERT_TRUE(TapLifts(1));  // the 2 flies up
    ClearAndNext(4);
    EXPECT_TRUE(ReportAds().empty()) << "a piece is in the air";
    Tap(3);  // and down into the empty jar
    ClearAndNext(4);
    EXPECT_TRUE(ReportAds().empty()) << "a piece is still moving";

    RunSeconds(1);
    Tap(2);
    Tap(1);  // jar 1 finished
    RunSeconds(1);
    Tap(3);
    Tap(2);  // jar 2 finished: the level is clear, the popup comes a second after the landing
    ASSERT_TRUE(session_->Driver().RunUntil([&] { return Events("landing").size() >= 3; }, 120));
    ASSERT_TRUE(Presenter().RulesBoard().IsLevelClear());
    ClearAndNext(4);
    EXPECT_TRUE(ReportAds().empty()) << "the clear animation plays";

    ASSERT_TRUE(session_->Driver().RunUntil([&] { return !Events("popup").empty(); }, 120));
    ClearAndNext(4);
    EXPECT_EQ(ReportAds().size(), 1u) << "on the popup, all at rest";
}

TEST_F(AdFlowLevel, TheBoardsTapsAreHeldWhileAFullScreenAdIsUpAndComeBackWithEveryAnswer) {
    StartAt(4, BoardOf({{1, 2}, {2, 1}, {}}));
    WaitForAds();
    OpenBoard();
    // Each case opens a full-screen request and ends it its own way.
    struct Case {
        const char* name;
        bool rewarded;
        double watchSeconds;  // before the close
        const char* answer;
    };
    const std::vector<Case> cases = {
        {"interstitial closed", false, 1, "success"},
        {"rewarded video watched", true, 5.5, "success"},
        {"rewarded video closed early", true, 1, "failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.rewarded) {
            ASSERT_TRUE(Flow().OfferRewardedHint(nullptr));
        } else {
            ClearAndNext(4);  // the first interstitial of the run
        }
        ASSERT_TRUE(Flow().FullScreenOpen());
        EXPECT_TRUE(Held());
        RunSeconds(c.watchSeconds);
        EXPECT_FALSE(TapLifts(1)) << "the board takes no tap under the ad";
        CloseAd();
        EXPECT_FALSE(Held());
        EXPECT_EQ(ReportAds().back()["answer"], c.answer);
        ASSERT_TRUE(TapLifts(1)) << "taps are back";
        Tap(1);  // put it back
        RunSeconds(1);
        WaitForAds();  // the next one loaded
    }
}

TEST_F(AdFlowLevel, ARewardedHintIsGrantedOnlyOnSuccessAndOnlyOnce) {
    struct Case {
        const char* name;
        double watchSeconds;  // before the close; < 0: never closed
        bool filled;          // the stand-in had a video to show
        const char* answer;
        int granted;
    };
    const std::vector<Case> cases = {
        {"watched to the reward", 5.5, true, "success", 1},
        {"closed before the reward", 2, true, "failed", 0},
        {"no video to show", 0, false, "failed", 0},
        {"no answer in time", -1, true, "none", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartAt(1, BoardOf({{1, 2, 1, 2}, {2, 1, 2, 1}, {}}));
        if (!c.filled) Sdk().SetFillRate(0);
        SetSceneFields(Flow(), {{"_answerTimeoutSeconds", 8}});
        session_->Run(150);  // initialised, loads answered
        OpenBoard();
        UseFreeHints();
        EXPECT_EQ(Budget().CountText(), HintBudget::kOfferText);
        Key(eng::Key::H);  // the fourth hint: the video is offered
        ASSERT_TRUE(Flow().FullScreenOpen());
        EXPECT_FALSE(Hint().Searching() || Hint().Shown()) << "no hint before the answer";
        if (c.watchSeconds > 0) {
            RunSeconds(c.watchSeconds);
            ASSERT_TRUE(Sdk().CloseFullScreenAd());
        }
        RunSeconds(c.watchSeconds < 0 ? 9 : 1);
        EXPECT_FALSE(Held());
        const nlohmann::json report = session_->Recorder().Report();
        ASSERT_EQ(report["ads"].size(), 1u);
        EXPECT_EQ(report["ads"][0]["kind"], "rewarded");
        EXPECT_EQ(report["ads"][0]["answer"], c.answer);
        EXPECT_EQ(report["hints"]["rewardedGranted"], c.granted);
        EXPECT_EQ(report["hints"]["freeUsed"], 3);
        EXPECT_EQ(Hint().Searching() || Hint().Shown().has_value(), c.granted == 1);
        // Whatever comes later (the close of an ad given up on, the next failed load of the
        // video) answers nothing again.
        if (c.watchSeconds < 0) Sdk().CloseFullScreenAd();
        Sdk().SetFillRate(0);
        RunSeconds(3);
        EXPECT_EQ(session_->Recorder().Report()["hints"]["rewardedGranted"], c.granted);
    }
}

TEST_F(AdFlowLevel, WithAdsOffNothingIsRequestedAndTheFreeHintsAreAll) {
    // The switch off, a value that is not a switch, and a build without an ad SDK.
    const std::vector<std::pair<const char*, const char*>> offs = {
        {"SP_ADS_ENABLED", "false"}, {"SP_ADS_ENABLED", "yes please"}, {"SP_ADS_SDK", "none"}};
    for (const auto& [name, value] : offs) {
        SCOPED_TRACE(std::string(name) + "=" + value);
        testsupport::ScopedEnv off(name, value);
        eng::DeploymentSettings::Reload();
        StartAt(4);
        session_->Run(150);
        for (int stage = 4; stage < 12; ++stage) ClearAndNext(stage);
        UseFreeHints();
        EXPECT_EQ(Budget().CountText(), "0");
        EXPECT_FALSE(Budget().TakeHint());
        EXPECT_FALSE(Flow().OfferRewardedHint([] { FAIL() << "granted without ads"; }));
        const nlohmann::json report = session_->Recorder().Report();
        EXPECT_TRUE(report["ads"].empty());
        EXPECT_TRUE(report["sdk"]["ads"].empty());
        EXPECT_FALSE(report["sdkImplementations"].contains("ads"));
        EXPECT_EQ(World().FindService<eng::AdMediationService>(), nullptr);
        EXPECT_EQ(LevelEvents().ReservedBottom(), 0.f);
        EXPECT_FALSE(Held());
        session_.reset();
    }
}

TEST_F(AdFlowLevel, TheBannerShowsFromStageTwoWithTheBoardLaidOutAboveIt) {
    for (int stage : {1, 2}) {
        SCOPED_TRACE(stage);
        StartAt(stage);
        session_->Run(120);
        const bool wanted = stage >= 2;
        EXPECT_EQ(Sdk().Overlay().StripVisible(eng::LocalAdOverlay::Strip::Banner), wanted);
        EXPECT_EQ(LevelEvents().ReservedBottom(), wanted ? 100.f : 0.f);
        const auto events = AnalyticsEvents();
        EXPECT_EQ(std::count(events.begin(), events.end(), "Ads:Banner"), wanted ? 1 : 0);
    }
    // Back to stage 1 (progress reset): the banner goes and the board takes the room back.
    LevelEvents().OnLevelStarted().Publish(1);
    session_->Step();
    EXPECT_FALSE(Sdk().Overlay().StripVisible(eng::LocalAdOverlay::Strip::Banner));
    EXPECT_EQ(LevelEvents().ReservedBottom(), 0.f);
}

TEST_F(AdFlowLevel, AnalyticsHearsTheStagesStartClearAndRetryAndEachAdShown) {
    StartAt(4);  // the level announces its own start
    WaitForAds();
    LevelEvents().OnLevelRetried().Publish(4);
    LevelEvents().OnLevelStarted().Publish(4);
    ClearAndNext(4);
    CloseAd();
    UseFreeHints();
    Key(eng::Key::H);
    session_->Step();  // the video's card is on screen
    CloseAd();
    std::vector<std::string> events = AnalyticsEvents();
    std::erase(events, "Ads:Banner");
    EXPECT_EQ(events, (std::vector<std::string>{"Start:0004", "Retry:0004", "Start:0004",
                                                "Clear:0004", "Ads:Interstitial",
                                                "Ads:Interstitial:0004", "Ads:Reward"}));
}

TEST_F(AdFlowLevel, StageOnesFingerShowsASolverMoveUntilThePlayersFirstTap) {
    StartAt(1, BoardOf({{1, 2, 1, 2}, {2, 1, 2, 1}, {}}));
    auto& finger = *World().FindFirstObjectOfType<FirstLevelFinger>();
    Key(eng::Key::S);
    session_->Step();
    EXPECT_FALSE(finger.Showing()) << "not while the board opens";
    ASSERT_TRUE(session_->Driver().RunUntil([&] { return finger.Showing(); }, 600));
    ASSERT_TRUE(finger.ShownMove());
    const Brisk::SortPuzzle::Move move = *finger.ShownMove();
    EXPECT_TRUE(Presenter().RulesBoard().IsLegal(move));
    // It taps the first jar, then the second, and shows both again.
    std::vector<int> targets;
    for (int i = 0; i < 180; ++i) {
        if (targets.empty() || targets.back() != finger.Target())
            targets.push_back(finger.Target());
        session_->Step();
    }
    EXPECT_EQ(targets, (std::vector<int>{0, 1, 0, 1}));
    ASSERT_TRUE(TapLifts(move.from + 1));
    EXPECT_FALSE(finger.Showing());
    EXPECT_TRUE(finger.Dismissed());
    RunSeconds(2);
    EXPECT_FALSE(finger.Showing());

    StartAt(2, BoardOf({{1, 2, 1, 2}, {2, 1, 2, 1}, {}}));
    OpenBoard();
    RunSeconds(1);
    EXPECT_FALSE(World().FindFirstObjectOfType<FirstLevelFinger>()->Showing()) << "stage 2";
}

}  // namespace
