#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/FramePacer.h"

namespace {

// Frames that ran in `seconds` of simulated time, for a browser that calls back `hz` times a
// second (jittered by +-`jitter` seconds, alternating) and skips a callback whenever the pacer
// says wait.
int BrowserFrames(double hz, double jitter, int target, double seconds) {
    eng::FramePacer pacer;
    int frames = 0;
    for (int i = 0; i < static_cast<int>(seconds * hz); ++i) {
        double now = i / hz + (i % 2 ? jitter : -jitter);
        if (pacer.Wait(now, target) > 0) continue;
        pacer.Started(now, target);
        ++frames;
    }
    return frames;
}

// Frames that ran in `seconds` for a native loop whose swap does not wait (no vsync): each
// frame works `work` seconds, then the loop sleeps as told, the sleep overshooting by 0.2 ms.
int SleepingFrames(double work, int target, double seconds) {
    eng::FramePacer pacer;
    int frames = 0;
    for (double now = 0; now < seconds;) {
        if (double wait = pacer.Wait(now, target); wait > 0) now += wait + 0.0002;
        pacer.Started(now, target);
        ++frames;
        now += work;
    }
    return frames;
}

TEST(FramePacer, HoldsTheTargetRateWhateverCallsItAndHoweverOften) {
    struct Case {
        const char* name;
        int frames;
        int expected;
    };
    const std::vector<Case> cases = {
        {"no vsync, 2 ms frames", SleepingFrames(0.002, 60, 10), 600},
        {"no vsync, 15 ms frames", SleepingFrames(0.015, 60, 10), 600},
        {"no vsync, frames slower than the target", SleepingFrames(0.025, 60, 10), 400},
        {"no vsync, the backend default", SleepingFrames(0.001, -1, 10), 600},
        {"no vsync, a target of 30", SleepingFrames(0.001, 30, 10), 300},
        {"60 Hz callbacks with 1 ms of jitter", BrowserFrames(60, 0.001, 60, 10), 600},
        {"90 Hz callbacks", BrowserFrames(90, 0, 60, 10), 600},
        {"120 Hz callbacks", BrowserFrames(120, 0.0005, 60, 10), 600},
        {"144 Hz callbacks", BrowserFrames(144, 0, 60, 10), 600},
        {"60 Hz callbacks, a target of 30", BrowserFrames(60, 0, 30, 10), 300},
        {"a target above the limit", SleepingFrames(0, 100000, 1), eng::FramePacer::kMaxFrameRate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.frames, c.expected, 2);
    }
}

TEST(FramePacer, AStallIsNotFollowedByABurstAndARaisedTargetWaitsAtMostAPeriod) {
    eng::FramePacer pacer;
    EXPECT_EQ(pacer.Wait(5.0, 60), 0.0);  // the first frame starts at once
    pacer.Started(5.0, 60);
    pacer.Started(5.5, 60);  // half a second late: the schedule starts again from here
    EXPECT_NEAR(pacer.Wait(5.5, 60), 1.0 / 60, 1e-9);
    EXPECT_NEAR(pacer.Wait(5.5 + 0.004, 60), 1.0 / 60 - 0.004, 1e-9);
    EXPECT_EQ(pacer.Wait(5.5 + 1.0 / 60 - 0.004, 60), 0.0) << "a callback 4 ms early still runs";

    eng::FramePacer slow;
    slow.Started(0.0, 1);  // one frame a second, then the game asks for 60
    EXPECT_NEAR(slow.Wait(0.0, 60), 1.0 / 60, 1e-9);
    slow.Started(1.0 / 60, 60);
    EXPECT_NEAR(slow.Wait(1.0 / 60, 60), 1.0 / 60, 1e-9);
}

}  // namespace
