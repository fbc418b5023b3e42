// The four ad unit wrappers over the stand-in: the back-off and its reset, cleared and kept
// callbacks, reload after display, the banner before LoadAd, and the handlers subscribed once.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "monetization/MediationBannerAd.h"
#include "monetization/MediationInterstitialAd.h"
#include "monetization/MediationRectangleBannerAd.h"
#include "monetization/MediationVideoAd.h"
#include "tests/monetization/AdTestWorld.h"

using adtest::AdWorld;

namespace {

// One full-screen wrapper kind, for the tests both kinds must pass.
struct FullScreenKind {
    const char* name;
    // This and the next name are looked up in the call record, so they must match its entries
    // letter for letter; a misspelt one would find nothing and let the frame limits below run out.
    const char* loadCall;
    const char* loadFailedEvent;
    // The two functions after this one cast the ad to the class built here, so an ad may only go
    // to the functions of the row that made it.
    std::function<std::unique_ptr<ZKAbstractAd>()> make;
    std::function<void(ZKAbstractAd&, const std::string&)> loadAd;
    std::function<int32_t(const ZKAbstractAd&)> retryAttempt;
};

// The two back-off tests pick their row by index, interstitial at 0 and rewarded at 1, so a new
// kind belongs at the end.
std::vector<FullScreenKind> Kinds() {
    return {
        {"interstitial", "LoadInterstitial", "OnInterstitialLoadFailed",
         [] { return std::make_unique<MediationInterstitialAd>(); },
         [](ZKAbstractAd& a, const std::string& id) {
             static_cast<MediationInterstitialAd&>(a).LoadAd(id);
         },
         [](const ZKAbstractAd& a) {
             return static_cast<const MediationInterstitialAd&>(a).RetryAttempt();
         }},
        {"rewarded", "LoadRewardedAd", "OnRewardedAdLoadFailed",
         [] { return std::make_unique<MediationVideoAd>(); },
         [](ZKAbstractAd& a, const std::string& id) {
             static_cast<MediationVideoAd&>(a).LoadAd(id);
         },
         [](const ZKAbstractAd& a) {
             return static_cast<const MediationVideoAd&>(a).RetryAttempt();
         }},
    };
}

// Gives the tests a public way to read LogTag, which they then check as plain text.
class ProbeBanner : public MediationBannerAd {
public:
    std::string Tag() const { return LogTag(); }
};

}  // namespace

class AdWrappers : public AdWorld {
protected:
    // Runs one wrapper through seven failures, a success and one more failure. With a fill rate of
    // 0 each load fails a frame later and the wrapper itself asks again. The six waits up to the
    // seventh failure are 2+4+8+16+32+64 = 126 seconds, or 7560 frames at 60 a second, inside the
    // limit of 12000.
    void BackOff(const FullScreenKind& kind) {
        InitialiseSdk();
        sdk->SetFillRate(0);
        auto ad = kind.make();
        kind.loadAd(*ad, "unit");
        ASSERT_TRUE(RunUntilCalls(kind.loadFailedEvent, 7, 60 * 200));
        EXPECT_EQ(kind.retryAttempt(*ad), 7);
        // The eighth load succeeds: the count starts again, so the next failure waits 2 s.
        sdk->SetFillRate(1);
        // The eighth load is still waiting behind a 64 second delay, 3840 frames, when the fill
        // rate changes, hence a limit of 4200. The two frames after it let its answer arrive
        // before the counter is read.
        ASSERT_TRUE(RunUntilCalls(kind.loadCall, 8, 60 * 70));
        driver.Run(2);
        EXPECT_EQ(kind.retryAttempt(*ad), 0);
        // Each reload came its delay after the failure before it (loads answer in one frame).
        const std::vector<int64_t> loads = Frames(kind.loadCall);
        const std::vector<int64_t> failed = Frames(kind.loadFailedEvent);
        std::vector<int64_t> waits;
        // Pairs a failure with the load after it: there are eight loads and seven failures, and
        // the first load has no failure before it. The last two waits are equal because the delay
        // stops growing at 64 seconds.
        for (size_t i = 0; i < 7; ++i) waits.push_back(loads[i + 1] - failed[i]);
        EXPECT_EQ(waits, (std::vector<int64_t>{120, 240, 480, 960, 1920, 3840, 3840}));

        sdk->SetFillRate(0);
        // This is load nine. It fails, and its retry is load ten, due 120 frames later if the
        // count really went back to zero; a count still at seven would need 3840 frames and miss
        // the limit of 200.
        kind.loadAd(*ad, "unit");
        ASSERT_TRUE(RunUntilCalls(kind.loadCall, 10, 200));
        // The run stops in the frame that records load ten, before that load can fail, so the last
        // failure on record is still the one that caused it.
        EXPECT_EQ(Frames(kind.loadCall).back() - Frames(kind.loadFailedEvent).back(), 120);
    }
};

TEST_F(AdWrappers, InterstitialBacksOffTwoToSixtyFourSecondsAndStartsAgainAfterASuccess) {
    BackOff(Kinds()[0]);
}

TEST_F(AdWrappers, RewardedVideoBacksOffTwoToSixtyFourSecondsAndStartsAgainAfterASuccess) {
    BackOff(Kinds()[1]);
}

TEST_F(AdWrappers, OnFailedToLoadRunsOncePerAssignmentAndEveryFailureStillRetries) {
    InitialiseSdk();
    sdk->SetFillRate(0);
    for (const FullScreenKind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        auto ad = kind.make();
        int calls = 0;
        ad->OnFailedToLoad = [&] { ++calls; };
        const size_t before = Frames(kind.loadCall).size();
        kind.loadAd(*ad, "unit");
        // The third load goes out after waits of 2 and 4 seconds, about 360 frames, so 600 are
        // enough. It has not been answered when the run stops, which is why the attempt count
        // below is 2 and not 3.
        ASSERT_TRUE(RunUntilCalls(kind.loadCall, before + 3, 60 * 10));
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(ad->OnFailedToLoad);
        EXPECT_EQ(kind.retryAttempt(*ad), 2);
        const auto loads = Frames(kind.loadCall);
        EXPECT_EQ(loads.back() - Frames(kind.loadFailedEvent).back(), 240);  // the second's retry
        // The third load is still under way here, so the new callback is in place before its
        // failure comes in one of the next two frames.
        ad->OnFailedToLoad = [&] { ++calls; };  // assigned again: told of the next failure
        driver.Run(2);
        EXPECT_EQ(calls, 2);
    }
}

TEST_F(AdWrappers, ClearedCallbacksRunOnceAndKeptOnesOnEveryEvent) {
    InitialiseSdk();
    MediationInterstitialAd interstitial;
    MediationVideoAd video;
    int loaded = 0, closed = 0, videoLoaded = 0, videoClosed = 0, rewards = 0, willShow = 0;
    interstitial.OnLoaded = [&] { ++loaded; };
    interstitial.OnClosed = [&] { ++closed; };
    interstitial.WillShow = [&] { ++willShow; };
    video.OnLoaded = [&] { ++videoLoaded; };
    video.OnVideoAdClosed = [&] { ++videoClosed; };
    video.OnVideoAdSucceeded = [&] { ++rewards; };
    interstitial.LoadAd("interstitial-unit");
    video.LoadAd("video-unit");
    // Two rounds tell the callbacks apart: one that is cleared after its first run counts 1, one
    // that is kept counts 2. The interstitial is closed before the video starts, so the two
    // full-screen ads do not overlap.
    for (int round = 0; round < 2; ++round) {
        driver.Run(2);  // loaded (again: every close reloads)
        interstitial.Show();
        sdk->CloseFullScreenAd();
        driver.Run(2);
        EXPECT_TRUE(video.Show());
        EXPECT_TRUE(video.IsShow);
        driver.Run(61);  // the one-second video runs to its reward
        sdk->CloseFullScreenAd();
        // Answers come in the next frame, so the wrapper needs a step after the close before
        // IsShow can be checked.
        driver.Step();
        EXPECT_FALSE(video.IsShow);
    }
    // Loaded three times or so, told once: the reloads after a close no longer find a callback,
    // while the closed, reward and WillShow callbacks below stay assigned.
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(videoLoaded, 1);
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(videoClosed, 2);
    EXPECT_EQ(rewards, 2);
    EXPECT_EQ(willShow, 2);
    EXPECT_EQ(interstitial.IsShow, false);             // the interstitial wrapper never sets it
    EXPECT_EQ(Frames("LoadInterstitial").size(), 3u);  // the first load and one per close
    EXPECT_EQ(Frames("LoadRewardedAd").size(), 3u);
}

TEST_F(AdWrappers, AFullScreenAdThatFailsToDisplayIsReloadedAndCallsOnFailedOnce) {
    adtest::AdWorld::UseSdk([] {
        auto s = adtest::Fast();
        s.sdk.failing = {"ShowInterstitial", "ShowRewardedAd"};
        return s;
    }());
    InitialiseSdk();
    MediationInterstitialAd interstitial;
    MediationVideoAd video;
    int failedI = 0, failedV = 0;
    interstitial.OnFailed = [&] { ++failedI; };
    video.OnFailed = [&] { ++failedV; };
    interstitial.LoadAd("interstitial-unit");
    video.LoadAd("video-unit");
    driver.Run(2);
    interstitial.Show();
    EXPECT_TRUE(interstitial.LastShowStarted());
    EXPECT_TRUE(video.Show());  // ready, so shown; the display fails in the next frame
    EXPECT_TRUE(video.IsShow);
    bool showingAtFailure = true;
    // Replaces the callback set above while the failure is still a frame away, so failedV ends at
    // 1 and not 2. Reading IsShow inside the callback checks the order of the wrapper's steps,
    // which a check after the frames could not see.
    video.OnFailed = [&] {
        ++failedV;
        showingAtFailure = video.IsShow;
    };
    driver.Run(3);
    EXPECT_EQ(failedI, 1);
    EXPECT_EQ(failedV, 1);
    EXPECT_FALSE(video.IsShow) << "nothing is on screen after a failed display, as after a close";
    EXPECT_FALSE(showingAtFailure) << "the owner learns of the failure with IsShow already false";
    EXPECT_FALSE(interstitial.OnFailed);
    EXPECT_FALSE(video.OnFailed);
    // Two loads: the one asked for and the reload that follows the failed display.
    EXPECT_EQ(Frames("LoadInterstitial").size(), 2u);
    EXPECT_EQ(Frames("LoadRewardedAd").size(), 2u);
}

TEST_F(AdWrappers, LoadAdSubscribesItsHandlersOnceHoweverOftenItIsCalled) {
    InitialiseSdk();
    MediationInterstitialAd interstitial;
    MediationVideoAd video;
    int closed = 0, videoClosed = 0;
    interstitial.OnClosed = [&] { ++closed; };
    video.OnVideoAdClosed = [&] { ++videoClosed; };
    // If LoadAd subscribed its handlers again on every call, a single close would run OnClosed
    // three times and start three reloads.
    for (int i = 0; i < 3; ++i) {
        interstitial.LoadAd("interstitial-unit");
        video.LoadAd("video-unit");
    }
    driver.Run(2);
    // The counts are taken here as a base, so the checks below measure only what one close adds,
    // whatever the three calls above recorded.
    const size_t loadsI = Frames("LoadInterstitial").size(),
                 loadsV = Frames("LoadRewardedAd").size();
    interstitial.Show();
    sdk->CloseFullScreenAd();
    driver.Run(2);
    video.Show();
    sdk->CloseFullScreenAd();
    driver.Run(2);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(videoClosed, 1);
    EXPECT_EQ(Frames("LoadInterstitial").size(), loadsI + 1);  // one reload per close
    EXPECT_EQ(Frames("LoadRewardedAd").size(), loadsV + 1);

    sdk->SetFillRate(0);
    interstitial.LoadAd("interstitial-unit");
    driver.Run(2);  // one failure ...
    const size_t afterFailure = Frames("LoadInterstitial").size();
    // The retry is due 120 frames after the failure, inside these 125. If it fails too, its own
    // retry waits 240 frames, so a second load in this window could only come from a handler
    // subscribed twice.
    driver.Run(125);
    EXPECT_EQ(Frames("LoadInterstitial").size(), afterFailure + 1);  // ... arms one retry
}

TEST_F(AdWrappers, BannersShownBeforeLoadAdPassAnAbsentUnitId) {
    InitialiseSdk();
    MediationBannerAd banner;
    MediationRectangleBannerAd rectangle;
    int willShow = 0;
    banner.WillShow = [&] { ++willShow; };
    // Show reports true and sets IsShow even though no unit was loaded; the record marks the
    // missing id with the word "absent".
    EXPECT_TRUE(banner.Show());
    EXPECT_TRUE(rectangle.Show());
    EXPECT_TRUE(banner.IsShow);
    EXPECT_EQ(willShow, 1);
    // Index 0 is the call made before LoadAd; the later shows with a real id are appended after
    // it.
    EXPECT_EQ(Record().CallsOf("ads", "ShowBanner")[0].detail["unit"], "absent");
    EXPECT_EQ(Record().CallsOf("ads", "ShowMRec")[0].detail["unit"], "absent");
    banner.Hide();
    EXPECT_FALSE(banner.IsShow);

    banner.LoadAd("banner-unit", eng::BannerPosition::BottomCenter);
    rectangle.LoadAd("rectangle-unit", eng::AdViewPosition::Centered);
    EXPECT_EQ(banner.AdUnitId, "banner-unit");
    banner.Show();
    rectangle.Show();
    // Read without running a frame: the strips are visible as soon as Show returns once the units
    // exist.
    EXPECT_TRUE(sdk->Overlay().StripVisible(eng::LocalAdOverlay::Strip::Banner));
    EXPECT_TRUE(sdk->Overlay().StripVisible(eng::LocalAdOverlay::Strip::Rectangle));
    EXPECT_EQ(Record().CallsOf("ads", "CreateBanner")[0].detail["position"], "BottomCenter");
    EXPECT_EQ(Record().CallsOf("ads", "CreateMRec")[0].detail["position"], "Centered");
    rectangle.Hide();
    EXPECT_FALSE(sdk->Overlay().StripVisible(eng::LocalAdOverlay::Strip::Rectangle));
}

TEST_F(AdWrappers, ShowsWithNothingReadyAndTheRewardedHideChangeNothing) {
    InitialiseSdk();
    MediationInterstitialAd interstitial;
    MediationVideoAd video;
    int willShow = 0;
    interstitial.WillShow = [&] { ++willShow; };
    video.WillShow = [&] { ++willShow; };
    EXPECT_TRUE(interstitial.Show());  // true, and nothing is shown
    // Show returned true above, so its result cannot tell whether an interstitial came up;
    // LastShowStarted is what tells the two cases apart.
    EXPECT_FALSE(interstitial.LastShowStarted());
    EXPECT_FALSE(video.Show());
    EXPECT_FALSE(video.IsShow);
    // WillShow ran for both ads although neither had anything to show, so it announces an attempt
    // and not a visible ad.
    EXPECT_EQ(willShow, 2);
    EXPECT_TRUE(Record().CallsOf("ads", "ShowInterstitial").empty());
    EXPECT_TRUE(Record().CallsOf("ads", "ShowRewardedAd").empty());

    video.LoadAd("video-unit");
    driver.Run(2);
    ASSERT_TRUE(video.Show());
    // The size of the whole record is compared, so Hide on a rewarded ad is shown to make no SDK
    // call of whatever name, besides leaving the ad on screen.
    const size_t calls = Record().Calls().size();
    video.Hide();
    EXPECT_TRUE(video.IsShow);
    EXPECT_TRUE(sdk->Overlay().FullScreenVisible());
    EXPECT_EQ(Record().Calls().size(), calls);
}

TEST_F(AdWrappers, ARewardThatComesAfterTheCloseStillCallsOnVideoAdSucceeded) {
    auto s = adtest::Fast();
    // Holds the reward back by four frames, so that the close after 61 frames gets in ahead of it.
    // The five frames after the close leave time for the reward to arrive.
    s.rewardLateFrames = 4;
    UseSdk(s);
    InitialiseSdk();
    MediationVideoAd video;
    std::vector<std::string> order;
    video.OnVideoAdClosed = [&] { order.push_back("closed"); };
    video.OnVideoAdSucceeded = [&] { order.push_back("reward"); };
    video.LoadAd("video-unit");
    driver.Run(2);
    ASSERT_TRUE(video.Show());
    driver.Run(61);
    sdk->CloseFullScreenAd();
    driver.Run(5);
    EXPECT_EQ(order, (std::vector<std::string>{"closed", "reward"}));
}

TEST_F(AdWrappers, LogTagNamesTheClassAndTheUnit) {
    ProbeBanner banner;
    // The tag carries the wrapper's own class name, not that of the probe derived from it, and an
    // empty pair of brackets until LoadAd sets the unit.
    EXPECT_EQ(banner.Tag(), "[MediationBannerAd][] ");
    banner.LoadAd("u", eng::BannerPosition::TopLeft);
    EXPECT_EQ(banner.Tag(), "[MediationBannerAd][u] ");
    EXPECT_TRUE(banner.IsMasterEnabled());
    // IsValid is still false after LoadAd, so it does not say that a unit id is present.
    EXPECT_FALSE(banner.IsValid);
}
