#pragma once
// The Δt of real-time frames: what a window or a browser page ticks its World with, from the
// moments its frames start. Pure arithmetic on times it is given, so it reads no clock itself
// and tests drive it with made-up times.

namespace eng {

class FrameClock {
public:
    /// A frame never ticks more than this: a stall (a dragged window, a debugger, a tab that
    /// was hidden) must not make the game jump ahead.
    static constexpr double kMaxFrameSeconds = 0.1;

    /// Takes `now` (seconds on any steady clock) as the start of the previous frame: the next
    /// frame measures from here. Call it before the first frame and after a pause.
    void Start(double now) {
        previous_ = now;
        started_ = true;
    }

    /// Seconds to tick for a frame that starts at `now`: the time since the previous frame
    /// (or since Start), at most kMaxFrameSeconds, 0 for a clock that went backwards or for
    /// a first frame without Start.
    double Next(double now) {
        double dt = started_ ? now - previous_ : 0.0;
        Start(now);
        if (!(dt > 0)) return 0.0;
        return dt < kMaxFrameSeconds ? dt : kMaxFrameSeconds;
    }

private:
    double previous_ = 0;
    bool started_ = false;
};

}  // namespace eng
