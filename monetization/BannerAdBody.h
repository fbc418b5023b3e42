#pragma once
// The one body of the two banner wrappers (MediationBannerAd, MediationRectangleBannerAd):
// create the unit at a screen position, show it, hide it. The two differ only in the SDK
// operations they call, which each passes in.

#include <string>

#include "monetization/ZKAbstractAd.h"

/// The SDK operations of one kind of banner.
struct BannerSdkCalls {
    void (eng::IAdMediationSdk::*create)(const eng::AdUnitId&, eng::AdViewPosition);
    void (eng::IAdMediationSdk::*show)(const eng::AdUnitId&);
    void (eng::IAdMediationSdk::*hide)(const eng::AdUnitId&);
};

struct BannerAdBody {
    /// Stores `adUnitId` and asks the SDK to create that unit at `position`.
    static void LoadAd(ZKAbstractAd& ad, const BannerSdkCalls& calls, const std::string& adUnitId,
                       eng::AdViewPosition position);
    /// Calls WillShow, asks the SDK to show the unit (absent before LoadAd), sets IsShow;
    /// returns true.
    static bool Show(ZKAbstractAd& ad, const BannerSdkCalls& calls);
    /// Asks the SDK to hide the unit; clears IsShow.
    static void Hide(ZKAbstractAd& ad, const BannerSdkCalls& calls);
};
