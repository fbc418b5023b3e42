#pragma once
// The ad rules of the game: how many interstitial requests are shown, and the force-success
// switch of rewarded requests. Compiled in (they are the game's rules, not an account's
// values); AdService takes them as its defaults (AdService::Rules).

struct GlobalAd {
    /// Share of interstitial requests that are shown, 0 to 1 (AdService's rate test).
    static constexpr float SHOW_INTERSTICIAL_RATE = 1.0f;
    /// When set, every rewarded request answers success (a testing aid; off in every build
    /// that ships). See AdService.h for what a caller then receives.
    static constexpr bool IS_FORCE_SUCCESE_VIDEO_AD = false;
};
