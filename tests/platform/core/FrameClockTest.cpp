#include <gtest/gtest.h>

#include <vector>

#include "platform/core/FrameClock.h"

namespace {

TEST(FrameClock, TicksTheTimeBetweenFramesButAStallAtMostATenthOfASecond) {
    struct Case {
        const char* name;
        double now;
        double expected;
    };
    // Started at t = 10 s; each row is the next frame's start.
    const std::vector<Case> cases = {
        {"a 60 Hz frame", 10.0 + 1.0 / 60, 1.0 / 60},
        {"a slow frame", 10.0 + 1.0 / 60 + 0.05, 0.05},
        {"a two-second stall", 12.0 + 1.0 / 60 + 0.05, 0.1},
        {"the clock went backwards", 11.0, 0.0},
        {"measured from the backward reading", 11.02, 0.02},
        {"the same instant", 11.02, 0.0},
    };
    eng::FrameClock clock;
    clock.Start(10.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(clock.Next(c.now), c.expected, 1e-12);
    }
}

TEST(FrameClock, AFrameAfterAPauseMeasuresFromTheRestartNotFromTheLastFrame) {
    eng::FrameClock clock;
    EXPECT_EQ(clock.Next(5.0), 0.0);  // no Start: the first frame has no length
    EXPECT_NEAR(clock.Next(5.01), 0.01, 1e-12);
    clock.Start(60.0);  // iconified from 5.01 s to 60 s
    EXPECT_NEAR(clock.Next(60.016), 0.016, 1e-12);
}

}  // namespace
