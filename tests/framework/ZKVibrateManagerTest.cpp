#include <gtest/gtest.h>

#include "framework/VibratorFactory.h"
#include "framework/ZKVibrateManager.h"
#include "framework/iOSVibrator.h"
#include "platform/backends/headless/HeadlessDriver.h"
#include "platform/haptics/HapticsService.h"

using namespace eng;
using Calls = std::vector<HapticCall>;

namespace {

/// Makes the factory hand out iOSVibrators over one recording plugin, and counts them.
class VibrateManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        VibratorFactory::SetMaker([this] {
            ++made_;
            return std::make_unique<iOSVibrator>(haptics_);
        });
    }
    void TearDown() override { VibratorFactory::SetMaker({}); }

    World world_;
    headless::HeadlessDriver driver_{world_};
    std::shared_ptr<RecordingHaptics> haptics_ = std::make_shared<RecordingHaptics>();
    int made_ = 0;
    ZKVibrateManager* manager_ = world_.CreateNode("Vibrate")->AddComponent<ZKVibrateManager>();
};

}  // namespace

TEST_F(VibrateManagerTest, TheFirstPulseMakesAndPreparesOneVibratorThatLaterPulsesReuse) {
    driver_.Step();
    EXPECT_FALSE(manager_->HasVibrator());
    EXPECT_EQ(made_, 0);
    manager_->Vibrate(VibrateType::Heavy);
    manager_->Vibrate(VibrateType::Medium);
    manager_->Vibrate(VibrateType::Selection);
    IVibrate* first = &manager_->Vibrator();
    EXPECT_EQ(&manager_->Vibrator(), first);
    EXPECT_EQ(made_, 1);
    EXPECT_EQ(haptics_->Calls(), (Calls{HapticCall::Prepare, HapticCall::Heavy, HapticCall::Medium,
                                        HapticCall::Selection}));
}

TEST_F(VibrateManagerTest, DestroyingTheManagerReleasesItsVibratorOnce) {
    manager_->Vibrate(VibrateType::Medium);
    world_.Destroy(&manager_->Node());
    driver_.Run(2);
    EXPECT_EQ(haptics_->Calls(),
              (Calls{HapticCall::Prepare, HapticCall::Medium, HapticCall::Release}));
}

TEST_F(VibrateManagerTest, AManagerThatNeverVibratedReleasesNothing) {
    world_.Destroy(&manager_->Node());
    driver_.Run(2);
    EXPECT_EQ(made_, 0);
    EXPECT_TRUE(haptics_->Calls().empty());
}

TEST(VibratorFactory, HandsOutAnInitializedEmptyVibratorByDefault) {
    World world;  // nothing reaches the World's haptics
    auto v = VibratorFactory::GetVibrator();
    ASSERT_NE(v, nullptr);
    EXPECT_NE(dynamic_cast<EmptyVibrator*>(v.get()), nullptr);
    v->Vibrate(VibrateType::Heavy);
    v->Release();
    EXPECT_TRUE(world.Service<HapticsService>().Recording()->Entries().empty());
}

TEST(iOSVibrator, MapsEachTypeToItsPulseAndAnyOtherValueToTheSelectionTick) {
    auto haptics = std::make_shared<RecordingHaptics>();
    iOSVibrator v(haptics);
    for (auto [type, call] : {std::pair{VibrateType::Heavy, HapticCall::Heavy},
                              {VibrateType::Medium, HapticCall::Medium},
                              {VibrateType::Selection, HapticCall::Selection},
                              {static_cast<VibrateType>(7), HapticCall::Selection}}) {
        haptics->Clear();
        v.Vibrate(type);
        EXPECT_EQ(haptics->Calls(), Calls{call}) << int(type);
    }
}

TEST(iOSVibrator, UsesTheWorldsHapticsAndRecordsTheFrame) {
    World world;
    headless::HeadlessDriver driver(world);
    driver.Run(3);
    iOSVibrator v;
    v.Initialize();
    v.Vibrate(VibrateType::Heavy);
    auto& entries = world.Service<HapticsService>().Recording()->Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].call, HapticCall::Heavy);
    EXPECT_EQ(entries[1].frame, 3);
    EXPECT_STREQ(HapticCallName(entries[1].call), "heavy");
}
