#pragma once
// The level's development key: A makes the customer being served angry. It is an aid for the
// team and QA, not for players: on in debug builds, off in release builds (the desktop release
// and the web page a player gets). The deployment setting DEV_KEYS_ENABLED
// (platform/settings/DeploymentSettings.h) decides in either kind of build: "true" turns it on
// (a QA run of a release build: SP_DEV_KEYS_ENABLED=true), "false" off; unset keeps the build's
// default. Any other value reads as off with one warning that names the setting, so a typo
// never hands the key to players.

#include <string_view>

struct DevelopmentKeys {
    static constexpr std::string_view kSetting = "DEV_KEYS_ENABLED";
    /// What an unset setting means: on in debug builds, off where NDEBUG is defined.
#ifdef NDEBUG
    static constexpr bool kOnByDefault = false;
#else
    static constexpr bool kOnByDefault = true;
#endif

    /// Whether this run takes the development keys (the setting, else the build's default).
    static bool Enabled();
    /// How a value reads: "true" on, "false" off, "" `onByDefault`; anything else off, with
    /// `unreadable` set.
    static bool ReadEnabled(std::string_view text, bool onByDefault, bool* unreadable = nullptr);
};
