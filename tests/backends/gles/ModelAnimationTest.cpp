// Named animation states: keyframe tracks on child nodes played by name, looped or once,
// from a start time, in simulated frames.
#include <gtest/gtest.h>

#include "platform/backends/headless/HeadlessDriver.h"
#include "platform/render/ModelAnimation.h"
#include "platform/scene/World.h"

using eng::AnimationTrack;
using eng::ModelAnimator;
using eng::Vec3;

namespace {

// Each test gets a model whose Lid child carries two tracks: "Open" lifts it 2 units in 1 s,
// "Spin" turns it 90 degrees in 2 s.
class ModelAnimation : public ::testing::Test {
protected:
    void SetUp() override {
        // The builder runs during LoadSceneNow and fills animator_ and lid_, which are null until
        // then.
        world_.RegisterSceneBuilder("Model", [this](eng::World& w, eng::Scene&) {
            eng::SceneNode* root = w.CreateNode("Model");
            animator_ = root->AddComponent<ModelAnimator>();
            lid_ = w.CreateNode("Lid", root);
            auto* bob = lid_->AddComponent<AnimationTrack>();
            bob->state = "Open";
            bob->property = "position";
            bob->times = {0, 1};
            bob->values = {{0, 0, 0}, {0, 2, 0}};
            auto* turn = lid_->AddComponent<AnimationTrack>();
            turn->state = "Spin";
            turn->property = "rotation";
            turn->times = {0, 2};
            turn->values = {{0, 0, 0}, {0, 90, 0}};
        });
        world_.LoadSceneNow("Model");
        driver_.Step();
    }
    // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not lose
    // one.
    void Seconds(double s) { driver_.Run(static_cast<int>(s * 60 + 0.5)); }

    eng::World world_;
    // Built from world_, so it must stay declared after it.
    eng::headless::HeadlessDriver driver_{world_, 60};
    ModelAnimator* animator_ = nullptr;
    eng::SceneNode* lid_ = nullptr;
};

TEST_F(ModelAnimation, OnceRunsToTheEndAndHoldsTheLastPose) {
    animator_->Play("Open", false);
    EXPECT_TRUE(animator_->IsPlaying());
    Seconds(0.5);
    // The lid moves 2/60 = 0.033 in a frame, so the tolerance forgives being one frame off.
    EXPECT_NEAR(lid_->LocalPosition().y, 1.0f, 0.05f);
    Seconds(1.0);
    EXPECT_FALSE(animator_->IsPlaying());
    EXPECT_FLOAT_EQ(lid_->LocalPosition().y, 2.0f);
    EXPECT_NEAR(lid_->LocalEulerAngles().y, 0.0f, 1e-3f) << "other states' tracks stay still";
}

TEST_F(ModelAnimation, LoopWrapsAndStartTimeSkipsIntoTheState) {
    animator_->Play("Spin", true, 1.0f);  // starts half way: 45 degrees
    // No frame has run since Play, so Play itself must apply the starting pose.
    EXPECT_NEAR(lid_->LocalEulerAngles().y, 45.0f, 0.1f);
    Seconds(1.5);  // 2.5 s into a 2 s loop
    EXPECT_TRUE(animator_->IsPlaying());
    EXPECT_NEAR(animator_->StateTime(), 0.5f, 0.02f);
    // The wrapped time of 0.5 s is a quarter of the 2 s track: 90 / 4 = 22.5 degrees.
    EXPECT_NEAR(lid_->LocalEulerAngles().y, 22.5f, 0.5f);
    animator_->Stop();
    Vec3 held = lid_->LocalEulerAngles();
    Seconds(0.5);
    // The comparison is exact: after Stop the pose must stay as it is, neither moving on nor
    // returning to the start.
    EXPECT_EQ(lid_->LocalEulerAngles(), held);
}

TEST_F(ModelAnimation, UnknownStatesAndBrokenTracksPlayNothing) {
    animator_->Play("Dance", true);
    EXPECT_FALSE(animator_->IsPlaying());
    // A track on no node is enough here, because Sample and Duration work from its own times and
    // values.
    AnimationTrack broken;
    broken.times = {0, 1};
    broken.values = {{1, 1, 1}};  // lengths differ
    Vec3 v;
    // The second time has no value to blend toward, so Sample must report failure.
    EXPECT_FALSE(broken.Sample(0.5f, v));
    broken.values.clear();
    broken.times.clear();
    EXPECT_FALSE(broken.Sample(0.5f, v));
    EXPECT_FLOAT_EQ(broken.Duration(), 0.0f);
}

}  // namespace
