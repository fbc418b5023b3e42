/*
 * Maps each vibration kind to one call on a haptics plugin chosen at construction.
 */
#include "framework/iOSVibrator.h"

#include "platform/haptics/HapticsService.h"
#include "platform/scene/World.h"

namespace {
std::shared_ptr<eng::HapticsPlugin> CurrentPlugin() {
    if (eng::World::HasCurrent())
        return eng::World::Current().Service<eng::HapticsService>().SharedPlugin();
    // A do-nothing plugin stands in, so pulses without a World need no check of their own.
    return std::make_shared<eng::NoHaptics>();
}
}  // namespace

// The choice is made once: a World that becomes current later does not change plugin_.
iOSVibrator::iOSVibrator() : plugin_(CurrentPlugin()) {}

// A null argument falls back to the default constructor's choice.
iOSVibrator::iOSVibrator(std::shared_ptr<eng::HapticsPlugin> plugin)
    : plugin_(plugin ? std::move(plugin) : CurrentPlugin()) {}

void iOSVibrator::Vibrate(VibrateType Type) {
    switch (Type) {
        case VibrateType::Medium:
            plugin_->MediumImpact();
            break;
        case VibrateType::Heavy:
            plugin_->HeavyImpact();
            break;
        default:
            plugin_->SelectionChanged();
            break;
    }
}
