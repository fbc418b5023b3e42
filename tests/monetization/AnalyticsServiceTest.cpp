// AnalyticsService over the stand-in: event names, the two-value event and its parse error,
// the wait for remote values and the reads before and after they came.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "monetization/AnalyticsService.h"
#include "platform/analytics/AnalyticsSdkService.h"
#include "platform/backends/headless/HeadlessDriver.h"
#include "platform/sdk/SdkCallRecord.h"

namespace {

class Analytics : public ::testing::Test {
protected:
    /// A stand-in whose remote values come `remoteFrames` frames after Initialize (or never).
    void UseSdk(std::optional<int> remoteFrames) {
        eng::LocalAnalyticsSettings s;
        s.remoteFrames = remoteFrames;  // values from content/settings/RemoteConfig.json
        sdk = std::make_shared<eng::LocalAnalyticsSdk>(world, s);
        world.Service<eng::AnalyticsSdkService>().SetSdk(sdk);
    }
    void SetUp() override { UseSdk(30); }
    /// The design events sent, as "name" or "name=value".
    std::vector<std::string> Sent() {
        std::vector<std::string> out;
        for (const auto& c :
             world.Service<eng::SdkCallRecord>().CallsOf("analytics", "NewDesignEvent")) {
            std::string e = c.detail["event"];
            // The value is written as JSON text, and a floating-point number keeps its fraction
            // there, so 42 reads back as "Score=42.0".
            if (c.detail.contains("value")) e += "=" + c.detail["value"].dump();
            out.push_back(e);
        }
        return out;
    }

    eng::World world;
    // Built from `world`, so it must stay declared after it; members are destroyed in reverse
    // order and the driver goes first.
    eng::headless::HeadlessDriver driver{world};
    std::shared_ptr<eng::LocalAnalyticsSdk> sdk;
};

}  // namespace

// Stage numbers are padded to four digits and longer ones are kept whole: 5 gives 0005, 12345
// stays. The sign is not one of the four digits, so -12 gives -0012. An enum value without a name
// is sent as its number, as with 42 and 9.
TEST_F(Analytics, EventNames) {
    AnalyticsService analytics;
    analytics.SendGameState(5, GameState::Play);
    analytics.SendGameState(0, GameState::None);
    analytics.SendGameState(12, GameState::Clear);
    analytics.SendGameState(12345, GameState::Pause);
    analytics.SendGameState(-12, GameState::Retry);
    analytics.SendGameState(3, static_cast<GameState>(42));
    analytics.SendShowAds(AdsType::Rectangle);
    analytics.SendShowAds(AdsType::Reward);
    analytics.SendShowAds(static_cast<AdsType>(9));
    analytics.SendShowInterStitialInStage(1234);
    analytics.SendShowInterStitialInStage(3);
    analytics.SendEvent(AnalyticsService::PlayCount);
    EXPECT_EQ(Sent(), (std::vector<std::string>{
                          "Play:0005", "None:0000", "Clear:0012", "Pause:12345", "Retry:-0012",
                          "42:0003", "Ads:Rectangle", "Ads:Reward", "Ads:9",
                          "Ads:Interstitial:1234", "Ads:Interstitial:0003", "InGame_PlayCount"}));
}

TEST_F(Analytics, TheTwoValueEventSendsItsNumberAndRefusesWhatIsNotAWholeNumber) {
    AnalyticsService analytics;
    analytics.SendEvent("Score", "points", "42");
    analytics.SendEvent("Score", "points", " -7 ");
    EXPECT_EQ(Sent(), (std::vector<std::string>{"Score=42.0", "Score=-7.0"}));
    // One input for each way to fail: a fraction, a letter, nothing at all, text after the digits,
    // a sign alone, one above the largest int32_t, and a number far above it. Spaces around a
    // number are accepted, as " -7 " shows.
    for (const char* bad : {"4.2", "x", "", "42x", "+", "2147483648", "99999999999"}) {
        EXPECT_THROW(analytics.SendEvent("Score", "points", bad), EventValueFormatError) << bad;
    }
    EXPECT_EQ(Sent().size(), 2u);  // nothing was sent for them
    // The lower limit itself is still accepted; its positive counterpart was refused in the list
    // above.
    EXPECT_EQ(AnalyticsService::ParseEventValue("-2147483648"), INT32_MIN);
}

TEST(AnalyticsEventValue, DecidedByTheValueNotByTheNumberOfDigits) {
    // Leading zeros make these longer than the ten digits of INT32_MAX, so a parser that refused
    // by length would fail. The smallest value also needs its sign taken into account before the
    // range check, since 2147483648 alone does not fit.
    const std::pair<const char*, int32_t> fits[] = {
        {"0000000042", 42},
        {"00000000042", 42},
        {"+000000000000000000007", 7},
        {"-000000000002147483648", INT32_MIN},
        {"0000000000002147483647", INT32_MAX},
        {"-00000000000000000000", 0},
    };
    for (const auto& [text, value] : fits)
        EXPECT_EQ(AnalyticsService::ParseEventValue(text), value) << text;
    // The first two are just one past either limit, the third has more digits than a 64-bit
    // integer can hold, so the parser's own sum must not wrap round into range.
    for (const char* tooLarge :
         {"000000000002147483648", "-0002147483649", "99999999999999999999999"})
        EXPECT_THROW(AnalyticsService::ParseEventValue(tooLarge), EventValueFormatError)
            << tooLarge;
}

TEST_F(Analytics, TheWaitEndsWhenTheRemoteValuesCome) {
    AnalyticsService analytics;  // the values come 30 frames after the SDK starts
    // Before the values are in, a read gives back the caller's default and does not wait.
    EXPECT_EQ(analytics.GetRemoteConfigValue("SHOW_INTERSTICIAL_RATE", "none"), "none");
    eng::AsyncTask wait = analytics.RemoteConfigsReady();
    driver.Run(29);
    EXPECT_FALSE(wait.IsDone());
    driver.Step();
    EXPECT_TRUE(wait.IsDone());
    EXPECT_TRUE(analytics.IsLoadRemoteConfig());
    // The expected text comes from the content folder's RemoteConfig.json, so changing that rate
    // there changes this result.
    EXPECT_EQ(analytics.GetRemoteConfigValue("SHOW_INTERSTICIAL_RATE", "none"), "1.0");
    EXPECT_EQ(analytics.GetRemoteConfigValue("no such key", "fallback"), "fallback");
}

TEST_F(Analytics, TheWaitEndsAfterTwoSecondsWhenTheValuesNeverCome) {
    UseSdk(std::nullopt);
    AnalyticsService analytics;
    // These ten frames show that the timeout counts from the start of the wait and not from the
    // making of the service: 119 frames later it is still open, and frame 120 completes the two
    // seconds.
    driver.Run(10);
    eng::AsyncTask wait = analytics.RemoteConfigsReady();
    EXPECT_TRUE(analytics.TimeoutPending());
    driver.Run(119);
    EXPECT_FALSE(wait.IsDone());
    driver.Step();  // two seconds of game time after it began
    EXPECT_TRUE(wait.IsDone());
    EXPECT_FALSE(analytics.TimeoutPending());
    // True here means that the wait is over, not that values arrived; the read below still gets
    // its default.
    EXPECT_TRUE(analytics.IsLoadRemoteConfig());
    EXPECT_EQ(analytics.GetRemoteConfigValue("SHOW_INTERSTICIAL_RATE", "none"), "none");
}

TEST_F(Analytics, ValuesThatCameBeforeTheWaitEndItAtItsFirstCheckAndTheTimerOnlyLetsGo) {
    UseSdk(2);
    AnalyticsService analytics;
    driver.Run(3);
    eng::AsyncTask wait = analytics.RemoteConfigsReady();
    // The task checks once as it starts, and the values came in frame 2, so it finishes inside the
    // call. Its two-second timer was armed all the same and runs out on its own.
    EXPECT_TRUE(wait.IsDone());  // at once, before any frame
    EXPECT_TRUE(analytics.TimeoutPending());
    driver.Run(120);
    EXPECT_FALSE(analytics.TimeoutPending());
}

TEST_F(Analytics, AWaitMayOutliveItsService) {
    UseSdk(std::nullopt);
    // Declared outside the block so that the task lives on after the service is destroyed. The
    // wait must then end by its timer, 120 frames, without touching the service.
    eng::AsyncTask wait;
    {
        AnalyticsService analytics;
        wait = analytics.RemoteConfigsReady();
    }
    driver.Run(121);
    EXPECT_TRUE(wait.IsDone());
}
