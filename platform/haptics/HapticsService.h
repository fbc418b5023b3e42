#pragma once
// The World's haptics plugin (World::Service<HapticsService>()): the implementation the
// deployment settings choose when the game first reaches it (HAPTICS_SDK: "none", the
// default, is NoHaptics; "local" is LocalHaptics; a device build may register its own in
// SdkRegistry). VibratorFactory hands out a vibrator over it unless it is "none".

#include <memory>
#include <string>

#include "platform/haptics/HapticsPlugin.h"
#include "platform/haptics/LocalHaptics.h"
#include "platform/sdk/SdkService.h"
#include "platform/sdk/SdkSettings.h"

namespace eng {

class World;

class HapticsService : public SdkService<HapticsPlugin, LocalHaptics, NoHaptics> {
public:
    /// Name, setting prefix and defaults: no haptics unless the settings say so; the
    /// stand-in answers in the next frame.
    static constexpr SdkInfo kInfo{"haptics", "HAPTICS", SdkSettings::kNone, 1};

    explicit HapticsService(World& world) : SdkService(world, kInfo) {}

    /// The plugin (the SDK under its own name).
    HapticsPlugin& Plugin() { return Sdk(); }
    std::shared_ptr<HapticsPlugin> SharedPlugin() { return SharedSdk(); }
    /// Whether this build has haptics (the implementation is not "none").
    bool Present() const { return Implementation() != SdkSettings::kNone; }
    /// Replaces the plugin (tests); nullptr chooses from the settings again.
    void SetPlugin(std::shared_ptr<HapticsPlugin> plugin) { SetSdk(std::move(plugin)); }
};

}  // namespace eng
