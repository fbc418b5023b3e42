#include "platform/haptics/HapticsPlugin.h"

#include "platform/haptics/HapticsService.h"
#include "platform/scene/World.h"

namespace eng {

const char* HapticCallName(HapticCall call) {
    switch (call) {
        case HapticCall::Prepare:
            return "prepare";
        case HapticCall::Heavy:
            return "heavy";
        case HapticCall::Medium:
            return "medium";
        case HapticCall::Selection:
            return "selection";
        case HapticCall::Release:
            return "release";
    }
    return "?";
}

std::vector<HapticCall> RecordingHaptics::Calls() const {
    std::vector<HapticCall> out;
    out.reserve(entries_.size());
    for (auto& e : entries_) out.push_back(e.call);
    return out;
}

HapticsService::HapticsService(World& world) : world_(world) {
    SetPlugin(nullptr);
}

void HapticsService::SetPlugin(std::shared_ptr<HapticsPlugin> plugin) {
    if (!plugin) {
        World* w = &world_;
        plugin = std::make_shared<RecordingHaptics>([w] { return w->GetTime().frameCount; });
    }
    plugin_ = std::move(plugin);
}

}  // namespace eng
