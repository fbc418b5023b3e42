/*
 * Pulse requests are followed from a manager component through the vibrator it obtains from a
 * factory down to a haptics plugin or the world's call record. One group of tests swaps the
 * factory's maker for one that wraps a recording plugin, so the order of prepare, pulse and
 * release can be compared as a whole list. The other group leaves the maker alone and picks the
 * vibrator through an environment setting, then reads the call record. The maker is shared by the
 * whole program, so a test that sets it must also clear it.
 */
#include <gtest/gtest.h>

#include "framework/VibratorFactory.h"
#include "framework/ZKVibrateManager.h"
#include "framework/iOSVibrator.h"
#include "platform/backends/headless/HeadlessDriver.h"
#include "platform/haptics/HapticsService.h"
#include "platform/sdk/SdkCallRecord.h"
#include "tests/support/ScopedEnv.h"

using namespace eng;
using Calls = std::vector<HapticCall>;

namespace {

/// A haptics plugin that only notes what it was asked, at once.
class CallLog final : public HapticsPlugin {
public:
    void Prepare() override { calls_.push_back(HapticCall::Prepare); }
    void HeavyImpact() override { calls_.push_back(HapticCall::Heavy); }
    void MediumImpact() override { calls_.push_back(HapticCall::Medium); }
    void SelectionChanged() override { calls_.push_back(HapticCall::Selection); }
    void Release() override { calls_.push_back(HapticCall::Release); }
    const std::vector<HapticCall>& Calls() const { return calls_; }
    void Clear() { calls_.clear(); }

private:
    std::vector<HapticCall> calls_;
};

/// Makes the factory hand out iOSVibrators over one recording plugin, and counts them.
class VibrateManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        VibratorFactory::SetMaker([this] {
            ++made_;
            return std::make_unique<iOSVibrator>(haptics_);
        });
    }
    // The maker holds a pointer to this fixture, so it must be gone before the fixture is
    // destroyed; a later test that asks the factory for its default would otherwise call into a
    // dead object.
    void TearDown() override { VibratorFactory::SetMaker({}); }

    // Members are initialised in the order they are declared, so the world has to stand before the
    // driver and the manager, which are both built from it.
    World world_;
    headless::HeadlessDriver driver_{world_};
    std::shared_ptr<CallLog> haptics_ = std::make_shared<CallLog>();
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
    // Asking for the vibrator twice must give the same address and leave made_ at 1, which shows
    // that the accessor hands out the kept object and does not make another.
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
    // The whole list is compared, so a second Release, or a Release before the pulse, would fail
    // here.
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
    testsupport::ScopedEnv shipped("SP_HAPTICS_SDK", nullptr);  // the shipped settings: no haptics
    World world;
    auto v = VibratorFactory::GetVibrator();
    ASSERT_NE(v, nullptr);
    EXPECT_NE(dynamic_cast<EmptyVibrator*>(v.get()), nullptr);
    // The empty vibrator must accept a pulse and a release, yet leave no entry in the world's call
    // record.
    v->Vibrate(VibrateType::Heavy);
    v->Release();
    EXPECT_EQ(world.Service<HapticsService>().Implementation(), "none");
    EXPECT_TRUE(world.Service<SdkCallRecord>().CallsOf("haptics").empty());
}

TEST(VibratorFactory, WithHapticsInTheSettingsTheManagerPulsesThroughTheWorldsPlugin) {
    testsupport::ScopedEnv local("SP_HAPTICS_SDK", "local");
    World world;
    headless::HeadlessDriver driver(world);
    auto* manager = world.CreateNode("Vibrate")->AddComponent<ZKVibrateManager>();
    driver.Run(2);
    manager->Vibrate(VibrateType::Medium);
    EXPECT_NE(dynamic_cast<iOSVibrator*>(&manager->Vibrator()), nullptr);
    ASSERT_NE(world.Service<HapticsService>().Local(), nullptr);
    auto calls = world.Service<SdkCallRecord>().CallsOf("haptics");
    // A single Vibrate gives two entries, because the vibrator is made and prepared on that first
    // pulse.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].call, "prepare");
    EXPECT_EQ(calls[1].call, "medium");
    EXPECT_EQ(calls[1].outcome, SdkOutcome::Pending);  // the device answers in a later frame
    driver.Step();
    // The record is asked again because `calls` is a copy taken before the step, and its outcome
    // would still read Pending.
    EXPECT_EQ(world.Service<SdkCallRecord>().CallsOf("haptics")[1].outcome, SdkOutcome::Succeeded);
    EXPECT_TRUE(world.Service<HapticsService>().Local()->Ready());
}

TEST(iOSVibrator, MapsEachTypeToItsPulseAndAnyOtherValueToTheSelectionTick) {
    auto haptics = std::make_shared<CallLog>();
    iOSVibrator v(haptics);
    // The first pair spells out its type so that the plain braces after it can be converted to the
    // same type. The value 7 lies outside the three pulses named here and stands for any
    // unexpected number.
    for (auto [type, call] : {std::pair{VibrateType::Heavy, HapticCall::Heavy},
                              {VibrateType::Medium, HapticCall::Medium},
                              {VibrateType::Selection, HapticCall::Selection},
                              {static_cast<VibrateType>(7), HapticCall::Selection}}) {
        // Emptying the log first means the comparison below also proves that one Vibrate makes
        // exactly one plugin call.
        haptics->Clear();
        v.Vibrate(type);
        EXPECT_EQ(haptics->Calls(), Calls{call}) << int(type);
    }
}

TEST(iOSVibrator, UsesTheWorldsHapticsAndRecordsTheFrame) {
    testsupport::ScopedEnv local("SP_HAPTICS_SDK", "local");
    World world;
    headless::HeadlessDriver driver(world);
    driver.Run(3);
    // No plugin is passed in, so the entries found below show that the vibrator reached this
    // world's haptics without being given them.
    iOSVibrator v;
    v.Initialize();
    v.Vibrate(VibrateType::Heavy);
    auto calls = world.Service<SdkCallRecord>().CallsOf("haptics");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].call, "heavy");
    // Three frames were run before the pulse, so its entry carries frame 3; entry 0 is the prepare
    // from Initialize.
    EXPECT_EQ(calls[1].frame, 3);
    EXPECT_STREQ(HapticCallName(HapticCall::Heavy), "heavy");
}
