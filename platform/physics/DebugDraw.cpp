/*
 * Keeps a World's debug lines until they run out. The static calls hand their line to the current
 * World's list, and both adding and reading prune first, so expired lines do not pile up when
 * nothing reads them.
 */
#include "platform/physics/DebugDraw.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/World.h"

namespace eng {

void DebugLines::Add(const Vec3& from, const Vec3& to, const ColorRGBA& color,
                     float durationSeconds, bool depthTest) {
    Prune();
    const Time& t = world_.GetTime();
    // Infinity becomes 0 as well, so it means a single frame, not forever.
    double duration = (std::isfinite(durationSeconds) && durationSeconds > 0) ? durationSeconds : 0;
    lines_.push_back(DebugLine{from, to, color, t.time + duration, t.frameCount, depthTest});
}

const std::vector<DebugLine>& DebugLines::Live() {
    Prune();
    return lines_;
}

void DebugLines::Prune() {
    const Time& t = world_.GetTime();
    lines_.erase(std::remove_if(lines_.begin(), lines_.end(),
                                [&](const DebugLine& l) {
                                    // A zero-duration line expires at the very time it was added,
                                    // so the frame test alone keeps it until the next frame.
                                    return l.frameAdded != t.frameCount && t.time >= l.expiresAt;
                                }),
                 lines_.end());
}

void DebugDraw::Line(const Vec3& from, const Vec3& to, const ColorRGBA& color,
                     float durationSeconds, bool depthTest) {
    if (!World::HasCurrent()) return;
    World::Current().Service<DebugLines>().Add(from, to, color, durationSeconds, depthTest);
}

void DebugDraw::Ray(const Vec3& origin, const Vec3& dir, const ColorRGBA& color,
                    float durationSeconds, bool depthTest) {
    Line(origin, origin + dir, color, durationSeconds, depthTest);
}

}  // namespace eng
