// The tuning component's limits as a scene file meets them: a value outside a field's range
// fails the load with a message that says where and why; the bounds themselves load; and the
// shipped scenes keep within every limit.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/backends/headless/HeadlessDriver.h"
#include "platform/serialize/SceneFiles.h"
#include "puzzle/GlobalInspector.h"
#include "session/HeadlessSession.h"

using namespace eng;
using Brisk::SortPuzzle::GlobalInspector;
namespace fs = std::filesystem;

namespace {

class GlobalInspectorLimits : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameComponents();
        fs::remove_all(base_);
        fs::create_directories(base_ / "content" / "scenes");
        InstallSceneFiles(world_, store_);
    }
    void TearDown() override { fs::remove_all(base_); }

    /// Loads a scene holding one GlobalInspector with `fields`; the load error, or "". The
    /// instance stays with its scene, so each load brings a fresh one.
    std::string LoadTuning(const std::string& fields) {
        nlohmann::json f = nlohmann::json::parse(fields);
        f["IsDontDestroy"] = false;
        std::ofstream(base_ / "content" / "scenes" / "Tuning.json")
            << R"({"nodes": [{"name": "Tuning", "children": [{"name": "GlobalInspector",)"
            << R"( "components": [{"type": "GlobalInspector", "fields": )" << f.dump() << "}]}]}]}";
        store_.ClearCache();
        try {
            world_.LoadSceneNow("Tuning");
        } catch (const SceneLoadError& e) {
            return e.what();
        }
        return "";
    }

    // One folder per test: ctest runs the tests of this suite side by side.
    fs::path base_ = fs::path(::testing::TempDir()) /
                     (std::string("sp_inspector_limits_") +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
    ResourceStore store_{base_ / "content"};
    World world_;
    headless::HeadlessDriver driver_{world_};
};

TEST_F(GlobalInspectorLimits, ElasticPeriodOutsideZeroToOneFailsNamingWhereAndWhy) {
    EXPECT_EQ(LoadTuning(R"({"ElasticPeriod": 1.5})"),
              "content/scenes/Tuning.json: node \"Tuning/GlobalInspector\", component "
              "\"GlobalInspector\", field \"ElasticPeriod\": 1.5 is outside the field's range "
              "(0 to 1)");
    EXPECT_NE(LoadTuning(R"({"ElasticPeriod": -0.5})").find("-0.5 is outside"), std::string::npos);
}

TEST_F(GlobalInspectorLimits, TheBoundsLoad) {
    for (float period : {0.0f, 1.0f}) {
        ASSERT_EQ(LoadTuning(R"({"ElasticPeriod": )" + std::to_string(period) + "}"), "");
        ASSERT_NE(GlobalInspector::I(), nullptr);
        EXPECT_FLOAT_EQ(GlobalInspector::I()->ElasticPeriod, period);
    }
}

TEST_F(GlobalInspectorLimits, NegativeTimesAndSpeedsFail) {
    for (const char* field : {"PieceReadySpan", "PickOrPutPieceSpeed", "MovePieceSpeed",
                              "ContainerWaitingForConfettiTime", "ContainerWaitingForCorkTime",
                              "CorkOnTime", "WaitingForFadeOutCorkTime"}) {
        std::string error = LoadTuning(std::string("{\"") + field + "\": -1}");
        EXPECT_NE(error.find(std::string("field \"") + field +
                             "\": -1 is outside the field's "
                             "range (at least 0)"),
                  std::string::npos)
            << field << ": " << error;
        EXPECT_EQ(LoadTuning(std::string("{\"") + field + "\": 0}"), "") << field;
    }
}

TEST(ShippedScenes, EveryOneLoadsWithinItsFieldLimits) {
    RegisterGameComponents();
    ResourceStore store{fs::path(SP_SOURCE_DIR) / "content"};
    World world;
    headless::HeadlessDriver driver(world);
    InstallSceneFiles(world, store);
    int scenes = 0;
    for (const auto& entry :
         fs::directory_iterator(fs::path(SP_SOURCE_DIR) / "content" / "scenes")) {
        if (entry.path().extension() != ".json") continue;
        ++scenes;
        std::string name = entry.path().stem().string();
        try {
            world.LoadSceneNow(name);
        } catch (const SceneLoadError& e) {
            ADD_FAILURE() << e.what();
        }
    }
    EXPECT_GT(scenes, 0);
}

}  // namespace
