/*
 * Puts the game manager into a headless world, steps it frame by frame, and checks its effects on
 * the frame rate, the engine log switch, the attribution connection, the game timer and the stored
 * stage number. The fixture adds the manager without running a frame, so each test decides when
 * Start happens. The log switch and the deployment settings outlive a world, so the fixture, and
 * the reload test that does without it, put them back. The stage tests lend the manager a
 * preferences store by pointer, or run this binary again as a child to cross a real process
 * boundary.
 */
#include <fcntl.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "FrameworkTestEnv.h"
#include "framework/FrameworkTypes.h"
#include "framework/GlobalPlayerPrefKey.h"
#include "framework/GlobalSceneName.h"
#include "framework/ZKDebug.h"
#include "framework/ZKGameManager.h"
#include "platform/attribution/AttributionService.h"
#include "platform/backends/headless/HeadlessDriver.h"
#include "platform/sdk/SdkCallRecord.h"
#include "platform/serialize/ComponentRegistry.h"
#include "platform/settings/DeploymentSettings.h"
#include "tests/support/RunSelf.h"

using frameworktest::ScopedEnv;
using frameworktest::ScratchDir;
namespace fs = std::filesystem;

namespace {

constexpr const char* kKey = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";

// A world with the game manager in it; the engine log is switched back on afterwards, since
// the manager turns it off for the whole process.
class ZKGameManagerTest : public ::testing::Test {
protected:
    // The members already exist here, so the reload runs with the key from keyEnv in the
    // environment. Adding the component does not run Start; that waits for the first driver step.
    void SetUp() override {
        eng::Log::SetEnabled(true);
        eng::DeploymentSettings::Reload();
        manager = world.CreateNode("GameManager")->AddComponent<ZKGameManager>();
    }
    void TearDown() override {
        eng::Log::SetEnabled(true);
        eng::DeploymentSettings::Reload();
    }
    eng::LocalAttributionSdk& Sdk() { return *world.Service<eng::AttributionService>().Local(); }

    // Declaration order matters: the key is set before the world is built and withdrawn after it
    // is gone, and the driver, which is built on the world, is destroyed before it.
    ScopedEnv keyEnv{"SP_ATTRIBUTION_API_KEY", kKey};
    eng::World world;
    eng::headless::HeadlessDriver driver{world};
    // Not owned here: it dangles once the manager's node is destroyed.
    ZKGameManager* manager = nullptr;
};

TEST_F(ZKGameManagerTest, FrameRateAndLogSwitchLandOneFrameAfterStart) {
    eng::LogCapture capture;
    EXPECT_EQ(manager->ZKTimer(), nullptr);
    driver.Step();  // Start: timer, attribution, routine waiting
    ASSERT_NE(manager->ZKTimer(), nullptr);
    EXPECT_EQ(manager->ZKTimer()->CurrentGameTime(), 0.0f);
    EXPECT_EQ(world.GetTime().targetFrameRate, -1);
    EXPECT_TRUE(eng::Log::Enabled());
    eng::Log::Info("still heard");
    // The second frame resumes the routine, which sets the rate and silences the log together.
    driver.Step();
    EXPECT_EQ(world.GetTime().targetFrameRate, 60);
    EXPECT_FALSE(eng::Log::Enabled());
    eng::Log::Error("lost");
    ZKDebug::LogError("lost too");
    driver.Run(3);
    EXPECT_EQ(world.GetTime().targetFrameRate, 60);
    // The capture was open from before Start, so a count of one also shows that the start-up
    // itself logged nothing.
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_EQ(capture.Entries()[0].text, "still heard");
}

TEST_F(ZKGameManagerTest, AttributionConnectsAtStartAndOnEveryReturnFromTheBackground) {
    driver.Step();
    EXPECT_EQ(Sdk().ConnectCount(), 1);
    // Round 0 expects 1 connect after the pause and 2 after the return; round 1 expects 2 and then
    // 3.
    for (int round = 0; round < 2; ++round) {
        world.SetApplicationPaused(true);
        EXPECT_EQ(Sdk().ConnectCount(), 1 + round);  // going away connects nothing
        world.SetApplicationPaused(false);
        EXPECT_EQ(Sdk().ConnectCount(), 2 + round);  // at once, no frame needed
        driver.Step();
    }
    const auto calls = world.Service<eng::SdkCallRecord>().CallsOf("attribution");
    // Three connects, one at Start and two on returns, each leave a GetClient followed by a
    // Connect, hence six records with GetClient at the even indexes.
    ASSERT_EQ(calls.size(), 6u);
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].call, i % 2 ? "Connect" : "GetClient");
        EXPECT_EQ(calls[i].detail["client"], 1);  // one client for the one key
    }
    EXPECT_EQ(Sdk().ClientKey(1), kKey);
}

TEST_F(ZKGameManagerTest, AMissingKeyStillConnectsAndIsReportedOnce) {
    // These overrides come after SetUp has reloaded the settings with the key present, so the test
    // relies on the key being looked up later, when Start connects.
    ScopedEnv noKey("SP_ATTRIBUTION_API_KEY", nullptr);
    ScopedEnv shipped("SP_SETTINGS_FILE", nullptr);  // the shipped settings: empty key
    eng::LogCapture capture;
    driver.Step();
    world.SetApplicationPaused(true);
    world.SetApplicationPaused(false);
    EXPECT_EQ(Sdk().ConnectCount(), 2);
    EXPECT_EQ(Sdk().ClientKey(1), "");
#ifndef NDEBUG
    // Both connects, at Start and on the return, ran without a key, yet only one report is
    // allowed. The count is checked only where NDEBUG is not defined.
    int reports = 0;
    for (auto& e : capture.Entries())
        if (e.text.find("ATTRIBUTION_API_KEY") != std::string::npos) ++reports;
    EXPECT_EQ(reports, 1);
#endif
}

// Works without the fixture because the scene builder has to create the manager on both loads; a
// manager added by hand would already be the surviving one.
TEST(ZKGameManagerReload, TheCopyInAReloadedSceneNeitherConnectsNorStartsAgain) {
    ScopedEnv key("SP_ATTRIBUTION_API_KEY", kKey);
    eng::DeploymentSettings::Reload();
    eng::World world;
    eng::headless::HeadlessDriver driver(world);
    world.RegisterSceneBuilder(GlobalSceneName::INGAME, [](eng::World& w, eng::Scene&) {
        w.CreateNode("GameManager")->AddComponent<ZKGameManager>();
    });
    world.LoadSceneNow(GlobalSceneName::INGAME);
    // Two frames let the first manager finish Start and its delayed routine before the scene is
    // loaded again.
    driver.Run(2);
    ZKGameManager* first = ZKGameManager::I();
    world.LoadScene(GlobalSceneName::INGAME);
    // LoadScene, unlike LoadSceneNow, is given frames to take effect; by the end the second
    // manager must have given way to the first.
    driver.Run(3);
    EXPECT_EQ(ZKGameManager::I(), first);
    EXPECT_EQ(world.FindObjectsOfType<ZKGameManager>().size(), 1u);
    EXPECT_EQ(world.Service<eng::AttributionService>().Local()->ConnectCount(), 1);
    eng::Log::SetEnabled(true);
    eng::DeploymentSettings::Reload();
}

// Counts each request before throwing, so attempts can be checked although none succeeds.
struct ThrowingSdk : eng::IAttributionSdk {
    int asked = 0;
    std::shared_ptr<eng::IAttributionClient> GetClient(const std::string&) override {
        ++asked;
        throw std::runtime_error("no network");
    }
};

TEST_F(ZKGameManagerTest, AFailingSdkDoesNotStopTheStartUp) {
    auto sdk = std::make_shared<ThrowingSdk>();
    // Has to happen before the first step, because Start already asks the SDK for a client.
    world.Service<eng::AttributionService>().SetSdk(sdk);
    driver.Run(2);
    // No pause came before this, yet the call alone triggers the second request; the first came
    // from Start. Neither exception may reach the test or stop the routine.
    world.SetApplicationPaused(false);
    EXPECT_EQ(sdk->asked, 2);
    EXPECT_EQ(world.GetTime().targetFrameRate, 60);
    EXPECT_FALSE(eng::Log::Enabled());
}

TEST_F(ZKGameManagerTest, TheStartUpRoutineEndsWithItsManager) {
    driver.Step();
    // One step has run Start but not the delayed part, so the rate must stay at -1 and the log on.
    world.DestroyImmediate(&manager->Node());  // gone before the routine's frame comes
    driver.Run(2);
    EXPECT_EQ(world.GetTime().targetFrameRate, -1);
    EXPECT_TRUE(eng::Log::Enabled());
}

TEST_F(ZKGameManagerTest, ElapsedGameTimeMeasuresFromTheLastQuery) {
    EXPECT_EQ(manager->GetElapsedGameTime(), 0.0f);  // no timer before Start
    driver.Run(30);                                  // 0.5 s at 60 frames a second
    float now = static_cast<float>(world.GetTime().time);
    EXPECT_FLOAT_EQ(now, 0.5f);
    EXPECT_EQ(manager->GetElapsedGameTime(), now);   // the first query measures from time 0
    EXPECT_EQ(manager->GetElapsedGameTime(), 0.0f);  // the clock stands still within a frame
    // A query also moves the timer's stored time up to the present, which is why the repeated
    // query above gave 0.
    EXPECT_EQ(manager->ZKTimer()->CurrentGameTime(), now);
    world.SetTimeScale(0.5f);
    // 60 frames are one second of real time, or 0.5 s at half scale, counted from the query at 0.5
    // s. The tolerance absorbs rounding in the accumulated time.
    driver.Run(60);
    EXPECT_NEAR(manager->GetElapsedGameTime(), 0.5f, 1e-5f);  // scaled game time
}

TEST(ZKTimer, TheStartStepMeasuresFromNowAndTakesTheLaunchTime) {
    eng::World world;
    eng::headless::HeadlessDriver driver(world);
    // Six frames put the clock at 0.1 s before the timer starts. Start must take that as its
    // origin, so the first query gives 0 and not 0.1, unlike the manager's timer above, which
    // counts from 0.
    driver.Run(6);
    ZKTimer timer;
    auto launch = std::chrono::system_clock::time_point(std::chrono::seconds(1700000000));
    timer.Start(launch);
    EXPECT_EQ(timer.ApplicationLaunchRealTime, launch);
    EXPECT_EQ(timer.GetElapsedGameTime(), 0.0f);
    driver.Run(6);
    EXPECT_NEAR(timer.GetElapsedGameTime(), 0.1f, 1e-6f);
}

// --- the stage number ----------------------------------------------------------------------

TEST_F(ZKGameManagerTest, StageNumberDefaultsToOneAndEveryReadGoesToTheStore) {
    ScratchDir dir;
    fs::path file = dir.Path() / "prefs.json";
    {
        eng::PrefsStore prefs(file);
        manager->SetPrefsStore(&prefs);
        EXPECT_EQ(manager->CurrentStageNum(), 1);
        manager->SetCurrentStageNum(5);
        EXPECT_EQ(manager->CurrentStageNum(), 5);
        prefs.SetInt("Ingame", 8);  // written behind the manager's back
        EXPECT_EQ(manager->CurrentStageNum(), 8);
        // The manager keeps a bare pointer, so it must let go before the store leaves scope.
        manager->SetPrefsStore(nullptr);
    }
    // A fresh store on the same path shows that the value reached the file and was not just held
    // in memory.
    eng::PrefsStore reopened(file);
    EXPECT_EQ(reopened.GetInt(GlobalPlayerPrefKey::CurrentStageNum), 8);
    // The key's text equals the scene's name, so changing the key would make saved stages read as
    // the default 1.
    EXPECT_STREQ(GlobalPlayerPrefKey::CurrentStageNum, GlobalSceneName::INGAME);
}

TEST_F(ZKGameManagerTest, ACorruptPrefsFileReadsOneAndIsReplacedCleanly) {
    ScratchDir dir;
    // In turn: JSON cut off midway, text that is not JSON, an empty file, a number stored as a
    // string, and an array where an object belongs.
    for (const char* broken :
         {"{\"Ingame\": 7, \"Na", "garbage", "", "{\"Ingame\": \"7\"}", "[7]"}) {
        fs::path file = dir.Write("prefs.json", broken);
        eng::LogCapture quiet;  // the store may warn about the file
        eng::PrefsStore prefs(file);
        manager->SetPrefsStore(&prefs);
        EXPECT_EQ(manager->CurrentStageNum(), 1) << broken;
        manager->SetCurrentStageNum(3);
        manager->SetPrefsStore(nullptr);
        std::ifstream in(file);
        // With exceptions off, a bad file parses to a discarded value that fails the comparison
        // below instead of throwing. The store is still alive here, so the write must not wait for
        // its destructor.
        nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        EXPECT_EQ(doc, nlohmann::json({{"Ingame", 3}})) << broken;
    }
}

// Two processes on one prefs file: the test binary runs itself again with a filter that picks
// only the probe below, which uses the manager with the default store (path SP_PREFS_FILE).
int RunStageProbe(const fs::path& file, const std::string& action, const fs::path& log) {
    return testsupport::RunSelf("ZKGameManagerProbe.DISABLED_Child",
                                {"SP_PREFS_FILE=" + file.string(), "SP_STAGE_PROBE=" + action},
                                {"SP_PREFS_", "SP_STAGE_"}, log);
}

// The DISABLED_ prefix keeps this out of ordinary runs, where SP_STAGE_PROBE would not be set.
TEST(ZKGameManagerProbe, DISABLED_Child) {
    const char* action = std::getenv("SP_STAGE_PROBE");
    ASSERT_NE(action, nullptr);
    eng::World world;
    auto* manager = world.CreateNode("GameManager")->AddComponent<ZKGameManager>();
    std::string a = action;
    // For "write:5" the offset 6 skips the prefix and leaves "5"; anything else is taken as a
    // read, with offset 5.
    if (a.rfind("write:", 0) == 0)
        manager->SetCurrentStageNum(std::atoi(a.c_str() + 6));
    else
        EXPECT_EQ(manager->CurrentStageNum(), std::atoi(a.c_str() + 5));  // "read:N"
}

TEST(ZKGameManagerStage, AStageWrittenByOneRunIsReadByTheNext) {
    ScratchDir dir;
    // The test never creates the "data" folder itself, so the first write has to.
    fs::path file = dir.Path() / "data" / "prefs.json", log = dir.Path() / "probe.log";
    // Called only when an expectation fails, so it shows the log as the latest child left it.
    auto output = [&log] {
        std::ifstream in(log);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    };
    EXPECT_EQ(RunStageProbe(file, "read:1", log), 0) << output();  // a fresh install
    ASSERT_EQ(RunStageProbe(file, "write:5", log), 0) << output();
    EXPECT_EQ(RunStageProbe(file, "read:5", log), 0) << output();
    // A filter that matches no test would also exit with 0, so one expected failure proves that
    // the child runs its check.
    EXPECT_EQ(RunStageProbe(file, "read:6", log), 1) << output();  // the probe really checks
    dir.Write("data/prefs.json", "{\"Ingame\": 9");                // cut off mid-write
    EXPECT_EQ(RunStageProbe(file, "read:1", log), 0) << output();
    ASSERT_EQ(RunStageProbe(file, "write:2", log), 0) << output();
    EXPECT_EQ(RunStageProbe(file, "read:2", log), 0) << output();
}

TEST(FrameworkRegistration, ManagersAndScreenFittersAreSceneTypes) {
    eng::ComponentRegistry registry;
    RegisterFrameworkComponents(registry);
    // Lookups go by text, so renaming a class or field must keep its registered name in step.
    for (const char* name : {"ZKGameManager", "Parameter", "WideScreenResize", "SafeAreaBounds"})
        EXPECT_NE(registry.Find(name), nullptr) << name;
    EXPECT_NE(registry.Find("ZKGameManager")->FindField("IsDontDestroy"), nullptr);
    EXPECT_NE(registry.Find("Parameter")->FindField("_param"), nullptr);
}

}  // namespace
