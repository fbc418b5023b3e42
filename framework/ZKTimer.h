#pragma once
// Elapsed-time utility of the game manager: each query measures the scaled game time since
// the previous one. The game clock is the engine's scaled time of the current frame, so it
// does not move within one frame.

#include <chrono>

class ZKTimer {
public:
    /// Wall-clock date-time of the launch; set only by Start.
    std::chrono::system_clock::time_point ApplicationLaunchRealTime{};

    /// Game-clock time (seconds) at which the last measurement ended; 0 for a new timer.
    float CurrentGameTime() const { return currentGameTime_; }
    /// The property is writable, as the game manager's timer is meant to be; nothing sets it yet.
    void SetCurrentGameTime(float seconds) { currentGameTime_ = seconds; }

    /// Optional start step: takes the launch date-time and measures from the game-clock time
    /// now. The game manager does not run it, so its first measurement runs from time 0.
    void Start(std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

    /// Seconds of game time since the previous call (since time 0 for the first), then moves
    /// CurrentGameTime to now. A second call in the same frame returns 0. Needs a World.
    float GetElapsedGameTime();

    /// The game clock: World::Current()'s scaled time in seconds (0 without a World).
    static float GameClockNow();

private:
    float currentGameTime_ = 0;
};
