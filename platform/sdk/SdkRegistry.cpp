#include "platform/sdk/SdkRegistry.h"

#include "platform/core/Log.h"
#include "platform/scene/World.h"

namespace eng {

SdkRegistry& SdkRegistry::Of(World& world) {
    return world.Service<SdkRegistry>();
}

std::vector<std::string> SdkRegistry::Registered(std::string_view sdk) const {
    std::vector<std::string> out;
    if (auto it = entries_.find(std::string(sdk)); it != entries_.end())
        for (const auto& [name, entry] : it->second) out.push_back(name);
    return out;
}

void SdkRegistry::WarnFallback(const SdkInfo& info) {
    // The value is a deployment setting: it is not written out, only which setting to look at.
    Log::Warning("deployment setting " + std::string(info.settingPrefix) +
                 "_SDK names no implementation this build has; the " + std::string(info.name) +
                 " SDK runs \"" + std::string(info.defaultImplementation) + "\"");
}

}  // namespace eng
