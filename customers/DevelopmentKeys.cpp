/*
 * Turns the deployment setting into a yes or no: Enabled fetches the text and logs the warning,
 * while ReadEnabled only parses.
 */
#include "customers/DevelopmentKeys.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/settings/DeploymentSettings.h"

bool DevelopmentKeys::ReadEnabled(std::string_view text, bool onByDefault, bool* unreadable) {
    // The match is exact and case-sensitive: "True" or "1" counts as odd and also fails the
    // comparison below.
    const bool odd = !(text.empty() || text == "true" || text == "false");
    if (unreadable) *unreadable = odd;
    return text.empty() ? onByDefault : text == "true";
}

bool DevelopmentKeys::Enabled() {
    bool unreadable = false;
    const bool on =
        ReadEnabled(eng::DeploymentSettings::GetOptional(kSetting), kOnByDefault, &unreadable);
    if (unreadable)
        eng::Log::Warning(std::string(kSetting) +
                          " is neither \"true\" nor \"false\": the development keys stay off");
    return on;
}
