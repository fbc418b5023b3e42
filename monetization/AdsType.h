#pragma once
// The kinds of ad, as analytics events name them ("Ads:Reward").

#include <cstdint>

enum class AdsType : int32_t {
    None = 0,
    Reward = 1,
    Interstitial = 2,
    Banner = 3,
    Rectangle = 4,
};

/// The member's name ("Reward"), or nullptr for a value no member has.
const char* AdsTypeName(AdsType type);
