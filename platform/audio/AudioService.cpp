/*
 * Holds the World's audio device and a generation number that tells channels when their voice
 * belongs to an earlier device.
 */
#include "platform/audio/AudioService.h"

#include "platform/scene/World.h"

namespace eng {

AudioService::AudioService(World& world) : world_(world), device_(MakeSilentDevice()) {}

void AudioService::SetDevice(std::unique_ptr<AudioDevice> device) {
    device_ = device ? std::move(device) : MakeSilentDevice();
    // Raised for null too, since that also installs a new device.
    ++generation_;
}

std::unique_ptr<AudioDevice> AudioService::MakeSilentDevice() const {
    World* w = &world_;
    return MakeSilentAudioDevice([w] { return w->GetTime().unscaledTime; });
}

}  // namespace eng
