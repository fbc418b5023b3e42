/*
 * Checks how long debug lines stay in the World's DebugLines as game time advances.
 */
#include <gtest/gtest.h>

#include "platform/physics/DebugDraw.h"
#include "platform/scene/World.h"

using namespace eng;

namespace {

TEST(DebugDraw, LinesExpireByScaledTime) {
    World world;
    // Moves the clock off zero, so the 3 s ray has to last until 3.5; it is still expected at
    // 3.25, which shows that its life counts from the drawing.
    world.Tick(0.5f);
    DebugDraw::Ray({0, 0, 0}, {0, 0, 30}, {1, 0, 0, 1}, 3, false);
    DebugDraw::Line({0, 0, 0}, {1, 0, 0});  // this frame only
    auto& lines = world.Service<DebugLines>();
    ASSERT_EQ(lines.Live().size(), 2u);
    const DebugLine& ray = lines.Live()[0];
    EXPECT_EQ(ray.to, Vec3(0, 0, 30));
    EXPECT_EQ(ray.color, (ColorRGBA{1, 0, 0, 1}));
    EXPECT_FALSE(ray.depthTest);

    world.Tick(1);
    EXPECT_EQ(lines.Live().size(), 1u);  // the one-frame line is gone
    world.SetTimeScale(0);
    world.Tick(100);  // paused: no game time passes
    EXPECT_EQ(lines.Live().size(), 1u);
    world.SetTimeScale(1);
    world.Tick(1.75f);
    EXPECT_EQ(lines.Live().size(), 1u);  // 2.75 s of game time
    world.Tick(0.25f);
    EXPECT_TRUE(lines.Live().empty());  // 3 s
}

TEST(DebugDraw, BadDurationShowsForOneFrameAndNoWorldIsHarmless) {
    DebugDraw::Line({0, 0, 0}, {1, 1, 1});  // no World: ignored
    World world;
    world.Tick(0.1f);
    // Neither NaN nor a negative number is a usable duration; both lines show now and are gone
    // after the next Tick.
    DebugDraw::Line({0, 0, 0}, {1, 1, 1}, {}, std::nanf(""));
    DebugDraw::Line({0, 0, 0}, {1, 1, 1}, {}, -4);
    EXPECT_EQ(world.Service<DebugLines>().Live().size(), 2u);
    world.Tick(0.1f);
    EXPECT_TRUE(world.Service<DebugLines>().Live().empty());
}

}  // namespace
