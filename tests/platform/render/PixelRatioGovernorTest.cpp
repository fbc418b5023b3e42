/*
 * Drives the governor with made-up frame times to check when it lowers its pixel ratio limit and
 * when it leaves it alone. No real clock is involved, so each phase must continue from the time
 * the previous one returned.
 */
#include <gtest/gtest.h>

#include "platform/render/PixelRatioGovernor.h"

namespace {

// Feeds frames at `fps` from `from` for `seconds`; returns the time after the last one.
double Feed(eng::PixelRatioGovernor& g, double from, double seconds, double fps) {
    double t = from;
    for (int i = 0; i < static_cast<int>(seconds * fps); ++i, t += 1.0 / fps) g.Frame(t, 60);
    return t;
}

TEST(PixelRatioGovernor, SlowFramesLowerTheLimitStepByStepAndFullSpeedKeepsIt) {
    eng::PixelRatioGovernor g(2.0);
    double t = Feed(g, 0, 0.9, 20);
    EXPECT_EQ(g.Limit(), 2.0) << "the warm-up is not judged";
    t = Feed(g, t, 0.7, 40);
    EXPECT_EQ(g.Limit(), 1.75) << "one slow window: one step";
    t = Feed(g, t, 0.5, 40);
    EXPECT_EQ(g.Limit(), 1.5);
    t = Feed(g, t, 10, 60);
    EXPECT_EQ(g.Limit(), 1.5) << "full speed keeps the limit where it is";
    // A tenth below 60 is 54, so 56 frames a second still passes.
    t = Feed(g, t, 10, 56);
    EXPECT_EQ(g.Limit(), 1.5) << "within a tenth of the target is full speed";
    // Ten seconds is room for many slow windows, but the limit stops after 1.5, 1.25, 1.0.
    Feed(g, t, 10, 30);
    EXPECT_EQ(g.Limit(), 1.0) << "never below one pixel per CSS pixel";
    EXPECT_EQ(g.Ratio(3.0), 1.0);
    EXPECT_EQ(g.Ratio(0.75), 0.75) << "a device below the limit draws at its own ratio";
}

TEST(PixelRatioGovernor, AHiddenTabIsNoSlowFrame) {
    eng::PixelRatioGovernor g(2.0);
    double t = Feed(g, 0, 2, 60);
    g.Frame(t + 5.0, 60);  // five seconds hidden, then frames again at full speed
    // Starts one frame after the jump; starting at the jump itself would report the same time
    // twice.
    Feed(g, t + 5.0 + 1.0 / 60, 2, 60);
    EXPECT_EQ(g.Limit(), 2.0);
}

}  // namespace
