#pragma once
// The World's audio output: the device every AudioChannel of that World plays through.
// Made on first use (World::Service<AudioService>()) with the silent device on the World's
// unscaled clock; a windowed backend swaps in a real device at start-up.

#include <memory>

#include "platform/audio/AudioDevice.h"

namespace eng {

class World;

class AudioService {
public:
    explicit AudioService(World& world);

    AudioDevice& Device() { return *device_; }
    /// Replaces the device (nullptr: the silent one). Channels move to the new device on
    /// their next use, keeping clip, volume and loop flag; what was playing stops.
    void SetDevice(std::unique_ptr<AudioDevice> device);
    /// Changes each time the device is replaced (channels compare it to their voice's).
    int Generation() const { return generation_; }
    /// The silent device on this World's unscaled clock.
    std::unique_ptr<AudioDevice> MakeSilentDevice() const;

private:
    World& world_;
    std::unique_ptr<AudioDevice> device_;
    int generation_ = 1;
};

}  // namespace eng
