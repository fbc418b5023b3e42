// The ad-mediation stand-in: answers on later frames, fill rate and error codes, readiness per
// unit, the visible ads and how a player closes them, the record, the choice from the settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ads/AdMediationService.h"
#include "platform/backends/headless/HeadlessDriver.h"
#include "platform/sdk/SdkCallRecord.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiService.h"
#include "tests/support/ScopedEnv.h"

using namespace eng;
using testsupport::ScopedEnv;

namespace {

// The length matters: the record shows a key only as "set (86 characters)", and a test searches
// the whole report to make sure this text is not in it.
const std::string kKey(86, 'k');

// Short delays that the frame counts in the tests rely on: initialisation answers 2 frames after
// its call and a load 3 frames after its own. `failing` names the SDK calls that are to fail, and
// the case of the letters does not matter. A test that changes a delay here has to change its Run
// counts too.
LocalAdSettings Fast(std::vector<std::string> failing = {}) {
    LocalAdSettings s;
    s.sdk.answerFrames = 2;
    s.sdk.failing = std::move(failing);
    s.loadFrames = 3;
    return s;
}

class LocalAds : public ::testing::Test {
protected:
    void SetUp() override { driver.SetScreenSize(640, 1136); }
    SdkCallRecord& Record() { return world.Service<SdkCallRecord>(); }
    // Initialises `sdk` and runs until it says so.
    void Initialise(LocalAdMediationSdk& sdk) {
        sdk.SetSdkKey(kKey);
        sdk.InitializeSdk();
        // A failed ASSERT leaves only this helper, not the test that called it, so the test would
        // go on with an SDK that has not started. Ten frames leave room over the two that Fast
        // sets.
        ASSERT_TRUE(driver.RunUntil([&] { return sdk.Initialized(); }, 10));
    }

    World world;
    headless::HeadlessDriver driver{world};
};

// Collects the ad events in the order they fire, each with the frame it fired in, so one
// comparison checks both order and timing. Interstitials have no displayed event in the list, so
// showing one adds nothing to it.
struct Seen {
    std::vector<std::string> events;  // "name@frame"
    void Watch(World& world, AdMediationEvents& e) {
        // Builds one handler per event name. The inner lambda takes any arguments and ignores
        // them, so the same code fits events with and without a payload. It keeps `this` and the
        // world by reference, so both must stay alive and in place for as long as the SDK can
        // raise events.
        auto at = [this, &world](const char* name) {
            return [this, &world, name](auto&&...) {
                events.push_back(std::string(name) + "@" +
                                 std::to_string(world.GetTime().frameCount));
            };
        };
        e.OnSdkInitialized.Subscribe(at("init"));
        e.OnInterstitialLoaded.Subscribe(at("iLoaded"));
        e.OnInterstitialLoadFailed.Subscribe(at("iLoadFailed"));
        e.OnInterstitialDisplayFailed.Subscribe(at("iDisplayFailed"));
        e.OnInterstitialHidden.Subscribe(at("iHidden"));
        e.OnRewardedAdLoaded.Subscribe(at("rLoaded"));
        e.OnRewardedAdLoadFailed.Subscribe(at("rLoadFailed"));
        e.OnRewardedAdDisplayFailed.Subscribe(at("rDisplayFailed"));
        e.OnRewardedAdDisplayed.Subscribe(at("rDisplayed"));
        e.OnRewardedAdClicked.Subscribe(at("rClicked"));
        e.OnRewardedAdHidden.Subscribe(at("rHidden"));
        e.OnRewardedAdReceivedReward.Subscribe(at("reward"));
    }
};

}  // namespace

TEST_F(LocalAds, InitialisationAnswersLaterAndNeedsAKey) {
    {
        LocalAdMediationSdk sdk(world, Fast());
        Seen seen;
        seen.Watch(world, sdk.Events());
        // Four frames pass before the call, so the expected "init@6" is 4 + 2 and proves that the
        // delay counts from InitializeSdk, not from the start of the world.
        driver.Run(4);
        sdk.SetSdkKey(kKey);
        sdk.InitializeSdk();
        driver.Step();
        EXPECT_FALSE(sdk.Initialized());
        driver.Step();
        EXPECT_TRUE(sdk.Initialized());
        EXPECT_EQ(seen.events, std::vector<std::string>{"init@6"});
        const auto init = Record().CallsOf("ads", "InitializeSdk");
        ASSERT_EQ(init.size(), 1u);
        EXPECT_EQ(init[0].outcome, SdkOutcome::Succeeded);
        EXPECT_EQ(Record().CallsOf("ads", "SetSdkKey")[0].detail["key"], "set (86 characters)");
        EXPECT_EQ(Record().Report("ads").dump().find(kKey), std::string::npos);
    }
    // Two ways to fail: the empty list stands for a start without a key, the other for a start
    // with a key whose call is set to fail. Both must end as Failed in the record, each with its
    // own reason.
    for (auto failing : {std::vector<std::string>{}, std::vector<std::string>{"initializesdk"}}) {
        World w;
        headless::HeadlessDriver d(w);
        LocalAdMediationSdk sdk(w, Fast(failing));
        Seen seen;
        seen.Watch(w, sdk.Events());
        if (!failing.empty()) sdk.SetSdkKey(kKey);
        sdk.InitializeSdk();
        // Five times the answer delay, so a late event would have shown up by now.
        d.Run(10);
        EXPECT_FALSE(sdk.Initialized());
        EXPECT_TRUE(seen.events.empty());  // a failed start says nothing more
        const SdkCall call = w.Service<SdkCallRecord>().CallsOf("ads", "InitializeSdk")[0];
        EXPECT_EQ(call.outcome, SdkOutcome::Failed);
        EXPECT_EQ(call.error, failing.empty() ? "no SDK key" : "set to fail (ADS_LOCAL_FAIL)");
    }
}

TEST_F(LocalAds, LoadsAnswerAfterTheirDelayWithTheFillRateSpreadEvenly) {
    struct Case {
        double rate;
        const char* pattern;  // of eight loads: F filled, - not
    };
    // The filled loads fall exactly where rate times the load's number reaches a new whole number:
    // at 0.25 that is load 4 and load 8, at 0.5 each second one. The result is therefore fixed and
    // can be compared as text, which a random fill could not.
    for (const Case& c : {Case{1, "FFFFFFFF"}, Case{0.5, "-F-F-F-F"}, Case{0.25, "---F---F"},
                          Case{0, "--------"}}) {
        World w;
        headless::HeadlessDriver d(w);
        LocalAdSettings s = Fast();
        s.fillRate = c.rate;
        s.errorCode = 1234;
        LocalAdMediationSdk sdk(w, s);
        sdk.SetSdkKey(kKey);
        sdk.InitializeSdk();
        // Initialisation must have answered before the loads below, or they would fail with the
        // not-initialised code instead of the one set above.
        d.Run(2);
        std::string pattern;
        std::vector<int32_t> codes;
        sdk.Events().OnInterstitialLoaded.Subscribe([&] { pattern += 'F'; });
        sdk.Events().OnInterstitialLoadFailed.Subscribe([&](const AdErrorEvent& e) {
            pattern += '-';
            codes.push_back(e.errorCode);
        });
        // All eight are asked for in one frame, so their answers fall due together in the third
        // frame, and the pattern also shows that they come in the order of the calls.
        for (int i = 0; i < 8; ++i) sdk.LoadInterstitial(std::string("unit"));
        d.Run(2);
        EXPECT_TRUE(pattern.empty()) << "answers come after the load delay";
        d.Step();
        EXPECT_EQ(pattern, c.pattern) << c.rate;
        for (int32_t code : codes) EXPECT_EQ(code, 1234);
    }
}

TEST_F(LocalAds, ReadinessIsPerUnitAndBadLoadsFailAsTheRealSdkWould) {
    LocalAdMediationSdk sdk(world, Fast());
    std::vector<int32_t> codes;
    sdk.Events().OnRewardedAdLoadFailed.Subscribe(
        [&](const AdErrorEvent& e) { codes.push_back(e.errorCode); });
    // Its answer is let through before Initialise runs, so kNotInitialized is the first code in
    // the list and the two unit errors follow it.
    sdk.LoadRewardedAd(std::string("video"));  // before initialisation
    driver.Run(3);
    Initialise(sdk);
    sdk.LoadRewardedAd(std::string("video"));
    sdk.LoadRewardedAd(std::nullopt);
    sdk.LoadRewardedAd(std::string(""));
    driver.Run(3);
    EXPECT_EQ(codes, (std::vector<int32_t>{ad_error::kNotInitialized, ad_error::kInvalidAdUnitId,
                                           ad_error::kInvalidAdUnitId}));
    EXPECT_TRUE(sdk.IsRewardedAdReady(std::string("video")));
    EXPECT_FALSE(sdk.IsRewardedAdReady(std::string("other")));
    EXPECT_FALSE(sdk.IsInterstitialReady(std::string("video")));  // kinds apart too
    EXPECT_FALSE(sdk.IsRewardedAdReady(std::nullopt));
    // The load before initialisation is recorded too, so the good one is at index 1. Both bad
    // units give the same error code, and only the unit text in the record tells them apart.
    const auto loads = Record().CallsOf("ads", "LoadRewardedAd");
    ASSERT_EQ(loads.size(), 4u);
    EXPECT_EQ(loads[1].outcome, SdkOutcome::Succeeded);
    EXPECT_EQ(loads[2].detail["unit"], "absent");
    EXPECT_EQ(loads[3].detail["unit"], "not set");
    EXPECT_EQ(loads[3].error, "no ad unit id (-5603)");
}

TEST_F(LocalAds, TheRewardedCardCountsDownInGameFramesAndGrantsTheRewardAtZero) {
    LocalAdSettings s = Fast();
    // Two seconds are 120 frames here, at 60 frames to the second.
    s.videoSeconds = 2;
    LocalAdMediationSdk sdk(world, s);
    Seen seen;
    seen.Watch(world, sdk.Events());
    Initialise(sdk);
    sdk.LoadRewardedAd(std::string("video"));
    driver.Run(3);
    // Drops the events of initialisation and loading, so the lists below hold only what the show
    // causes.
    seen.events.clear();
    const int64_t shown = world.GetTime().frameCount;
    sdk.ShowRewardedAd(std::string("video"), std::nullopt, std::nullopt);
    EXPECT_TRUE(sdk.Overlay().FullScreenVisible());
    EXPECT_FALSE(sdk.IsRewardedAdReady(std::string("video")));  // used up by the show
    EXPECT_EQ(sdk.Overlay().FullScreenLine(), "Reward in 2 s");
    // One frame short of the end, 1/60 s is left and the line still says 1 s, so the countdown
    // rounds up and does not show 0 while the reward is still due.
    driver.Run(119);
    EXPECT_EQ(sdk.Overlay().FullScreenLine(), "Reward in 1 s");
    EXPECT_EQ(seen.events, std::vector<std::string>{"rDisplayed@" + std::to_string(shown + 1)});
    driver.Step();  // two seconds after the show
    EXPECT_EQ(seen.events.back(), "reward@" + std::to_string(shown + 120));
    EXPECT_EQ(sdk.Overlay().FullScreenLine(), "Reward earned: close the ad");
    // Click and close act on the card at once, but their events are raised in the next frame, both
    // in the same one and in the order of the calls. That is why a Step comes before the list is
    // compared.
    EXPECT_TRUE(sdk.ClickFullScreenAd());
    EXPECT_TRUE(sdk.CloseFullScreenAd());
    EXPECT_FALSE(sdk.Overlay().FullScreenVisible());
    driver.Step();
    const int64_t now = world.GetTime().frameCount;
    EXPECT_EQ(seen.events, (std::vector<std::string>{"rDisplayed@" + std::to_string(shown + 1),
                                                     "reward@" + std::to_string(shown + 120),
                                                     "rClicked@" + std::to_string(now),
                                                     "rHidden@" + std::to_string(now)}));
    EXPECT_EQ(Record().CallsOf("ads", "ShowRewardedAd")[0].outcome, SdkOutcome::Succeeded);
}

TEST_F(LocalAds, HowACardEndsDecidesTheReward) {
    struct Case {
        const char* how;  // "button", "escape" or "call", before the countdown's end
        int lateFrames;   // ADS_LOCAL_REWARD_LATE_FRAMES, closing after the end
        bool early;
    };
    // The first three end the card halfway and must give no reward, whichever way it is closed.
    // The last closes it when the countdown is over, with the reward held back by six frames, and
    // must still give it.
    for (const Case& c : {Case{"button", 0, true}, Case{"escape", 0, true}, Case{"call", 0, true},
                          Case{"call", 6, false}}) {
        World w;
        headless::HeadlessDriver d(w);
        // SetUp sized only the fixture's own driver, so this one needs a size before the centre of
        // the close button is tapped.
        d.SetScreenSize(640, 1136);
        LocalAdSettings s = Fast();
        s.videoSeconds = 1;
        s.rewardLateFrames = c.lateFrames;
        LocalAdMediationSdk sdk(w, s);
        Seen seen;
        seen.Watch(w, sdk.Events());
        sdk.SetSdkKey(kKey);
        sdk.InitializeSdk();
        d.Run(2);
        sdk.LoadRewardedAd(std::string("video"));
        d.Run(3);
        sdk.ShowRewardedAd(std::string("video"), std::nullopt, std::nullopt);
        // With a video of one second, 30 frames stop halfway and 60 reach the end of the countdown
        // exactly.
        d.Run(c.early ? 30 : 60);
        // Marks where the list stood before the close, so `after` below holds only what the close
        // led to.
        const size_t before = seen.events.size();
        const std::string how = c.how;
        if (how == "button") {
            Button* close = w.Service<UiService>().FindButton(LocalAdOverlay::kCloseButton);
            ASSERT_NE(close, nullptr);
            d.Tap(*UiService::ScreenCenter(*close));
            d.Run(2);  // pressed, then released over it: the click
        } else if (how == "escape") {
            d.PressKey(Key::Escape);
            d.Step();
        } else {
            EXPECT_TRUE(sdk.CloseFullScreenAd());
        }
        EXPECT_FALSE(sdk.Overlay().FullScreenVisible()) << how;
        d.Run(10);
        std::vector<std::string> after(seen.events.begin() + static_cast<long>(before),
                                       seen.events.end());
        // Looks through the whole list and not just `after`, so a reward given before the close
        // would count as well. rfind from position 0 tests for a prefix.
        const bool rewarded =
            std::find_if(seen.events.begin(), seen.events.end(), [](const std::string& e) {
                return e.rfind("reward@", 0) == 0;
            }) != seen.events.end();
        EXPECT_EQ(rewarded, !c.early) << how;
        if (c.lateFrames) {
            // The reward comes after the close: hidden in the next frame, the reward 6 frames on.
            ASSERT_EQ(after.size(), 2u);
            EXPECT_EQ(after[0].substr(0, 8), "rHidden@");
            // substr cuts off "reward@" (7 characters) and "rHidden@" (8) to leave the frame
            // numbers. With the close in frame C, hidden comes at C + 1 and the reward at C + 6,
            // which makes the difference 5.
            EXPECT_EQ(std::stoi(after[1].substr(7)) - std::stoi(after[0].substr(8)), 5);
        }
    }
}

TEST_F(LocalAds, AShowThatCannotStartFailsToDisplayInTheNextFrame) {
    // Only the rewarded show is set to fail; its load still works, so the failure below cannot
    // come from an ad that was not ready.
    LocalAdMediationSdk sdk(world, Fast({"ShowRewardedAd"}));
    Seen seen;
    seen.Watch(world, sdk.Events());
    Initialise(sdk);
    sdk.ShowInterstitial(std::string("inter"), std::nullopt, std::nullopt);  // none loaded
    sdk.LoadInterstitial(std::string("inter"));
    sdk.LoadRewardedAd(std::string("video"));
    driver.Run(3);
    sdk.ShowInterstitial(std::string("inter"), std::string("stage-3"), std::nullopt);
    sdk.ShowRewardedAd(std::string("video"), std::nullopt, std::nullopt);  // set to fail
    // This is the interstitial's card, as the rewarded show after it puts up nothing of its own.
    EXPECT_TRUE(sdk.Overlay().FullScreenVisible());
    // Also removes the display failure of the first interstitial, which was raised while the loads
    // ran, so that the rewarded failure stands alone.
    seen.events.clear();
    driver.Step();
    EXPECT_EQ(seen.events, std::vector<std::string>{"rDisplayFailed@" +
                                                    std::to_string(world.GetTime().frameCount)});
    const auto shows = Record().CallsOf("ads", "ShowInterstitial");
    ASSERT_EQ(shows.size(), 2u);
    EXPECT_EQ(shows[0].error, "not ready (-5604)");
    EXPECT_EQ(shows[1].detail["placement"], "stage-3");
    EXPECT_EQ(shows[1].outcome, SdkOutcome::Pending);  // on screen until closed
    EXPECT_EQ(Record().CallsOf("ads", "ShowRewardedAd")[0].error,
              "set to fail (ADS_LOCAL_FAIL) (204)");
}

TEST_F(LocalAds, BannersAndRectanglesShowWhereTheyWereCreated) {
    LocalAdMediationSdk sdk(world, Fast());
    // Refused and not kept for later: the banner has to be created again after initialisation
    // before it can show.
    sdk.CreateBanner(std::string("banner"), BannerPosition::BottomCenter);  // too early
    Initialise(sdk);
    sdk.ShowBanner(std::nullopt);  // never created: nothing shows
    EXPECT_FALSE(sdk.Overlay().StripVisible(LocalAdOverlay::Strip::Banner));
    sdk.CreateBanner(std::string("banner"), BannerPosition::TopCenter);
    sdk.CreateMRec(std::string("rect"), AdViewPosition::Centered);
    sdk.ShowBanner(std::string("banner"));
    sdk.ShowMRec(std::string("rect"));
    driver.Step();
    EXPECT_TRUE(sdk.Overlay().StripVisible(LocalAdOverlay::Strip::Banner));
    EXPECT_TRUE(sdk.Overlay().StripVisible(LocalAdOverlay::Strip::Rectangle));
    // Hiding works at once, without a frame in between, and leaves the other strip alone.
    sdk.HideBanner(std::string("banner"));
    EXPECT_FALSE(sdk.Overlay().StripVisible(LocalAdOverlay::Strip::Banner));
    EXPECT_TRUE(sdk.Overlay().StripVisible(LocalAdOverlay::Strip::Rectangle));

    // Refused calls are recorded as well, so index 0 is the early create and index 1 the one that
    // worked; the same goes for the shows.
    const auto creates = Record().CallsOf("ads", "CreateBanner");
    ASSERT_EQ(creates.size(), 2u);
    EXPECT_EQ(creates[0].error, "not initialised");
    EXPECT_EQ(creates[1].detail["position"], "TopCenter");
    const auto shows = Record().CallsOf("ads", "ShowBanner");
    EXPECT_EQ(shows[0].detail["unit"], "absent");
    EXPECT_EQ(shows[0].error, "no banner created for that unit");
    EXPECT_EQ(shows[1].outcome, SdkOutcome::Succeeded);
}

TEST_F(LocalAds, TheStandInsSettingsComeFromTheDeploymentSettings) {
    // The variables are set before World w makes its service, so the service finds them when it
    // reads its settings.
    ScopedEnv fill("SP_ADS_LOCAL_FILL_RATE", "0.5");
    ScopedEnv frames("SP_ADS_LOCAL_LOAD_FRAMES", "12");
    ScopedEnv code("SP_ADS_LOCAL_ERROR_CODE", "-7");
    ScopedEnv video("SP_ADS_LOCAL_VIDEO_SECONDS", "eleven");  // ignored: the default stays
    ScopedEnv late("SP_ADS_LOCAL_REWARD_LATE_FRAMES", "30");
    ScopedEnv fail("SP_ADS_LOCAL_FAIL", "ShowBanner");
    World w;
    AdMediationService& service = w.Service<AdMediationService>();
    EXPECT_EQ(service.Implementation(), "local");
    ASSERT_NE(service.Local(), nullptr);
    const LocalAdSettings& s = service.Local()->Settings();
    EXPECT_DOUBLE_EQ(s.fillRate, 0.5);
    EXPECT_EQ(s.loadFrames, 12);
    EXPECT_EQ(s.errorCode, -7);
    EXPECT_DOUBLE_EQ(s.videoSeconds, LocalAdSettings::kDefaultVideoSeconds);
    EXPECT_EQ(s.rewardLateFrames, 30);
    // Set as "ShowBanner" and asked for in small letters, since call names are compared without
    // regard to case.
    EXPECT_TRUE(s.sdk.Fails("showbanner"));
    // No variable above sets the answer delay, so the service's own default must come through.
    EXPECT_EQ(s.sdk.answerFrames, AdMediationService::kInfo.defaultAnswerFrames);
}

TEST(AdMediationServiceChoice, NoneRunsASilentSdk) {
    ScopedEnv none("SP_ADS_SDK", "none");
    World w;
    headless::HeadlessDriver d(w);
    AdMediationService& service = w.Service<AdMediationService>();
    EXPECT_EQ(service.Implementation(), "none");
    EXPECT_EQ(service.Local(), nullptr);
    bool initialised = false;
    // Local() is null with this choice, but Sdk() still gives an object that takes calls and
    // subscriptions, so callers need no special case for it.
    service.Sdk().Events().OnSdkInitialized.Subscribe([&] { initialised = true; });
    service.Sdk().SetSdkKey(kKey);
    service.Sdk().InitializeSdk();
    d.Run(60);
    EXPECT_FALSE(initialised);
    EXPECT_TRUE(w.Service<SdkCallRecord>().CallsOf("ads").empty());  // nothing was asked of any SDK
}
