/*
 * Picks the plugin through the World's SdkRegistry at construction, and again when SetPlugin gets
 * null, replacing plugin and implementation name together.
 */
#include "platform/haptics/HapticsService.h"

#include "platform/scene/World.h"
#include "platform/sdk/SdkRegistry.h"

namespace eng {

HapticsService::HapticsService(World& world) : world_(world) {
    Choose();
}

void HapticsService::Choose() {
    using Maker = SdkRegistry::Maker<HapticsPlugin>;
    auto made = world_.Service<SdkRegistry>().Make<HapticsPlugin>(
        kInfo, {{SdkSettings::kLocal, Maker([](World& w, const SdkSettings& s) {
                     return std::make_shared<LocalHaptics>(w, s);
                 })},
                {SdkSettings::kNone,
                 Maker([](World&, const SdkSettings&) { return std::make_shared<NoHaptics>(); })}});
    plugin_ = std::move(made.sdk);
    implementation_ = std::move(made.implementation);
}

void HapticsService::SetPlugin(std::shared_ptr<HapticsPlugin> plugin) {
    if (!plugin) return Choose();
    plugin_ = std::move(plugin);
    // Differs from the "none" name, so Present() is true even if a NoHaptics was passed in.
    implementation_ = "custom";
}

}  // namespace eng
