// The analytics stand-in: design events in the record and in the events file, remote values
// from a local file after the set delay (or never), and the choice from the settings.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/analytics/AnalyticsSdkService.h"
#include "platform/backends/headless/HeadlessDriver.h"
#include "platform/core/Log.h"
#include "platform/sdk/SdkCallRecord.h"
#include "platform/storage/ResourceStore.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScratchDir.h"

using namespace eng;
using testsupport::ScopedEnv;
using testsupport::ScratchDir;

namespace {

// Reads a file with one JSON document per line. A line that is not JSON throws and fails the test;
// a file that does not exist gives an empty list.
std::vector<nlohmann::json> Lines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

// Points the process's resource store at a scratch content folder for one test.
class ScratchContent {
public:
    // The old root is saved in the initialiser, before the body changes it. The settings folder is
    // made first, so that Settings can write into it.
    ScratchContent() : old_(ResourceStore::Default().Root()) {
        std::filesystem::create_directories(dir_.Path() / "settings");
        ResourceStore::Default().SetRoot(dir_.Path());
    }
    // Runs before the members are destroyed, so the store no longer points at the scratch folder
    // when that goes.
    ~ScratchContent() { ResourceStore::Default().SetRoot(old_); }
    void Settings(const std::string& name, const std::string& text) const {
        dir_.Write("settings/" + name + ".json", text);
    }

private:
    ScratchDir dir_;
    std::filesystem::path old_;
};

class LocalAnalytics : public ::testing::Test {
protected:
    // The events file lies in a folder `data` that is not created here; a test that needs it
    // beforehand makes it itself.
    LocalAnalyticsSettings Settings(std::optional<int> remoteFrames = 5) {
        LocalAnalyticsSettings s;
        s.remoteFrames = remoteFrames;
        s.eventsFile = scratch.Path() / "data" / "analytics-events.jsonl";
        return s;
    }
    SdkCallRecord& Record() { return world.Service<SdkCallRecord>(); }

    // The order matters on the way out: driver and world are destroyed first, while the content
    // folder they may read from is still there.
    ScratchDir scratch;
    ScratchContent content;
    World world;
    headless::HeadlessDriver driver{world};
};

}  // namespace

TEST_F(LocalAnalytics, DesignEventsGoToTheRecordAndAreAppendedToTheEventsFile) {
    LocalAnalyticsSdk sdk(world, Settings());
    sdk.NewDesignEvent("Early");  // before Initialize: refused
    sdk.Initialize();
    driver.Run(3);
    sdk.NewDesignEvent("Play:0005");
    sdk.NewDesignEvent("Score", 42.0f);

    const auto calls = Record().CallsOf("analytics", "NewDesignEvent");
    // Three calls but two lines in the file: an event sent before Initialize is recorded with its
    // error and not written.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].error, "not initialised");
    EXPECT_EQ(calls[1].detail, nlohmann::json({{"event", "Play:0005"}}));
    EXPECT_EQ(calls[2].detail, nlohmann::json({{"event", "Score"}, {"value", 42.0}}));
    const auto lines = Lines(sdk.Settings().eventsFile);
    ASSERT_EQ(lines.size(), 2u);  // the folder is made on the first write
    // The frame in a line is the World's at the time of sending, 3 after the run above.
    EXPECT_EQ(lines[0]["frame"], 3);
    EXPECT_EQ(lines[0]["event"], "Play:0005");
    EXPECT_FALSE(lines[0].contains("value"));
    EXPECT_EQ(lines[1]["event"], "Score");
    EXPECT_EQ(lines[1]["value"], 42.0);
}

TEST_F(LocalAnalytics, AFullEventsFileIsSetAsideInsteadOfGrowingWithoutBound) {
    LocalAnalyticsSettings s = Settings();
    std::filesystem::create_directories(s.eventsFile.parent_path());
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // SDK looks at the size.
    std::ofstream(s.eventsFile) << std::string(LocalAnalyticsSdk::kMaxEventsFileBytes + 1, 'x');
    LocalAnalyticsSdk sdk(world, s);
    sdk.Initialize();
    sdk.NewDesignEvent("Next");
    // One parsable line proves that a new file was begun: had the event been appended, the run of
    // x would have made the parser throw. The size check below shows the old content moved whole.
    EXPECT_EQ(Lines(s.eventsFile).size(), 1u);
    EXPECT_EQ(std::filesystem::file_size(s.eventsFile.parent_path() / "analytics-events.old.jsonl"),
              LocalAnalyticsSdk::kMaxEventsFileBytes + 1);
}

TEST_F(LocalAnalytics, AFullEventsFileThatCannotBeRotatedStopsGrowingAndSaysSoOnce) {
    LocalAnalyticsSettings s = Settings();
    const auto dir = s.eventsFile.parent_path();
    // A folder with something in it stands where the full file would be moved to, and a file
    // cannot be renamed over that.
    std::filesystem::create_directories(dir / "analytics-events.old.jsonl" / "in the way");
    // Ten bytes under the limit, and an event line is longer than ten, so the size check has to
    // count the line about to be written and not only what is there.
    const std::string almostFull(LocalAnalyticsSdk::kMaxEventsFileBytes - 10, 'x');
    std::ofstream(s.eventsFile) << almostFull;
    LocalAnalyticsSdk sdk(world, s);
    sdk.Initialize();
    // Capturing starts after Initialize, so the count below covers the three events only: three
    // refusals, one message.
    LogCapture log;
    for (int i = 0; i < 3; ++i) sdk.NewDesignEvent("Next");
    EXPECT_LE(std::filesystem::file_size(s.eventsFile), LocalAnalyticsSdk::kMaxEventsFileBytes);
    EXPECT_EQ(std::filesystem::file_size(s.eventsFile), almostFull.size()) << "left as it was";
    EXPECT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(log.Contains("could not be moved"));
    // The log speaks once, but the record still marks all three events as failed.
    for (const SdkCall& c : Record().CallsOf("analytics", "NewDesignEvent"))
        EXPECT_EQ(c.outcome, SdkOutcome::Failed);

    // Once the way is clear, the next event rotates and is written.
    std::filesystem::remove_all(dir / "analytics-events.old.jsonl");
    // The failure is not remembered for good: the move is tried again for this event, and the new
    // file then holds just its line.
    sdk.NewDesignEvent("Next");
    EXPECT_EQ(Lines(s.eventsFile).size(), 1u);
    EXPECT_EQ(Record().CallsOf("analytics", "NewDesignEvent").back().outcome,
              SdkOutcome::Succeeded);
}

TEST_F(LocalAnalytics, RemoteValuesArriveAfterTheirDelayAsText) {
    content.Settings("RemoteConfig", R"({"rate": "0.5", "coins": 50, "on": true})");
    LocalAnalyticsSdk sdk(world, Settings(5));
    int updates = 0;
    // Subscribed before Initialize, so the one update cannot be missed.
    sdk.OnRemoteConfigsUpdated().Subscribe([&] { ++updates; });
    sdk.Initialize();
    // The delay is 5 frames from Initialize: after 4 a read still gives the caller's default, and
    // the next step brings the values.
    driver.Run(4);
    EXPECT_FALSE(sdk.IsRemoteConfigsReady());
    EXPECT_EQ(sdk.GetRemoteConfigsValueAsString("rate", "1"), "1");
    driver.Step();
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(sdk.IsRemoteConfigsReady());
    // Text comes back without its quotes, while numbers and booleans come back as their JSON text,
    // 50 as "50" and true as "true".
    EXPECT_EQ(sdk.GetRemoteConfigsValueAsString("rate", "1"), "0.5");
    EXPECT_EQ(sdk.GetRemoteConfigsValueAsString("coins", ""), "50");
    EXPECT_EQ(sdk.GetRemoteConfigsValueAsString("on", ""), "true");
    EXPECT_EQ(sdk.GetRemoteConfigsValueAsString("missing", "d"), "d");
    // Takes a copy, because the list returned by CallsOf is gone at the end of the statement and a
    // reference into it would dangle.
    const SdkCall fetch = Record().CallsOf("analytics", "FetchRemoteConfigs")[0];
    EXPECT_EQ(fetch.outcome, SdkOutcome::Succeeded);
    EXPECT_EQ(fetch.answerFrame, 5);
}

TEST_F(LocalAnalytics, RemoteValuesThatNeverComeOrCannotBeRead) {
    content.Settings("Broken", "{ not json");
    content.Settings("List", "[1, 2]");
    // One way for the values not to come: how long the fetch takes, which file it reads, which
    // calls are set to fail, and what the record must say afterwards.
    struct Case {
        std::optional<int> frames;
        const char* values;
        std::vector<std::string> failing;
        SdkOutcome outcome;
        const char* error;  // beginning of the reason
    };
    // Only the first row stays Pending, as no answer comes at all; the others are answered after
    // two frames with a reason. In the last row the file is readable, so the failure comes from
    // the `failing` list alone.
    const Case cases[] = {
        {std::nullopt, "RemoteConfig", {}, SdkOutcome::Pending, ""},
        {2, "NoSuchFile", {}, SdkOutcome::Failed, "no Json asset \"settings/NoSuchFile\""},
        {2, "Broken", {}, SdkOutcome::Failed, "broken JSON"},
        {2, "List", {}, SdkOutcome::Failed, "the remote values are not a JSON object"},
        {2, "RemoteConfig", {"FetchRemoteConfigs"}, SdkOutcome::Failed, "set to fail"},
    };
    content.Settings("RemoteConfig", R"({"a": "b"})");
    for (const Case& c : cases) {
        // A World of its own for each case gives it an empty record, so index 0 below is this
        // case's fetch.
        World w;
        headless::HeadlessDriver d(w);
        LocalAnalyticsSettings s = Settings(c.frames);
        s.remoteValues = c.values;
        s.sdk.failing = c.failing;
        LocalAnalyticsSdk sdk(w, s);
        int updates = 0;
        sdk.OnRemoteConfigsUpdated().Subscribe([&] { ++updates; });
        sdk.Initialize();
        d.Run(120);
        // A failed fetch gives no update and leaves the SDK not ready, so a listener cannot tell
        // it from one that is still pending; only the record can.
        EXPECT_EQ(updates, 0) << c.values;
        EXPECT_FALSE(sdk.IsRemoteConfigsReady());
        const SdkCall fetch =
            w.Service<SdkCallRecord>().CallsOf("analytics", "FetchRemoteConfigs")[0];
        EXPECT_EQ(fetch.outcome, c.outcome) << c.values;
        // The reason may stand anywhere in the error. An empty one is found at position 0 of
        // whatever text, so the pending row passes here without a reason.
        EXPECT_NE(fetch.error.find(c.error), std::string::npos) << c.values << ": " << fetch.error;
    }
}

TEST(LocalAnalyticsSettingsRead, DelayNeverAndAValuesNameThatCannotLeaveTheFolder) {
    {
        // In each block the variables are set before the World is made, because its service takes
        // its settings from them; both are undone at the end of the block.
        ScopedEnv frames("SP_ANALYTICS_LOCAL_REMOTE_FRAMES", "never");
        ScopedEnv values("SP_ANALYTICS_LOCAL_REMOTE_VALUES", "QaValues");
        World w;
        auto* local = w.Service<AnalyticsSdkService>().Local();
        ASSERT_NE(local, nullptr);
        // The word "never" becomes an empty optional, the same value the tests above pass for a
        // fetch without an answer.
        EXPECT_FALSE(local->Settings().remoteFrames.has_value());
        EXPECT_EQ(local->Settings().remoteValues, "QaValues");
    }
    {
        ScopedEnv frames("SP_ANALYTICS_LOCAL_REMOTE_FRAMES", "90");
        ScopedEnv values("SP_ANALYTICS_LOCAL_REMOTE_VALUES", "../../etc/passwd");
        World w;
        auto* local = w.Service<AnalyticsSdkService>().Local();
        ASSERT_NE(local, nullptr);
        EXPECT_EQ(local->Settings().remoteFrames, 90);
        // A name that would lead out of the settings folder is dropped for the default one, while
        // the delay set beside it is still used.
        EXPECT_EQ(local->Settings().remoteValues, LocalAnalyticsSettings::kDefaultRemoteValues);
    }
    {
        ScopedEnv none("SP_ANALYTICS_SDK", "none");
        World w;
        EXPECT_EQ(w.Service<AnalyticsSdkService>().Implementation(), "none");
        // With the SDK switched off, Sdk() can still be called and a read gives the caller's
        // default, so callers need no check of their own.
        EXPECT_EQ(w.Service<AnalyticsSdkService>().Sdk().GetRemoteConfigsValueAsString("k", "d"),
                  "d");
    }
}
