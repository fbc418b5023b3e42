#pragma once
// The engine clock. The World advances it once per frame (step 2 of the frame) and once per
// fixed step; nothing in the game reads the wall clock.

#include <cstdint>

namespace eng {

struct Time {
    /// Length of one fixed step, in seconds of scaled time.
    static constexpr double kFixedDeltaTime = 0.02;

    double time = 0;              ///< scaled seconds since start (at the start of this frame)
    double unscaledTime = 0;      ///< real seconds since start
    float deltaTime = 0;          ///< scaled seconds of this frame
    float unscaledDeltaTime = 0;  ///< real seconds of this frame
    float timeScale = 1;          ///< multiplier from real to scaled time; 0 pauses game time
    double fixedTime = 0;         ///< scaled time of the last fixed step that ran
    int64_t frameCount = 0;       ///< frames started so far; the first frame is 1
    int targetFrameRate = -1;     ///< wish of the game for the backend; -1 is the backend default
    bool inFixedStep = false;     ///< true while fixed steps run
};

}  // namespace eng
