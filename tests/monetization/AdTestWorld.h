#pragma once
// The world of the ad tests: the account's settings (a key of the right form, four unit ids),
// a headless World on the design screen, and the ad stand-in with short delays in place of the
// settings' one, so answers come within a few frames.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/AdMediationService.h"
#include "platform/backends/headless/HeadlessDriver.h"
#include "platform/sdk/SdkCallRecord.h"
#include "tests/support/ScopedEnv.h"

namespace adtest {

inline const std::string kKey = std::string(40, 'A') + std::string(40, 'z') + "0-9_xy";

/// Answers in the next frame, loads in one frame, videos of one second.
inline eng::LocalAdSettings Fast() {
    eng::LocalAdSettings s;
    s.sdk.answerFrames = 1;
    s.loadFrames = 1;
    s.videoSeconds = 1;
    return s;
}

class AdWorld : public ::testing::Test {
protected:
    void SetUp() override {
        driver.SetScreenSize(640, 1136);
        UseSdk(Fast());
    }
    /// Replaces the World's ad SDK by a stand-in with `s` (before the wrappers are made).
    void UseSdk(eng::LocalAdSettings s) {
        sdk = std::make_shared<eng::LocalAdMediationSdk>(world, std::move(s));
        world.Service<eng::AdMediationService>().SetSdk(sdk);
    }
    /// Initialises the stand-in directly (the wrapper tests have no AdService to do it).
    void InitialiseSdk() {
        sdk->SetSdkKey(kKey);
        sdk->InitializeSdk();
        ASSERT_TRUE(driver.RunUntil([&] { return sdk->Initialized(); }, 5));
    }
    eng::SdkCallRecord& Record() { return world.Service<eng::SdkCallRecord>(); }
    /// Frames of the record's entries named `call`, in order.
    std::vector<int64_t> Frames(const std::string& call) {
        std::vector<int64_t> out;
        for (const auto& c : Record().CallsOf("ads", call)) out.push_back(c.frame);
        return out;
    }
    /// Runs frames until `count` entries named `call` are in the record (or `max` frames ran).
    bool RunUntilCalls(const std::string& call, size_t count, int max) {
        return driver.RunUntil([&] { return Record().CallsOf("ads", call).size() >= count; }, max);
    }

    testsupport::ScopedEnv keyEnv_{"SP_ADS_SDK_KEY", kKey.c_str()};
    testsupport::ScopedEnv bannerEnv_{"SP_ADS_BANNER_ID", "banner-unit"};
    testsupport::ScopedEnv rectangleEnv_{"SP_ADS_RECTANGLE_ID", "rectangle-unit"};
    testsupport::ScopedEnv interstitialEnv_{"SP_ADS_INTERSTITIAL_ID", "interstitial-unit"};
    testsupport::ScopedEnv videoEnv_{"SP_ADS_VIDEO_AD_ID", "video-unit"};
    eng::World world;
    eng::headless::HeadlessDriver driver{world};
    std::shared_ptr<eng::LocalAdMediationSdk> sdk;
};

}  // namespace adtest
