#pragma once
// The banner wrapper: LoadAd creates the banner of a unit at a screen position; Show and Hide
// display it and take it away. Nothing is loaded or answered: a banner simply shows.
// Its body is BannerAdBody, shared with the rectangle wrapper.

#include <string>

#include "monetization/ZKAbstractAd.h"

class MediationBannerAd : public ZKAbstractAd {
public:
    MediationBannerAd() = default;
    ~MediationBannerAd() override { MediationBannerAd::DisposeAd(); }

    /// Stores `adUnitId` and asks the SDK to create the banner of that unit at `position`.
    void LoadAd(const std::string& adUnitId, eng::BannerPosition position);
    /// Calls WillShow, asks the SDK to show the banner of AdUnitId (absent before LoadAd), sets
    /// IsShow; returns true.
    bool Show() override;
    /// Asks the SDK to hide the banner of AdUnitId; clears IsShow.
    void Hide() override;
    void DisposeAd() override {}

protected:
    /// "[MediationBannerAd][UNIT] ".
    virtual std::string LogTag() const { return MakeLogTag("MediationBannerAd"); }
};
