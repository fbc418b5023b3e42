#include "adflow/AdFlowSettings.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/settings/DeploymentSettings.h"

bool AdFlowSettings::ReadEnabled(std::string_view text, bool* unreadable) {
    const bool odd = !(text.empty() || text == "true" || text == "false");
    if (unreadable) *unreadable = odd;
    return text.empty() || text == "true";
}

bool AdFlowSettings::AdsEnabled() {
    bool unreadable = false;
    const bool on = ReadEnabled(eng::DeploymentSettings::GetOptional(kSetting), &unreadable);
    if (unreadable)
        eng::Log::Warning(std::string(kSetting) +
                          " is neither \"true\" nor \"false\": ads stay off");
    return on;
}
