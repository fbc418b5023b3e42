#pragma once
// Where the particles of ParticleEffect bursts are at a given moment, worked out in closed
// form from the burst's start, so a renderer can draw any frame without stepping every one
// before it, and the same seed always gives the same burst.
//
// Confetti ("quad") are paper: they tumble about a random axis, feel air drag (they reach a
// gentle falling speed instead of dropping like stones) and sway from side to side.
// "sphere" particles fly without drag.

#include <cstdint>
#include <map>
#include <vector>

#include "platform/core/Math.h"

namespace eng {

class ParticleEffect;
class World;

struct Particle {
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    float size = 0;  ///< world units
    ColorRGBA color{};
};

/// One burst as it was started.
struct ParticleBurst {
    double startTime = 0;       ///< scaled seconds
    Vec3 origin{0, 0, 0};       ///< world position of the effect's node at the start
    Quat rotation{1, 0, 0, 0};  ///< its world rotation (the cone opens around its up)
    uint64_t seed = 0;
};

/// Particles of `burst` alive at scaled time `time`, appended to `out`.
void SimulateBurst(const ParticleEffect& effect, const ParticleBurst& burst, double time,
                   std::vector<Particle>& out);

/// Follows every ParticleEffect of a World: notices each Play (by its play count) and each
/// Stop, and keeps the bursts that still have live particles. Call Observe once a frame
/// (drawn or not), then Collect for the frame being drawn.
class ParticleTracker {
public:
    void Observe(World& world);
    /// Live particles of every effect at the World's current scaled time.
    void Collect(World& world, std::vector<Particle>& confetti, std::vector<Particle>& spheres);
    size_t BurstCount() const;

private:
    struct Track {
        const ParticleEffect* effect = nullptr;
        int seenPlays = 0;
        std::vector<ParticleBurst> bursts;
        bool seen = false;
    };
    std::map<uint64_t, Track> tracks_;  // by component creation index
};

}  // namespace eng
