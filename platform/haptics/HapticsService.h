#pragma once
// The World's haptics plugin (World::Service<HapticsService>()): the implementation the
// deployment settings choose when the game first reaches it (HAPTICS_SDK: "none", the
// default, is NoHaptics; "local" is LocalHaptics; a device build may register its own in
// SdkRegistry). VibratorFactory hands out a vibrator over it unless it is "none".

#include <memory>
#include <string>

#include "platform/haptics/HapticsPlugin.h"
#include "platform/haptics/LocalHaptics.h"
#include "platform/sdk/SdkSettings.h"

namespace eng {

class World;

class HapticsService {
public:
    /// Name, setting prefix and defaults: no haptics unless the settings say so; the
    /// stand-in answers in the next frame.
    static constexpr SdkInfo kInfo{"haptics", "HAPTICS", SdkSettings::kNone, 1};

    explicit HapticsService(World& world);

    HapticsPlugin& Plugin() { return *plugin_; }
    std::shared_ptr<HapticsPlugin> SharedPlugin() { return plugin_; }
    /// The name of the implementation that runs ("none", "local", a registered one, or
    /// "custom" after SetPlugin).
    const std::string& Implementation() const { return implementation_; }
    /// Whether this build has haptics (the implementation is not "none").
    bool Present() const { return implementation_ != SdkSettings::kNone; }
    /// Replaces the plugin (tests); nullptr chooses from the settings again.
    void SetPlugin(std::shared_ptr<HapticsPlugin> plugin);
    /// The stand-in when that is the one that runs, else nullptr.
    LocalHaptics* Local() { return dynamic_cast<LocalHaptics*>(plugin_.get()); }

private:
    void Choose();

    World& world_;
    std::shared_ptr<HapticsPlugin> plugin_;
    std::string implementation_;
};

}  // namespace eng
