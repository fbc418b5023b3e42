/*
 * Measures scaled game time between queries by remembering the clock reading where the last one
 * ended.
 */
#include "framework/ZKTimer.h"

#include "platform/scene/World.h"

float ZKTimer::GameClockNow() {
    if (!eng::World::HasCurrent()) return 0;
    return static_cast<float>(eng::World::Current().GetTime().time);
}

void ZKTimer::Start(std::chrono::system_clock::time_point now) {
    ApplicationLaunchRealTime = now;
    currentGameTime_ = GameClockNow();
}

float ZKTimer::GetElapsedGameTime() {
    float now = GameClockNow();
    float elapsed = now - currentGameTime_;
    // Moving the mark makes intervals adjoin: from 0, readings 2, 5, 9 give 2, 3, 4.
    currentGameTime_ = now;
    return elapsed;
}
