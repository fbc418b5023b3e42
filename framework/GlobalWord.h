#pragma once
// Words of the app's outside accounts. They are deployment settings (environment or settings
// file, see platform/settings/DeploymentSettings.h): never compiled in and never logged.

#include <string_view>

#include "platform/settings/DeploymentSettings.h"

struct GlobalWord {
    /// Whether `key` has the form of an attribution API key: 32 upper-case letters and digits.
    static constexpr bool IsAttributionApiKey(std::string_view key) {
        if (key.size() != 32) return false;
        for (char c : key)
            if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
        return true;
    }

    /// The install-attribution SDK's API key of the app (setting ATTRIBUTION_API_KEY, e.g. the
    /// environment SP_ATTRIBUTION_API_KEY). Reads empty when it is not set or not of the right
    /// form; debug builds then say so once.
    static constexpr eng::DeploymentSetting ATTRIBUTION_API_KEY{
        "ATTRIBUTION_API_KEY", [](std::string_view v) { return IsAttributionApiKey(v); }};
};
