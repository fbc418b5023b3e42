// The QA report's record of outside-SDK calls, from the real level played headless.
#include <gtest/gtest.h>

#include "framework/ZKVibrateManager.h"
#include "harness/RecordedSession.h"
#include "session/HeadlessSession.h"
#include "tests/support/ScopedEnv.h"

using testsupport::ScopedEnv;

namespace {
// 26 letters and 6 digits make the 32 characters that the report states in place of the key.
constexpr const char* kKey = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
}

TEST(PlayRecorderSdk, TheReportHoldsEveryCallAndItsAnswerWithoutTheKey) {
    // The environment is set before the session exists, so the SDKs chosen and their set failure
    // are in force when the level starts.
    ScopedEnv key("SP_ATTRIBUTION_API_KEY", kKey);
    ScopedEnv fail("SP_ATTRIBUTION_LOCAL_FAIL", "Connect");
    ScopedEnv haptics("SP_HAPTICS_SDK", "local");
    eng::ResourceStore store(SP_SOURCE_DIR "/content");
    RecordedSession session(store, 7);
    session.Load("Ingame");
    session.Run(3);
    ASSERT_NE(ZKVibrateManager::I(), nullptr);
    ZKVibrateManager::I()->Vibrate(VibrateType::Selection);
    // The failed connect is answered 30 frames after the call, so 40 more frames leave room for
    // the answer to be recorded.
    session.Run(40);

    nlohmann::json report = session.Recorder().Report();
    const nlohmann::json& attribution = report["sdk"]["attribution"];
    ASSERT_EQ(attribution.size(), 2u);  // the client and the connect at start, as before
    EXPECT_EQ(attribution[0]["call"], "GetClient");
    EXPECT_EQ(attribution[0]["client"], 1);
    EXPECT_EQ(attribution[0]["key"], "set (32 characters)");
    EXPECT_EQ(attribution[1]["call"], "Connect");
    EXPECT_EQ(attribution[1]["outcome"], "failed");
    EXPECT_EQ(attribution[1]["error"], "set to fail (ATTRIBUTION_LOCAL_FAIL)");
    // Compares the distance between the frames, so the test does not depend on the frame in which
    // the manager starts.
    EXPECT_EQ(attribution[1]["answerFrame"].get<int>() - attribution[1]["frame"].get<int>(), 30);

    const nlohmann::json& pulses = report["sdk"]["haptics"];
    // One Vibrate call accounts for the selection pulse; the prepare before it is recorded at
    // frame 3, ahead of that call, and answered one frame later.
    ASSERT_EQ(pulses.size(), 2u);
    EXPECT_EQ(
        pulses[0],
        nlohmann::json({{"call", "prepare"}, {"frame", 3}, {"outcome", "ok"}, {"answerFrame", 4}}));
    EXPECT_EQ(pulses[1]["call"], "selection");
    // The level boots the ads and the analytics with the game too.
    EXPECT_EQ(report["sdkImplementations"], nlohmann::json({{"ads", "local"},
                                                            {"analytics", "local"},
                                                            {"attribution", "local"},
                                                            {"haptics", "local"}}));
    // With nothing dropped, the sizes checked above count all the calls made.
    EXPECT_EQ(report["sdkCallsDropped"], 0);
    // Searches the whole serialized report, so the key would be found in any field, not just the
    // attribution records.
    EXPECT_EQ(report.dump().find(kKey), std::string::npos);
}
