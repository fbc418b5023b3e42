#pragma once
// The World's haptics plugin (World::Service<HapticsService>()): a RecordingHaptics on the
// World's frame count unless a device backend puts its own in place.

#include <memory>

#include "platform/haptics/HapticsPlugin.h"

namespace eng {

class World;

class HapticsService {
public:
    explicit HapticsService(World& world);

    HapticsPlugin& Plugin() { return *plugin_; }
    std::shared_ptr<HapticsPlugin> SharedPlugin() { return plugin_; }
    /// Replaces the plugin (nullptr: a fresh recording one).
    void SetPlugin(std::shared_ptr<HapticsPlugin> plugin);
    /// The recording plugin when that is the one in place (for tests and the play report),
    /// else nullptr.
    RecordingHaptics* Recording() { return dynamic_cast<RecordingHaptics*>(plugin_.get()); }

private:
    World& world_;
    std::shared_ptr<HapticsPlugin> plugin_;
};

}  // namespace eng
