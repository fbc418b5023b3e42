/*
 * Computes particles directly from a burst's seed, start time and placement, so no particle is
 * stored between frames and a burst can be evaluated at any time. ParticleTracker::Observe turns a
 * rise in an effect's play count into a burst and drops the expired ones; Collect then evaluates
 * the remaining bursts at the World's time. Observe has to run before Collect in a frame, because
 * the tracks hold raw effect pointers that only Observe refreshes.
 */
#include "platform/render/ParticleSimulation.h"

#include <algorithm>
#include <cmath>

#include "platform/render/ParticleEffect.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/World.h"

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kPaperDrag = 1.7f;  // 1/s: confetti fall at about |g| / drag

// SplitMix64: a small, good hash for per-particle random numbers.
uint64_t Mix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

class Dice {
public:
    explicit Dice(uint64_t seed) : s_(seed) {}
    float Next() {  // 0..1
        s_ = Mix(s_);
        // The top 24 bits fit a float exactly, so the result can reach 0 but stays below 1.
        return static_cast<float>(s_ >> 40) / static_cast<float>(1ull << 24);
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }

private:
    uint64_t s_;
};

bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

void SimulateBurst(const ParticleEffect& e, const ParticleBurst& b, double time,
                   std::vector<Particle>& out) {
    const int count = std::clamp(e.count, 0, 10000);
    const float life = std::isfinite(e.lifetime) ? std::max(e.lifetime, 0.0f) : 0.0f;
    const float duration = std::isfinite(e.duration) ? std::max(e.duration, 0.0f) : 0.0f;
    if (count == 0 || life <= 0) return;
    const float spread = glm::radians(
        std::clamp(std::isfinite(e.spreadDegrees) ? e.spreadDegrees : 0.0f, 0.0f, 180.0f));
    const Vec3 g = Finite(e.gravity) ? e.gravity : Vec3(0);
    const bool paper = e.shape != "sphere";
    const Vec3 up = b.rotation * axis::Up;
    const Vec3 side = b.rotation * axis::Right;
    const Vec3 fwd = b.rotation * axis::Forward;
    for (int i = 0; i < count; ++i) {
        // Seeding from burst and index gives a particle the same draws in each frame, whichever
        // others are unborn or dead.
        Dice d(b.seed * 1000003ull + static_cast<uint64_t>(i));
        // Births are spread evenly with the last one at duration: 5 particles over 1 s start at 0,
        // 0.25, 0.5, 0.75 and 1. A single particle starts at 0, which avoids dividing by zero.
        float emit =
            count > 1 ? duration * static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f;
        float age = static_cast<float>(time - b.startTime) - emit;
        if (age < 0 || age >= life) continue;
        // Direction: uniform over the spherical cap of the cone around up.
        float cosT = d.Range(std::cos(spread), 1.0f);
        float sinT = std::sqrt(std::max(0.0f, 1 - cosT * cosT));
        float phi = d.Range(0, 2 * kPi);
        Vec3 dir = up * cosT + side * (sinT * std::cos(phi)) + fwd * (sinT * std::sin(phi));
        Vec3 v0 = dir * (std::isfinite(e.speed) ? e.speed : 0.0f) * d.Range(0.65f, 1.15f);
        Particle p;
        if (paper) {
            // v(t) = g/k + (v0 - g/k) e^{-kt}, integrated.
            float k = kPaperDrag * d.Range(0.8f, 1.25f);
            // With g.y = -6 and k = 1.7 the fall settles at about 3.5 units/s. decay grows from 0
            // towards 1/k, so the launch speed carries a particle only a limited way.
            Vec3 terminal = g / k;
            float decay = (1 - std::exp(-k * age)) / k;
            p.position = b.origin + terminal * age + (v0 - terminal) * decay;
            float swayPhase = d.Range(0, 2 * kPi), swayRate = d.Range(5, 9);
            // The ramp reaches 1 at age 0.5, so the sway does not shift a particle away from the
            // origin at birth.
            p.position +=
                side * (0.12f * std::sin(swayRate * age + swayPhase) * std::min(age * 2, 1.0f));
            Vec3 spinAxis = glm::normalize(Vec3(d.Range(-1, 1), d.Range(-1, 1), d.Range(-1, 1)) +
                                           Vec3(0.01f, 0, 0));
            float angle = d.Range(0, 2 * kPi) + d.Range(7, 15) * age;
            p.rotation = glm::angleAxis(angle, spinAxis);
        } else {
            p.position = b.origin + v0 * age + 0.5f * g * age * age;
        }
        float t = age / life;
        float startSize = std::isfinite(e.startSize) ? e.startSize : 0.0f;
        float endSize = std::isfinite(e.endSize) ? e.endSize : startSize;
        p.size = std::max(0.0f, startSize + (endSize - startSize) * t);
        // The factor is 1 at t = 0.85, 0.5 at 0.925 and nears 0 at the end of life.
        if (t > 0.85f) p.size *= (1 - t) / 0.15f;  // shrink away instead of popping out
        if (!e.colors.empty())
            p.color = e.colors[static_cast<size_t>(d.Next() * static_cast<float>(e.colors.size())) %
                               e.colors.size()];
        out.push_back(p);
    }
}

void ParticleTracker::Observe(World& world) {
    // Tracks whose flag is not set again below are erased at the end, so no pointer to a vanished
    // effect is left for Collect.
    for (auto& [id, t] : tracks_) t.seen = false;
    const double now = world.GetTime().time;
    for (ParticleEffect* e : world.FindObjectsOfType<ParticleEffect>()) {
        Track& t = tracks_[e->CreationIndex()];
        t.effect = e;
        t.seen = true;
        // Several plays since the last call add one burst, with the time of the latest.
        if (e->PlayCount() > t.seenPlays) {
            t.seenPlays = e->PlayCount();
            const SceneNode& node = e->Node();
            ParticleBurst b;
            b.startTime = e->LastPlayTime();
            // Origin and rotation are copied, so a burst stays where it began when the node moves
            // on.
            b.origin = node.Position();
            b.rotation = node.Rotation();
            b.seed = Mix(e->CreationIndex() * 7919ull + static_cast<uint64_t>(t.seenPlays));
            t.bursts.push_back(b);
        }
        if (!e->IsPlaying()) t.bursts.clear();
        float span = std::max(0.0f, e->duration) + std::max(0.0f, e->lifetime);
        // Each burst expires by its own start time, so older ones go while a newer one keeps the
        // effect playing.
        t.bursts.erase(
            std::remove_if(t.bursts.begin(), t.bursts.end(),
                           [&](const ParticleBurst& b) { return now > b.startTime + span; }),
            t.bursts.end());
    }
    // Effects that are gone (destroyed, disabled) take their bursts with them.
    for (auto it = tracks_.begin(); it != tracks_.end();)
        it = it->second.seen ? std::next(it) : tracks_.erase(it);
}

// Appends to both lists without clearing them, so a caller that reuses them must empty them first.
// Shape and settings are read from the effect now, so changing them also alters bursts already
// running.
void ParticleTracker::Collect(World& world, std::vector<Particle>& confetti,
                              std::vector<Particle>& spheres) {
    const double now = world.GetTime().time;
    for (auto& [id, t] : tracks_)
        for (const ParticleBurst& b : t.bursts)
            SimulateBurst(*t.effect, b, now, t.effect->shape == "sphere" ? spheres : confetti);
}

size_t ParticleTracker::BurstCount() const {
    size_t n = 0;
    for (auto& [id, t] : tracks_) n += t.bursts.size();
    return n;
}

}  // namespace eng
