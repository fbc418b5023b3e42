// Particle bursts in closed form: the same burst always looks the same, paper confetti
// spins and drifts down slower than free fall, and bursts end with their lifetime or Stop.
#include <gtest/gtest.h>

#include "platform/backends/headless/HeadlessDriver.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/ParticleSimulation.h"
#include "platform/scene/World.h"

using eng::Particle;
using eng::ParticleBurst;
using eng::ParticleEffect;

namespace {

// Each check compares particles index by index, so a burst has to hand them out in a fixed order
// as well as at fixed places. Ages are passed in directly and no earlier state is carried over, so
// 0.5 s and 2 s are computed independently from the same settings and seed.
TEST(ParticleSimulation, ABurstIsRepeatableAndConfettiFallsSlowerThanAStone) {
    ParticleEffect paper;
    paper.count = 50;
    paper.speed = 0;  // dropped from rest: only gravity and drag move them
    paper.lifetime = 3;
    paper.gravity = {0, -10, 0};
    ParticleBurst b;
    b.seed = 42;
    std::vector<Particle> first, again, later;
    eng::SimulateBurst(paper, b, 0.5, first);
    eng::SimulateBurst(paper, b, 0.5, again);
    // An assert, not an expect: the loop below indexes by this size.
    ASSERT_EQ(first.size(), 50u);
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].position, again[i].position);
        EXPECT_TRUE(eng::SameRotation(first[i].rotation, again[i].rotation));
    }
    eng::SimulateBurst(paper, b, 2.0, later);
    ASSERT_EQ(later.size(), 50u);
    // 0.5 * 10 * 2 * 2 = 20 units, so the paper below must have dropped less than 12 of them.
    const float stone = 0.5f * 10 * 2 * 2;  // free fall in 2 s
    for (size_t i = 0; i < later.size(); ++i) {
        EXPECT_LT(later[i].position.y, first[i].position.y) << "falls";
        EXPECT_LT(-later[i].position.y, stone * 0.6f) << "air drag slows paper";
        // The last argument widens the tolerance to 1, so a barely measurable turn would not count
        // as tumbling.
        EXPECT_FALSE(eng::SameRotation(later[i].rotation, first[i].rotation, 1)) << "tumbles";
    }
    ParticleEffect stones;
    stones.count = 50;
    stones.speed = 0;
    stones.lifetime = 3;
    stones.gravity = {0, -10, 0};
    // The shape is what switches drag off: with the other settings equal to the paper's, a sphere
    // lands on the free-fall value of -20.
    stones.shape = "sphere";
    std::vector<Particle> fall;
    eng::SimulateBurst(stones, b, 2.0, fall);
    EXPECT_NEAR(fall[0].position.y, -stone, 1e-3f);
}

TEST(ParticleSimulation, ParticlesLiveForTheirLifetimeAndBadSettingsDrawNothing) {
    ParticleEffect e;
    e.count = 20;
    e.lifetime = 1;
    ParticleBurst b;
    std::vector<Particle> out;
    // Just past the one-second lifetime, so the result must be empty.
    eng::SimulateBurst(e, b, 1.01, out);
    EXPECT_TRUE(out.empty());
    eng::SimulateBurst(e, b, -0.1, out);
    EXPECT_TRUE(out.empty()) << "not yet started";
    e.count = -5;
    eng::SimulateBurst(e, b, 0.5, out);
    // A valid count again, so that an empty result can only come from the lifetime that is not a
    // number.
    e.count = 10;
    e.lifetime = NAN;
    eng::SimulateBurst(e, b, 0.5, out);
    EXPECT_TRUE(out.empty());
}

TEST(ParticleSimulation, TrackerFollowsPlayAndStop) {
    eng::World world;
    eng::headless::HeadlessDriver driver(world);
    // Filled in by the scene builder, which runs inside LoadSceneNow, so it is set before the
    // first step.
    ParticleEffect* fx = nullptr;
    world.RegisterSceneBuilder("Fx", [&](eng::World& w, eng::Scene&) {
        fx = w.CreateNode("Confetti")->AddComponent<ParticleEffect>();
    });
    world.LoadSceneNow("Fx");
    eng::ParticleTracker tracker;
    driver.Step();
    tracker.Observe(world);
    EXPECT_EQ(tracker.BurstCount(), 0u);
    // Play alone changes nothing in the tracker; the burst shows once Observe has looked at the
    // world again.
    fx->Play();
    driver.Step();
    tracker.Observe(world);
    std::vector<Particle> confetti, spheres;
    tracker.Collect(world, confetti, spheres);
    EXPECT_EQ(tracker.BurstCount(), 1u);
    // Default settings give confetti, and so soon after Play no particle has reached its lifetime
    // yet.
    EXPECT_EQ(confetti.size(), static_cast<size_t>(fx->count));
    EXPECT_TRUE(spheres.empty());
    fx->Stop();
    driver.Step();
    tracker.Observe(world);
    EXPECT_EQ(tracker.BurstCount(), 0u);
}

}  // namespace
