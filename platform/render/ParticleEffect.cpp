/*
 * Keeps a burst's play state as a counter, a start time and a stop flag, and works out on request
 * from the World's scaled clock whether it still runs.
 */
#include "platform/render/ParticleEffect.h"

#include "platform/scene/World.h"
#include "platform/serialize/ComponentRegistry.h"

namespace eng {

void ParticleEffect::Awake() {
    if (playOnAwake) Play();
}

void ParticleEffect::Play() {
    // ParticleTracker notices a new burst by this counter rising.
    ++playCount_;
    stopped_ = false;
    lastPlayTime_ = World::HasCurrent() ? World::Current().GetTime().time : 0;
}

void ParticleEffect::Stop() {
    stopped_ = true;
}

bool ParticleEffect::IsPlaying() const {
    if (stopped_ || lastPlayTime_ < 0 || !World::HasCurrent()) return false;
    // Played at 10 with duration 1 and lifetime 1.5, it reads true until just before 12.5.
    return World::Current().GetTime().time < lastPlayTime_ + duration + lifetime;
}

void ParticleEffect::DeclareFields(FieldList<ParticleEffect>& f) {
    f.Add("count", &ParticleEffect::count);
    f.Add("speed", &ParticleEffect::speed);
    f.Add("spreadDegrees", &ParticleEffect::spreadDegrees);
    f.Add("lifetime", &ParticleEffect::lifetime);
    f.Add("duration", &ParticleEffect::duration);
    f.Add("gravity", &ParticleEffect::gravity);
    f.Add("startSize", &ParticleEffect::startSize);
    f.Add("endSize", &ParticleEffect::endSize);
    f.Add("colors", &ParticleEffect::colors);
    f.Add("shape", &ParticleEffect::shape);
    f.Add("playOnAwake", &ParticleEffect::playOnAwake);
}

}  // namespace eng
