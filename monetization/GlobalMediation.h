#pragma once
// The ad-mediation account's values: the SDK key and the four ad unit ids, and the user's
// consent and age declarations. All are deployment settings (environment SP_NAME or the
// settings file, see platform/settings/DeploymentSettings.h): never compiled in, never logged.
//
//   ADS_SDK_KEY                 the SDK key: 86 letters, digits, "-" and "_". A value of any
//                               other form reads as absent (""), and debug builds say so once,
//                               naming the setting and never its value.
//   ADS_BANNER_ID, ADS_RECTANGLE_ID, ADS_INTERSTITIAL_ID, ADS_VIDEO_AD_ID
//                               the ad unit ids; empty in the shipped settings, so the SDK
//                               fails every load until a build names its units.
//   ADS_HAS_USER_CONSENT        "true" or "false"; unset: true.
//   ADS_IS_AGE_RESTRICTED_USER  "true" or "false"; unset: false.
//
// The two declarations are told to the SDK once it is initialised (AdService). Their defaults
// are the game's standing declarations; a deployment for a market or an audience that needs
// others sets them. A value that is neither "true" nor "false" is read the privacy-safe way
// (no consent; age-restricted) with one warning naming the setting: a typo must never declare
// consent nobody gave.

#include <string_view>

#include "platform/settings/DeploymentSettings.h"

struct GlobalMediation {
    static constexpr size_t kSdkKeyLength = 86;

    /// Whether `key` has the form of an SDK key: 86 letters, digits, "-" and "_".
    static constexpr bool IsSdkKey(std::string_view key) {
        if (key.size() != kSdkKeyLength) return false;
        for (char c : key)
            if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                  c == '-' || c == '_'))
                return false;
        return true;
    }
    /// Whether `id` can be an ad unit id: 1 to 128 printable characters without blanks.
    static constexpr bool IsAdUnitId(std::string_view id) {
        if (id.empty() || id.size() > 128) return false;
        for (char c : id)
            if (c <= ' ' || c > '~') return false;
        return true;
    }

    static constexpr eng::DeploymentSetting SDK_KEY{"ADS_SDK_KEY",
                                                    [](std::string_view v) { return IsSdkKey(v); }};
    static constexpr eng::DeploymentSetting BANNER_ID{
        "ADS_BANNER_ID", [](std::string_view v) { return IsAdUnitId(v); }};
    static constexpr eng::DeploymentSetting RECTANGLE_ID{
        "ADS_RECTANGLE_ID", [](std::string_view v) { return IsAdUnitId(v); }};
    static constexpr eng::DeploymentSetting INTERSTICIAL_ID{
        "ADS_INTERSTITIAL_ID", [](std::string_view v) { return IsAdUnitId(v); }};
    static constexpr eng::DeploymentSetting VIDEO_AD_ID{
        "ADS_VIDEO_AD_ID", [](std::string_view v) { return IsAdUnitId(v); }};

    /// ADS_HAS_USER_CONSENT (see above).
    static bool HasUserConsent();
    /// ADS_IS_AGE_RESTRICTED_USER (see above).
    static bool IsAgeRestrictedUser();
    /// How a declaration reads: `text` "true" or "false", else `unset` when empty, else
    /// `unreadable` (the privacy-safe value).
    static bool ReadDeclaration(std::string_view text, bool unset, bool unreadable);
};
