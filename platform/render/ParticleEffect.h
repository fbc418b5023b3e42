#pragma once
// A particle burst placed in a scene (confetti, sparkles). Play() starts a burst; the
// renderer simulates and draws the particles from these settings, so headless runs keep
// only the play state. Ends by itself after `duration` + `lifetime` seconds of scaled time.

#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace eng {

class ComponentRegistry;
template <class T>
class FieldList;

class ParticleEffect : public Component {
public:
    int count = 60;            ///< particles per burst
    float speed = 4;           ///< initial speed, units/s
    float spreadDegrees = 35;  ///< half-angle of the cone around the node's up axis
    float lifetime = 1.5f;     ///< seconds a particle lives
    float duration = 0;        ///< seconds over which the burst is emitted (0: all at once)
    Vec3 gravity{0, -6, 0};    ///< acceleration, units/s²
    float startSize = 0.12f;   ///< world units
    float endSize = 0.06f;     ///< size at the end of a particle's life
    std::vector<ColorRGBA> colors{{1, 0.3f, 0.4f, 1}, {1, 0.85f, 0.2f, 1}, {0.3f, 0.7f, 1, 1}};
    std::string shape = "quad";  ///< "quad" (spinning confetti paper) or "sphere"
    bool playOnAwake = false;

    void Awake() override;
    /// Starts a new burst at the node's current place (a running one goes on beside it).
    void Play();
    /// Stops emitting and clears the particles.
    void Stop();
    /// True from Play until the last particle of the last burst has died.
    bool IsPlaying() const;
    /// Bursts started so far.
    int PlayCount() const { return playCount_; }
    /// Scaled time of the last Play, or a negative number before the first.
    double LastPlayTime() const { return lastPlayTime_; }

    static void DeclareFields(FieldList<ParticleEffect>& f);

private:
    int playCount_ = 0;
    double lastPlayTime_ = -1;
    bool stopped_ = false;
};

}  // namespace eng
