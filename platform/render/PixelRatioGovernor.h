#pragma once
// How many pixels a page may draw per CSS pixel, lowered while frames keep missing the
// game's target rate: a phone (or a software renderer) that cannot fill a sharp canvas at 60
// frames a second draws a softer one at full speed instead. It only ever lowers the limit, a
// step at a time, so the picture does not pump. Pure arithmetic on the frame times it is
// given, like FramePacer.

#include <algorithm>

namespace eng {

class PixelRatioGovernor {
public:
    /// The limit goes down by this much each time, and never below kMinRatio.
    static constexpr double kStep = 0.25, kMinRatio = 1.0;
    /// The first frames (shaders compiling, the level loading) are not judged.
    static constexpr double kWarmUpSeconds = 1.0;
    /// Frames are judged over windows of this length; a window below kSlowPart of the target
    /// rate lowers the limit.
    static constexpr double kWindowSeconds = 0.5, kSlowPart = 0.9;
    /// A gap this long between two frames (a hidden tab, a stall) is no frame rate: the window
    /// starts again after it.
    static constexpr double kGapSeconds = 0.5;

    explicit PixelRatioGovernor(double startLimit) : limit_(std::max(startLimit, kMinRatio)) {}

    /// The ratio to draw at now: the device's, at most the limit.
    double Ratio(double deviceRatio) const { return std::min(deviceRatio, limit_); }
    double Limit() const { return limit_; }

    /// A frame ticked at `now` (seconds) for a game that wants `targetFrameRate` (-1 or less
    /// than 1: 60). Returns true when the limit just went down.
    bool Frame(double now, int targetFrameRate) {
        if (!started_ || now - last_ > kGapSeconds) {
            if (!started_) warmUntil_ = now + kWarmUpSeconds;
            started_ = true;
            StartWindow(now);
            return false;
        }
        last_ = now;
        if (now < warmUntil_) {
            windowStart_ = now;
            return false;
        }
        ++frames_;
        if (now - windowStart_ < kWindowSeconds) return false;
        double fps = frames_ / (now - windowStart_);
        double target = targetFrameRate > 0 ? targetFrameRate : 60;
        StartWindow(now);
        if (fps >= kSlowPart * target || limit_ <= kMinRatio) return false;
        limit_ = std::max(kMinRatio, limit_ - kStep);
        return true;
    }

private:
    void StartWindow(double now) {
        windowStart_ = last_ = now;
        frames_ = 0;
    }

    double limit_;
    double windowStart_ = 0, last_ = 0, warmUntil_ = 0;
    int frames_ = 0;
    bool started_ = false;
};

}  // namespace eng
