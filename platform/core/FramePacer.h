#pragma once
// When the next real-time frame may start, so a window or a page runs at the World's target
// frame rate where nothing else holds it to one: a virtual display or a driver without vsync
// (the buffer swap returns at once), a display faster than the target, a browser calling back
// at 120 Hz. Pure arithmetic on the times it is given, like FrameClock: it reads no clock.
//
// The schedule is absolute: each frame is due one period after the previous one was due, so
// a sleep that overshoots a little, or a callback a little early or late, does not change the
// rate. A frame more than a period late (a stall) starts the schedule again from now, so it is
// not followed by a burst of frames to catch up. A display a touch faster than the target
// (60.02 Hz for 60) drops a frame now and then rather than raise the rate.

#include <algorithm>

namespace eng {

class FramePacer {
public:
    /// The rate of a World whose target is the backend default (-1) or not positive.
    static constexpr int kDefaultFrameRate = 60;
    /// No target runs faster than this.
    static constexpr int kMaxFrameRate = 1000;
    /// A frame may start this part of a period before it is due: the jitter of a display
    /// or a browser's callbacks must not cost a frame.
    static constexpr double kEarlyPart = 0.25;

    /// Seconds per frame for a World's targetFrameRate.
    static double PeriodFor(int targetFrameRate) {
        int fps =
            targetFrameRate > 0 ? std::min(targetFrameRate, kMaxFrameRate) : kDefaultFrameRate;
        return 1.0 / fps;
    }

    /// Seconds from `now` until the next frame may start at `targetFrameRate`: 0 when it may
    /// start now (it is due, or due within kEarlyPart of a period), else the time to wait
    /// (sleep natively; a browser lets this callback pass and asks again at the next one).
    double Wait(double now, int targetFrameRate) const {
        if (!started_) return 0;
        const double period = PeriodFor(targetFrameRate);
        // Never more than a period: the target may have just been raised.
        double wait = std::min(due_ - now, period);
        return wait > kEarlyPart * period ? wait : 0.0;
    }

    /// A frame starts at `now` (call it once per frame that runs, after Wait said 0 or the
    /// wait was slept): schedules the next one.
    void Started(double now, int targetFrameRate) {
        const double period = PeriodFor(targetFrameRate);
        if (!started_ || now - due_ >= period || due_ - now > period)
            due_ = now + period;  // the first frame, after a stall, or a target just raised
        else
            due_ += period;
        started_ = true;
    }

private:
    double due_ = 0;
    bool started_ = false;
};

}  // namespace eng
