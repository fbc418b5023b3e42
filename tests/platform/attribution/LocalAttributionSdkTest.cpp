/*
 * Exercises the local attribution SDK and the service that picks an implementation, with a
 * headless driver advancing frames by hand. A test asks the SDK for a client, calls Connect and
 * steps the driver; the answer reaches subscribers a set number of frames later. The calls also
 * leave entries in the World's SdkCallRecord, which the tests read for outcome, frames and error
 * text. Handlers are subscribed before Connect, so that no answer can be missed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/attribution/AttributionService.h"
#include "platform/backends/headless/HeadlessDriver.h"
#include "platform/sdk/SdkCallRecord.h"
#include "tests/support/ScopedEnv.h"

using namespace eng;
using testsupport::ScopedEnv;

namespace {

constexpr const char* kKey = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";

class LocalAttribution : public ::testing::Test {
protected:
    SdkCallRecord& Record() { return world.Service<SdkCallRecord>(); }

    World world;
    headless::HeadlessDriver driver{world};
};

// failing holds the names of calls that must fail; the empty default makes none fail on purpose,
// though a Connect without a key still does.
SdkSettings Answering(int frames, std::vector<std::string> failing = {}) {
    SdkSettings s;
    s.answerFrames = frames;
    s.failing = std::move(failing);
    return s;
}

}  // namespace

TEST_F(LocalAttribution, ConnectAnswersOnTheMainThreadSomeFramesLater) {
    LocalAttributionSdk sdk(world, Answering(3));
    // Five frames first, so that recorded frame numbers differ from plain delays: a call in frame
    // 5 with a delay of 3 is answered in frame 8.
    driver.Run(5);
    auto client = sdk.GetClient(kKey);
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(sdk.GetClient(kKey), client);  // one client per key
    std::vector<AttributionConnectResult> answers;
    client->OnConnectResult().Subscribe(
        [&](const AttributionConnectResult& r) { answers.push_back(r); });
    client->Connect();
    const int id = Record().CallsOf("attribution").back().id;
    driver.Run(2);
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(Record().Find(id)->outcome, SdkOutcome::Pending);
    driver.Step();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].connected);
    const SdkCall& call = *Record().Find(id);
    EXPECT_EQ(call.outcome, SdkOutcome::Succeeded);
    EXPECT_EQ(call.frame, 5);
    EXPECT_EQ(call.answerFrame, 8);
    EXPECT_EQ(sdk.ConnectCount(), 1);
}

TEST_F(LocalAttribution, FailuresAsConfiguredOrAsTheRealSdkWouldFail) {
    struct Case {
        std::vector<std::string> failing;
        const char* key;
        bool hasClient;
        const char* error;  // of the call that fails; nullptr: none fails
    };
    // The connect row is in lower case yet fails the call recorded as Connect, so names match
    // without regard to case. An empty key still yields a client and fails at Connect, while a
    // failing GetClient, by name or by *, yields none.
    const Case cases[] = {
        {{}, kKey, true, nullptr},
        {{"connect"}, kKey, true, "set to fail (ATTRIBUTION_LOCAL_FAIL)"},
        {{}, "", true, "no API key"},
        {{"GetClient"}, kKey, false, "set to fail (ATTRIBUTION_LOCAL_FAIL)"},
        {{"*"}, kKey, false, "set to fail (ATTRIBUTION_LOCAL_FAIL)"},
    };
    for (const Case& c : cases) {
        World w;
        headless::HeadlessDriver d(w);
        LocalAttributionSdk sdk(w, Answering(1, c.failing));
        auto client = sdk.GetClient(c.key);
        ASSERT_EQ(client != nullptr, c.hasClient) << c.error;
        std::vector<AttributionConnectResult> answers;
        if (client) {
            client->OnConnectResult().Subscribe(
                [&](const AttributionConnectResult& r) { answers.push_back(r); });
            client->Connect();
        }
        d.Step();
        // The single step above is the whole delay here. When GetClient failed, Connect was not
        // made, so the last entry is the GetClient call itself.
        const auto calls = w.Service<SdkCallRecord>().Calls();
        const SdkCall& last = calls.back();
        EXPECT_EQ(last.outcome, c.error ? SdkOutcome::Failed : SdkOutcome::Succeeded) << last.call;
        EXPECT_EQ(last.error, c.error ? c.error : "");
        if (client) {
            ASSERT_EQ(answers.size(), 1u);
            EXPECT_EQ(answers[0].connected, c.error == nullptr);
            EXPECT_EQ(answers[0].error, last.error);
        }
    }
}

TEST_F(LocalAttribution, TheRecordDescribesTheKeyAndNeverHoldsIt) {
    LocalAttributionSdk sdk(world, Answering(2));
    sdk.GetClient(kKey)->Connect();
    sdk.GetClient("")->Connect();
    driver.Run(2);
    nlohmann::json report = Record().Report("attribution");
    ASSERT_EQ(report.size(), 4u);
    EXPECT_EQ(report[0], nlohmann::json({{"call", "GetClient"},
                                         {"frame", 0},
                                         {"client", 1},
                                         {"key", "set (32 characters)"},
                                         {"outcome", "ok"},
                                         {"answerFrame", 0}}));
    EXPECT_EQ(report[1], nlohmann::json({{"call", "Connect"},
                                         {"frame", 0},
                                         {"client", 1},
                                         {"outcome", "ok"},
                                         {"answerFrame", 2}}));
    EXPECT_EQ(report[2]["key"], "not set");
    EXPECT_EQ(report[3]["error"], "no API key");
    // Searches the whole serialized report, so a key leaking into some other field would fail here
    // too.
    EXPECT_EQ(report.dump().find(kKey), std::string::npos);
    EXPECT_EQ(sdk.ClientKey(1), kKey);  // in memory, for tests
}

TEST(AttributionService, TheSettingsChooseTheSdkAndConfigureTheStandIn) {
    {
        // Lives in its own block, so this setting and its World are gone before the next part,
        // which needs the choice of SDK left unset.
        ScopedEnv none("SP_ATTRIBUTION_SDK", "none");
        World world;
        auto& service = world.Service<AttributionService>();
        EXPECT_EQ(service.Implementation(), "none");
        EXPECT_EQ(service.Local(), nullptr);
        EXPECT_EQ(service.Sdk().GetClient(kKey), nullptr);
    }
    ScopedEnv fail("SP_ATTRIBUTION_LOCAL_FAIL", "Connect");
    ScopedEnv frames("SP_ATTRIBUTION_LOCAL_ANSWER_FRAMES", "2");
    World world;
    headless::HeadlessDriver driver(world);
    auto& service = world.Service<AttributionService>();  // ATTRIBUTION_SDK unset: the stand-in
    EXPECT_EQ(service.Implementation(), "local");
    ASSERT_NE(service.Local(), nullptr);
    service.Sdk().GetClient(kKey)->Connect();
    // A configured failure keeps the delay too: still pending in frame 1, failed in frame 2.
    driver.Step();
    auto connect = world.Service<SdkCallRecord>().CallsOf("attribution", "Connect");
    ASSERT_EQ(connect.size(), 1u);
    EXPECT_EQ(connect[0].outcome, SdkOutcome::Pending);
    driver.Step();
    // The earlier result is a copy taken while the call was pending, so the record is asked again.
    connect = world.Service<SdkCallRecord>().CallsOf("attribution", "Connect");
    EXPECT_EQ(connect[0].outcome, SdkOutcome::Failed);
    EXPECT_EQ(connect[0].answerFrame, 2);
}
