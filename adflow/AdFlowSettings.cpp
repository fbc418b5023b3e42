#include "adflow/AdFlowSettings.h"

#include <string>

#include "platform/ads/AdMediationService.h"
#include "platform/core/Log.h"
#include "platform/sdk/SdkSettings.h"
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
    // A build without an ad SDK has no ads to place (and no banner to leave room for).
    return on && eng::SdkSettings::Read(eng::AdMediationService::kInfo).implementation !=
                     eng::SdkSettings::kNone;
}
