#pragma once
// The deployment switch of the ads around the level. ADS_ENABLED (platform/settings/
// DeploymentSettings.h): "true" or unset shows them, "false" leaves the ad layer untouched (no
// ad service, no SDK call, no request); any other value reads as "false" with one warning that
// names the setting, so a typo never puts ads where a build meant to have none. A build whose
// ADS_SDK is "none" (no ad SDK at all) has the ads off too.

#include <string_view>

struct AdFlowSettings {
    static constexpr std::string_view kSetting = "ADS_ENABLED";

    /// The setting as this run reads it (and ADS_SDK is not "none").
    static bool AdsEnabled();
    /// How a value reads: "true" or "" on, anything else off (`unreadable` is set for a value
    /// that is neither "true", "false" nor empty).
    static bool ReadEnabled(std::string_view text, bool* unreadable = nullptr);
};
