// Named animation states: keyframe tracks on child nodes played by name, looped or once,
// from a start time, awaited to their end and blended into each other, in simulated frames.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/backends/headless/HeadlessDriver.h"
#include "platform/render/ModelAnimation.h"
#include "platform/scene/World.h"

using eng::AnimationEnd;
using eng::AnimationTrack;
using eng::ModelAnimator;
using eng::Vec3;

namespace {

class ModelAnimation : public ::testing::Test {
protected:
    void SetUp() override {
        // The builder stores the animator and the lid in the fixture, so both pointers are valid
        // once the scene has been loaded below. The tracks sit on the child, while the animator
        // that plays them is on the root.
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
            // Idle bobs up over 2 s; Walk stands higher and turned, still.
            Track("Idle", "position", {0, 2}, {{0, 0, 0}, {0, 2, 0}});
            // Two equal keys hold one pose but still give the state a length of 1 s.
            Track("Walk", "position", {0, 1}, {{0, 4, 0}, {0, 4, 0}});
            Track("Walk", "rotation", {0, 1}, {{0, 90, 0}, {0, 90, 0}});
        });
        world_.LoadSceneNow("Model");
        driver_.Step();
    }
    // Adding 0.5 rounds to the nearest frame, since the cast truncates: a product that came out as
    // 29.999 would otherwise run 29 frames, not 30.
    void Seconds(double s) { driver_.Run(static_cast<int>(s * 60 + 0.5)); }
    // Adds a track to the lid, so lid_ must be set before the first call.
    void Track(const char* state, const char* property, std::vector<float> times,
               std::vector<Vec3> values) {
        auto* t = lid_->AddComponent<AnimationTrack>();
        t->state = state;
        t->property = property;
        t->times = std::move(times);
        t->values = std::move(values);
    }

    // Declared before the driver, which refers to it and so must be destroyed first.
    eng::World world_;
    eng::headless::HeadlessDriver driver_{world_, 60};
    ModelAnimator* animator_ = nullptr;
    eng::SceneNode* lid_ = nullptr;
};

TEST_F(ModelAnimation, OnceRunsToTheEndAndHoldsTheLastPose) {
    animator_->Play("Open", false);
    EXPECT_TRUE(animator_->IsPlaying());
    Seconds(0.5);
    // Half of the 1 s track from 0 to 2. The tolerance of 0.05 leaves room for one frame, which
    // moves the lid by 2 / 60, about 0.033.
    EXPECT_NEAR(lid_->LocalPosition().y, 1.0f, 0.05f);
    Seconds(1.0);
    EXPECT_FALSE(animator_->IsPlaying());
    // By now 1.5 s have run on a 1 s state, so the pose must be exactly the last key, neither past
    // it nor back at the start.
    EXPECT_FLOAT_EQ(lid_->LocalPosition().y, 2.0f);
    EXPECT_NEAR(lid_->LocalEulerAngles().y, 0.0f, 1e-3f) << "other states' tracks stay still";
}

TEST_F(ModelAnimation, LoopWrapsAndStartTimeSkipsIntoTheState) {
    animator_->Play("Spin", true, 1.0f);  // starts half way: 45 degrees
    // No frame has run since Play, so Play itself must have put the lid into the pose for the
    // start time.
    EXPECT_NEAR(lid_->LocalEulerAngles().y, 45.0f, 0.1f);
    Seconds(1.5);  // 2.5 s into a 2 s loop
    EXPECT_TRUE(animator_->IsPlaying());
    // 1.0 + 1.5 = 2.5 s wraps at the length of 2 s to 0.5 s, which is a quarter of the 90 degree
    // turn: 22.5.
    EXPECT_NEAR(animator_->StateTime(), 0.5f, 0.02f);
    EXPECT_NEAR(lid_->LocalEulerAngles().y, 22.5f, 0.5f);
    animator_->Stop();
    // Stop keeps the pose as it is, so the angles read here must still be there, bit for bit, half
    // a second later.
    Vec3 held = lid_->LocalEulerAngles();
    Seconds(0.5);
    EXPECT_EQ(lid_->LocalEulerAngles(), held);
}

TEST_F(ModelAnimation, UnknownStatesAndBrokenTracksPlayNothing) {
    animator_->Play("Dance", true);
    EXPECT_FALSE(animator_->IsPlaying());
    // Sampling needs nothing but the keys, so a track without a node or an animator will do.
    AnimationTrack broken;
    broken.times = {0, 1};
    broken.values = {{1, 1, 1}};  // lengths differ
    Vec3 v;
    EXPECT_FALSE(broken.Sample(0.5f, v));
    broken.values.clear();
    broken.times.clear();
    EXPECT_FALSE(broken.Sample(0.5f, v));
    EXPECT_FLOAT_EQ(broken.Duration(), 0.0f);
}

TEST_F(ModelAnimation, AWaitOnAOnceStateCompletesInTheFrameTheStateEnds) {
    animator_->Play("Open", false);
    eng::Task<AnimationEnd> end = animator_->WaitForEnd();
    int frames = 0;
    // The limit of 120 frames, twice the expected length, turns a state that never ends into a
    // failed test where it would otherwise hang.
    while (animator_->IsPlaying() && frames < 120) {
        // Checked before each step while the state still plays, so a wait that completes early is
        // caught with its frame number.
        EXPECT_FALSE(end.IsDone()) << "frame " << frames;
        driver_.Step();
        ++frames;
    }
    EXPECT_NEAR(frames, 60, 1) << "a 1 s state at 60 frames a second";
    ASSERT_TRUE(end.IsSucceeded()) << "done in the frame the state reached its end";
    EXPECT_EQ(end.GetResult(), AnimationEnd::Finished);
}

struct EndCase {
    const char* name;
    const char* state;
    bool looped;
    // May be empty, for cases where the wait is over without anyone touching the animator.
    std::function<void(ModelAnimator&)> meanwhile;  // before the next frame
    AnimationEnd expected;
    // Whether the wait is already complete when it is handed out, before any frame has run.
    bool doneAtOnce;
};

// Takes the parameter through WithParamInterface because the base fixture is already a Test;
// TestWithParam would bring in a second Test base.
class AnimationEnds : public ModelAnimation, public ::testing::WithParamInterface<EndCase> {};

TEST_P(AnimationEnds, EveryPlayEndsItsWaitNoneHangs) {
    const EndCase& c = GetParam();
    animator_->Play(c.state, c.looped);
    eng::Task<AnimationEnd> end = animator_->WaitForEnd();
    EXPECT_EQ(end.IsDone(), c.doneAtOnce);
    if (c.meanwhile) c.meanwhile(*animator_);
    // Two frames are far fewer than the 60 that Open needs, so a wait that is done by now was
    // ended by the case's action and not by the state running out.
    driver_.Run(2);  // a destroyed node goes at the end of the first
    ASSERT_TRUE(end.IsSucceeded());
    EXPECT_EQ(end.GetResult(), c.expected);
}

// A looped state has no end to wait for and an unknown one never starts, so those two are answered
// at once. The other four play Open and have it cut short, each with its own result, so the
// waiting code can tell why.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimationEnds,
    ::testing::Values(
        EndCase{"Looped", "Spin", true, nullptr, AnimationEnd::Looping, true},
        EndCase{"UnknownState", "Dance", false, nullptr, AnimationEnd::NotPlaying, true},
        EndCase{"ReplacedByPlay", "Open", false, [](ModelAnimator& a) { a.Play("Spin", true); },
                AnimationEnd::Replaced, false},
        EndCase{"ReplacedByCrossFade", "Open", false,
                [](ModelAnimator& a) { a.CrossFade("Walk", true, 0.3f); }, AnimationEnd::Replaced,
                false},
        EndCase{"Stopped", "Open", false, [](ModelAnimator& a) { a.Stop(); }, AnimationEnd::Stopped,
                false},
        EndCase{"AnimatorDestroyed", "Open", false,
                [](ModelAnimator& a) { a.GetWorld().Destroy(&a.Node()); },
                AnimationEnd::AnimatorDestroyed, false}),
    [](const ::testing::TestParamInfo<EndCase>& i) { return std::string(i.param.name); });

TEST_F(ModelAnimation, CrossFadeHalfWayGivesTheMidPoseWhileTheOldStatePlaysOn) {
    animator_->Play("Idle", true);
    animator_->CrossFade("Walk", true, 1.0f);
    EXPECT_TRUE(animator_->IsBlending());
    // No frame has run yet, so the new state has no weight: the lid is at Idle's 0 and not at
    // Walk's 4.
    EXPECT_NEAR(lid_->LocalPosition().y, 0.0f, 1e-4f) << "a fade starts where the model stands";
    Seconds(0.5);
    // Idle has moved on to 0.5 meanwhile; Walk stands at 4: half way is 2.25. Walk's turn has
    // no Idle track, so it starts from the pose the lid had: half of 90 degrees.
    EXPECT_NEAR(lid_->LocalPosition().y, 2.25f, 1e-3f);
    EXPECT_NEAR(lid_->LocalEulerAngles().y, 45.0f, 0.05f);

    // A fade begun mid-fade starts from the pose held still; Idle has no turn, so it stays.
    animator_->CrossFade("Idle", true, 1.0f);
    EXPECT_NEAR(lid_->LocalPosition().y, 2.25f, 1e-3f) << "no jump";
    Seconds(0.5);
    // Idle starts over with this fade and stands at 0.5 after half a second; half way from the
    // held 2.25 that gives 1.375.
    EXPECT_NEAR(lid_->LocalPosition().y, (2.25f + 0.5f) / 2, 1e-3f);
    EXPECT_NEAR(lid_->LocalEulerAngles().y, 45.0f, 0.05f);
    // The second half second completes the 1 s fade, after which the held pose no longer has a
    // share in the position.
    Seconds(0.5);
    EXPECT_FALSE(animator_->IsBlending());
    EXPECT_NEAR(lid_->LocalPosition().y, 1.0f, 1e-3f) << "Idle alone, 1 s in";
    EXPECT_EQ(animator_->CurrentState(), "Idle");
}

TEST(ModelAnimationWorld, AWaitOutlivedByItsWorldReadsCancelled) {
    // Declared outside the block so that the task outlives the world it came from.
    eng::Task<AnimationEnd> end;
    {
        eng::World world;
        eng::headless::HeadlessDriver driver(world);
        eng::SceneNode* root = world.CreateNode("Model");
        auto* animator = root->AddComponent<ModelAnimator>();
        auto* track = world.CreateNode("Lid", root)->AddComponent<AnimationTrack>();
        track->state = "Open";
        track->times = {0, 1};
        track->values = {{0, 0, 0}, {0, 1, 0}};
        driver.Step();
        animator->Play("Open", false);
        end = animator->WaitForEnd();
        driver.Step();
        // The wait must still be pending when the block closes, or the world's end would have
        // nothing to cancel.
        EXPECT_FALSE(end.IsDone());
    }
    // Here the task itself is cancelled and there is no result to read, unlike the destroyed
    // animator above, whose wait succeeds with AnimatorDestroyed.
    EXPECT_TRUE(end.IsCancelled());
}

}  // namespace
