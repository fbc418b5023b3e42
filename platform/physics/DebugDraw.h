#pragma once
// Debug lines: game code asks for a line to be shown for a while; a renderer (in debug
// builds) draws the live ones. Lines expire by scaled game time, so a paused game keeps them.

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace eng {

class World;

struct DebugLine {
    Vec3 from{0, 0, 0};
    Vec3 to{0, 0, 0};
    ColorRGBA color{};
    double expiresAt = 0;    ///< scaled time after which the line is gone
    int64_t frameAdded = 0;  ///< a line is shown at least in the frame it was added
    bool depthTest = true;   ///< false: drawn over everything
};

/// Per-World list of debug lines (World::Service<DebugLines>()).
class DebugLines {
public:
    explicit DebugLines(World& world) : world_(world) {}

    /// Adds a line shown for `durationSeconds` of scaled time from the current frame's time;
    /// 0 (or a negative or NaN duration) shows it for the current frame only.
    void Add(const Vec3& from, const Vec3& to, const ColorRGBA& color, float durationSeconds,
             bool depthTest);
    /// The lines live now, oldest first. Expired ones are dropped here.
    const std::vector<DebugLine>& Live();

private:
    void Prune();
    World& world_;
    std::vector<DebugLine> lines_;
};

/// Entry points for game code; they act on World::Current() and do nothing without one.
class DebugDraw {
public:
    static void Line(const Vec3& from, const Vec3& to, const ColorRGBA& color = {},
                     float durationSeconds = 0, bool depthTest = true);
    /// A line from `origin` to `origin + dir`: the length of `dir` is the line's length.
    static void Ray(const Vec3& origin, const Vec3& dir, const ColorRGBA& color = {},
                    float durationSeconds = 0, bool depthTest = true);
};

}  // namespace eng
