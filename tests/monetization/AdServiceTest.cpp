// AdService over the stand-in: boot, banners, the rate test, the interstitial and rewarded
// requests with their answers (each exactly once), and the decisions that keep it so.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "monetization/AdService.h"
#include "monetization/GlobalMediation.h"
#include "tests/monetization/AdTestWorld.h"

using adtest::AdWorld;
using testsupport::ScopedEnv;

namespace {

// Frames from a rewarded video's close to its answer: the hidden event comes in the next
// frame, the answer 0.3 s (18 frames at 60 a second) after it.
constexpr int64_t kCloseToAnswer = 1 + 18;

}  // namespace

// Collects the answers of ad requests as text that carries the frame in which they came. Comparing
// the whole list then checks the outcome, the moment, the order and that nothing was answered
// twice.
class AdServiceTest : public AdWorld {
protected:
    /// "success@FRAME" / "failed@FRAME", in the order they came.
    std::vector<std::string> answers;
    // The frame is read when the callback runs, not when it is made, so the text holds the time of
    // the answer and not of the request.
    AdService::Callback Success() {
        return [this] { answers.push_back("success@" + std::to_string(Frame())); };
    }
    AdService::Callback Failed() {
        return [this] { answers.push_back("failed@" + std::to_string(Frame())); };
    }
    int64_t Frame() { return world.GetTime().frameCount; }
    static std::string At(const char* what, int64_t frame) {
        return std::string(what) + "@" + std::to_string(frame);
    }
    /// LoadAdOnBoot, then runs until initialised and the first loads are answered.
    void Boot(AdService& ads) {
        ads.LoadAdOnBoot();
        // A failed ASSERT leaves Boot but not the test that called it, so the lines after Boot
        // still run with an uninitialised service.
        ASSERT_TRUE(driver.RunUntil([&] { return ads.IsMediationInitialized; }, 10));
        // With the fast settings a load is answered in one frame, so two frames are enough for the
        // interstitial and the video to become ready.
        driver.Run(2);
    }
};

TEST_F(AdServiceTest, BootInitialisesThenLoadsTheInterstitialCreatesTheBannerAndLoadsTheVideo) {
    AdService ads;
    ads.ShowBannerBottom(Failed());  // before initialisation: nothing
    EXPECT_TRUE(Record().CallsOf("ads", "ShowBanner").empty());
    Boot(ads);
    std::vector<std::string> calls;
    // Entries that begin with "On" are events coming back from the SDK. Dropping them leaves the
    // calls made to it, in the order the boot must keep.
    for (const auto& c : Record().CallsOf("ads"))
        if (c.call.rfind("On", 0) != 0) calls.push_back(c.call);
    EXPECT_EQ(calls, (std::vector<std::string>{"SetSdkKey", "InitializeSdk", "SetHasUserConsent",
                                               "SetIsAgeRestrictedUser", "LoadInterstitial",
                                               "CreateBanner", "LoadRewardedAd"}));
    // The record notes that a key is set and how long it is: 40 + 40 + 6 = 86 characters. The
    // key's text must not appear in it, which the search through the report at the end of this
    // test checks.
    EXPECT_EQ(Record().CallsOf("ads", "SetSdkKey")[0].detail["key"], "set (86 characters)");
    const auto banner = Record().CallsOf("ads", "CreateBanner")[0];
    EXPECT_EQ(banner.detail["position"], "BottomCenter");
    EXPECT_EQ(banner.detail["unit"], "set (11 characters)");
    EXPECT_TRUE(sdk->IsInterstitialReady(std::string("interstitial-unit")));
    EXPECT_TRUE(sdk->IsRewardedAdReady(std::string("video-unit")));

    ads.ShowBannerBottom(Failed());
    EXPECT_TRUE(sdk->Overlay().StripVisible(eng::LocalAdOverlay::Strip::Banner));
    ads.HideBannerBottom();
    EXPECT_FALSE(sdk->Overlay().StripVisible(eng::LocalAdOverlay::Strip::Banner));
    EXPECT_TRUE(answers.empty());  // the banner's failedCB is never called
    EXPECT_EQ(Record().Report("ads").dump().find(adtest::kKey), std::string::npos);
}

TEST_F(AdServiceTest, ConsentAndAgeDeclarationsComeFromTheSettingsThePrivacySafeWayWhenUnreadable) {
    struct Case {
        const char* consent;     // ADS_HAS_USER_CONSENT, nullptr: unset
        const char* restricted;  // ADS_IS_AGE_RESTRICTED_USER
        bool hasConsent, isRestricted;
    };
    // Unset gives consent and no age restriction. A value other than "true" or "false" falls to
    // the stricter side: "yes" counts as no consent, and "no" counts as restricted.
    for (const Case& c : {Case{nullptr, nullptr, true, false}, Case{"false", "true", false, true},
                          Case{"true", "false", true, false}, Case{"yes", "no", false, true}}) {
        // Both settings must be in place before this round's service is booted, and they are put
        // back when the round ends, so no case inherits the values of the one before.
        ScopedEnv consent("SP_ADS_HAS_USER_CONSENT", c.consent);
        ScopedEnv restricted("SP_ADS_IS_AGE_RESTRICTED_USER", c.restricted);
        AdService ads;
        Boot(ads);
        EXPECT_EQ(sdk->HasUserConsent(), c.hasConsent) << (c.consent ? c.consent : "unset");
        EXPECT_EQ(sdk->IsAgeRestrictedUser(), c.isRestricted);
    }
}

TEST_F(AdServiceTest, AKeyOfAnotherFormReadsAsAbsentAndTheSdkStaysSilent) {
    ScopedEnv badKey("SP_ADS_SDK_KEY", "not-a-key");
    EXPECT_TRUE(GlobalMediation::SDK_KEY.Value().empty());
    EXPECT_TRUE(GlobalMediation::IsSdkKey(adtest::kKey));
    // One character too many (87) is refused, and so is the right length of 86 with a character
    // that does not belong in a key. Length and alphabet are thus checked separately.
    EXPECT_FALSE(GlobalMediation::IsSdkKey(adtest::kKey + "x"));
    EXPECT_FALSE(GlobalMediation::IsSdkKey(std::string(85, 'a') + "!"));
    AdService ads;
    // Boot cannot be used here because it asserts that initialisation succeeds.
    ads.LoadAdOnBoot();
    driver.Run(10);
    EXPECT_FALSE(ads.IsMediationInitialized);
    EXPECT_EQ(Record().CallsOf("ads", "SetSdkKey")[0].detail["key"], "not set");
    // The service still makes its calls without a key. The refusal is found in the record's error
    // text, not in a missing entry.
    EXPECT_EQ(Record().CallsOf("ads", "InitializeSdk")[0].error, "no SDK key");
}

TEST_F(AdServiceTest, RateTestPassesFiftyOfTheNinetyNineDrawsAtOneHalf) {
    // The expected counts fit a draw that passes while it is at most rate times 100: none at 0.0,
    // draws 1 to 50 at 0.5, and all 99 at 1.0.
    for (auto [rate, passing] : {std::pair{0.0f, 0}, std::pair{0.5f, 50}, std::pair{1.0f, 99}}) {
        int passed = 0;
        for (int draw = 1; draw <= 99; ++draw) passed += AdService::PassesRate(draw, rate);
        EXPECT_EQ(passed, passing) << rate;
    }
    EXPECT_TRUE(AdService::PassesRate(50, 0.5f));
    EXPECT_FALSE(AdService::PassesRate(51, 0.5f));
}

TEST_F(AdServiceTest, WithRateZeroAnInterstitialRequestFailsAtOnceAndNeverTouchesTheWrapper) {
    // The first rule is the interstitial rate and the second is the switch that turns failed
    // rewarded requests into successes.
    AdService ads(AdService::Rules{0.0f, false});
    Boot(ads);
    // The size is taken after the boot, so the comparison at the end covers just the five
    // requests.
    const size_t calls = Record().Calls().size();
    for (int i = 0; i < 5; ++i) ads.ShowFullScreenAd(Success(), Failed());
    EXPECT_EQ(answers.size(), 5u);
    for (const auto& a : answers) EXPECT_EQ(a, At("failed", Frame()));
    // Both callbacks are still unassigned, which shows that the rate test comes before the service
    // hands anything to the wrapper.
    EXPECT_FALSE(ads.InterstitialAdInstance.WillShow);
    EXPECT_FALSE(ads.InterstitialAdInstance.OnClosed);
    EXPECT_EQ(Record().Calls().size(), calls);
}

TEST_F(AdServiceTest, AShownInterstitialAnswersSuccessWhenClosed) {
    AdService ads;  // rate 1.0: every request is shown
    Boot(ads);
    ads.ShowFullScreenAd(Success(), Failed());
    EXPECT_TRUE(ads.InterstitialAdInstance.WillShow);
    EXPECT_TRUE(ads.InterstitialAdInstance.OnClosed);
    EXPECT_TRUE(sdk->Overlay().FullScreenVisible());
    driver.Run(30);
    // Half a second on screen brings no answer; the request stays open until the ad is closed.
    EXPECT_TRUE(answers.empty());
    sdk->CloseFullScreenAd();
    // The close is reported in the next frame and the answer comes in that same frame, without the
    // 0.3 s wait that rewarded videos have.
    driver.Step();
    EXPECT_EQ(answers, std::vector<std::string>{At("success", Frame())});
    driver.Run(5);  // reloaded after the close: the next one can show
    ads.ShowFullScreenAd(Success(), Failed());
    EXPECT_TRUE(sdk->Overlay().FullScreenVisible());
}

TEST_F(AdServiceTest, InterstitialRequestsThatCannotShowAreAnsweredFailed) {
    // Before initialisation and with nothing loaded: failedCB at once, after the wrapper ran.
    {
        AdService ads;
        ads.ShowFullScreenAd(Success(), Failed());
        EXPECT_EQ(answers, std::vector<std::string>{At("failed", Frame())});
        EXPECT_TRUE(ads.InterstitialAdInstance.WillShow);  // Show() ran as before
    }
    answers.clear();
    // A display that fails: failedCB when the SDK says so, once.
    auto s = adtest::Fast();
    s.sdk.failing = {"ShowInterstitial"};
    UseSdk(s);
    AdService ads;
    Boot(ads);
    ads.ShowFullScreenAd(Success(), Failed());
    // The failed display is reported as an event in a later frame, so right after the request
    // there must be no answer yet.
    EXPECT_TRUE(answers.empty());
    driver.Run(30);
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].rfind("failed@", 0), 0u);
}

TEST_F(AdServiceTest, RewardedOutcomes) {
    struct Case {
        const char* name;
        bool boot;
        double fill;         // of the video's load
        int lateFrames;      // the reward comes this many frames after the close (0: before)
        int watchFrames;     // how long the one-second video plays before the close; -1: none
        const char* answer;  // "success" or "failed"
    };
    // The one-second video earns its reward after 60 frames, so a close after 61 is rewarded and a
    // close after 30 is not. In the second case the reward comes 12 frames after the close, inside
    // the 18-frame wait that follows the hidden event. A watch of -1 marks the cases in which no
    // video opens.
    const Case cases[] = {
        {"reward, then close", true, 1, 0, 61, "success"},
        {"reward within 0.3 s after the close", true, 1, 12, 61, "success"},
        {"close before the reward", true, 1, 0, 30, "failed"},
        {"not initialised", false, 1, 0, -1, "failed"},
        {"none ready", true, 0, 0, -1, "failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answers.clear();
        auto s = adtest::Fast();
        s.fillRate = c.fill;
        s.rewardLateFrames = c.lateFrames;
        UseSdk(s);
        AdService ads;
        if (c.boot) Boot(ads);
        ads.ShowRewardVideoAd(Success(), Failed());
        int64_t from = Frame();  // the answer is 0.3 s after the failure step ...
        if (c.watchFrames >= 0) {
            ASSERT_TRUE(sdk->Overlay().FullScreenVisible());
            driver.Run(c.watchFrames);
            sdk->CloseFullScreenAd();
            // Closed in frame N, the video is reported hidden in N + 1 and the answer comes in N +
            // 19. Where no video opened, counting starts at the request itself and the answer
            // comes 18 frames later.
            from = Frame() + 1;  // ... or after the hidden event
        } else {
            EXPECT_FALSE(sdk->Overlay().FullScreenVisible());
            EXPECT_EQ(ads.VideoAdInstance.WillShow != nullptr, c.boot);  // Mute only when asked
        }
        // Sixty frames go well past the expected 18 or 19, so a second answer to the same request
        // would show up in the list.
        driver.Run(60);
        EXPECT_EQ(answers, std::vector<std::string>{At(c.answer, from + 18)});
    }
}

TEST_F(AdServiceTest, ARewardedRequestIsNotAnsweredASecondTimeByTheNextFailedLoad) {
    AdService ads;
    Boot(ads);
    ads.ShowRewardVideoAd(Success(), Failed());
    driver.Run(20);
    sdk->SetFillRate(0);  // the reload after the close fails, and every retry after it
    sdk->CloseFullScreenAd();
    const int64_t closed = Frame();
    // Ten seconds are 600 frames. The reload fails about 2 frames after the close, and the retries
    // after 2 s and 4 s fail near frames 123 and 364. That makes at least three failed loads while
    // the request must keep its single answer.
    driver.Run(60 * 10);
    EXPECT_GE(Record().CallsOf("ads", "OnRewardedAdLoadFailed").size(), 3u);
    // The close came after 20 of the video's 60 frames, so no reward was earned and the answer is
    // a failure.
    EXPECT_EQ(answers, std::vector<std::string>{At("failed", closed + kCloseToAnswer)});
}

TEST_F(AdServiceTest, ARewardedVideoThatFailsToDisplayIsAnsweredFailed) {
    auto s = adtest::Fast();
    s.sdk.failing = {"ShowRewardedAd"};
    UseSdk(s);
    AdService ads;
    Boot(ads);
    ads.ShowRewardVideoAd(Success(), Failed());
    const int64_t asked = Frame();
    driver.Run(60);
    // One frame passes until the display failure is reported, then the usual 18 frames until the
    // answer.
    EXPECT_EQ(answers, std::vector<std::string>{At("failed", asked + 1 + 18)});
}

TEST_F(AdServiceTest, TheForceSuccessSwitchAnswersSuccessOnceNotSuccessThenFailure) {
    // The service is deliberately not booted, so the request goes straight to the failure step,
    // where the switch must replace the failure instead of adding a success to it.
    AdService ads(AdService::Rules{1.0f, true});
    ads.ShowRewardVideoAd(Success(), Failed());  // not initialised: the failure step
    const int64_t asked = Frame();
    driver.Run(60);
    EXPECT_EQ(answers, std::vector<std::string>{At("success", asked + 18)});
}

TEST_F(AdServiceTest, ASecondRequestWhileOneIsOpenIsRefusedAndTheFirstKeepsItsAnswer) {
    AdService ads;
    Boot(ads);
    // Rewarded: the first is on screen; the second fails 0.3 s later, the first is rewarded.
    ads.ShowRewardVideoAd([this] { answers.push_back("first:success"); },
                          [this] { answers.push_back("first:failed"); });
    // The refusal waits its 0.3 s while the first video is still playing, so the second request is
    // answered before the first.
    ads.ShowRewardVideoAd([this] { answers.push_back("second:success"); },
                          [this] { answers.push_back("second:failed"); });
    driver.Run(61);
    sdk->CloseFullScreenAd();
    // Thirty frames are more than the 19 from the close to the first request's answer.
    driver.Run(30);
    EXPECT_EQ(answers, (std::vector<std::string>{"second:failed", "first:success"}));

    // Interstitial: the second is refused at once; the first succeeds when closed.
    answers.clear();
    ads.ShowFullScreenAd([this] { answers.push_back("first:success"); },
                         [this] { answers.push_back("first:failed"); });
    ads.ShowFullScreenAd([this] { answers.push_back("second:success"); },
                         [this] { answers.push_back("second:failed"); });
    // No frame has run since the two requests, which shows that a refused interstitial is answered
    // inside the call. The first request's callbacks must survive this and be used at the close.
    EXPECT_EQ(answers, std::vector<std::string>{"second:failed"});
    sdk->CloseFullScreenAd();
    driver.Run(2);
    EXPECT_EQ(answers, (std::vector<std::string>{"second:failed", "first:success"}));
}

TEST_F(AdServiceTest, ARequestTheSdkNeverAnswersIsAnsweredFailedAfterTheTimeOutAndFreesItsKind) {
    AdService::Rules rules;
    rules.openRequestTimeoutSeconds = 10;  // 600 frames of real time
    AdService ads(rules);
    Boot(ads);
    struct Kind {
        const char* name;
        void (AdService::*ask)(AdService::Callback, AdService::Callback);
        const char* shown;  // the SDK call that puts the ad up
        int closeToAnswer;  // frames from the close to the answer of a request answered in time
    };
    const Kind kinds[] = {
        {"rewarded", &AdService::ShowRewardVideoAd, "ShowRewardedAd", kCloseToAnswer},
        {"interstitial", &AdService::ShowFullScreenAd, "ShowInterstitial", 1},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        answers.clear();
        auto shows = [&] { return Record().CallsOf("ads", k.shown).size(); };
        const size_t before = shows();
        const int64_t asked = Frame();
        (ads.*k.ask)(Success(), Failed());  // shown, and then the SDK says nothing
        ASSERT_EQ(shows(), before + 1);
        driver.Run(599);
        EXPECT_TRUE(answers.empty());
        driver.Run(1);
        EXPECT_EQ(answers, std::vector<std::string>{At("failed", asked + 600)});
        // A late close is not passed on.
        sdk->CloseFullScreenAd();
        driver.Run(30);
        EXPECT_EQ(answers.size(), 1u);
        // The kind is free again: the next request is shown and answered as usual.
        (ads.*k.ask)(Success(), Failed());
        EXPECT_EQ(shows(), before + 2) << "the next request is taken";
        driver.Run(61);
        sdk->CloseFullScreenAd();
        const int64_t closed = Frame();
        driver.Run(30);
        EXPECT_EQ(answers.back(), At("success", closed + k.closeToAnswer));
    }
}

TEST_F(AdServiceTest, RectangleIsCreatedAgainAtTheBottomCentreWhenHidden) {
    AdService ads;
    Boot(ads);
    ads.LoadRectangleBanner();
    ads.ShowRectangleBanner();
    EXPECT_TRUE(sdk->Overlay().StripVisible(eng::LocalAdOverlay::Strip::Rectangle));
    ads.HideRectangleBanner();
    EXPECT_FALSE(sdk->Overlay().StripVisible(eng::LocalAdOverlay::Strip::Rectangle));
    const auto creates = Record().CallsOf("ads", "CreateMRec");
    // A single load leads to two creations because hiding the rectangle creates it again, with the
    // same unit and place.
    ASSERT_EQ(creates.size(), 2u);
    for (const auto& c : creates) {
        EXPECT_EQ(c.detail["position"], "BottomCenter");
        EXPECT_EQ(c.detail["unit"], "set (14 characters)");
    }
}

TEST_F(AdServiceTest, EdgesThatAskNothing) {
    AdService ads;
    EXPECT_TRUE(ads.CanShowVideoAd());  // even with nothing loaded
    // The service is not initialised, so both requests end in failure, and with null callbacks
    // that must pass without a call through an empty function.
    ads.ShowRewardVideoAd(nullptr, nullptr);
    ads.ShowFullScreenAd(nullptr, nullptr);
    ads.ShowBannerTop(Failed());
    ads.HideBannerTop();
    ads.HideFullScreenAd();
    ads.LoadRewardedVideo();
    ads.EarnVideoAdReward();
    ads.DebugShowSecondaryVideoAd(Success(), Success(), Failed(), Success());
    // The rewarded failure step answers after 18 frames, so a late answer would still arrive
    // within these 60.
    driver.Run(60);
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(ads.CanShowFullScreenDebug);
}
