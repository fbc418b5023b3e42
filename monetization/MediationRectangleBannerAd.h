#pragma once
// The rectangle banner wrapper (a medium rectangle over the game): LoadAd creates it at a
// screen position; Show and Hide display it and take it away.
// Its body is BannerAdBody, shared with the banner wrapper.

#include <string>

#include "monetization/ZKAbstractAd.h"

class MediationRectangleBannerAd : public ZKAbstractAd {
public:
    MediationRectangleBannerAd() = default;
    ~MediationRectangleBannerAd() override { MediationRectangleBannerAd::DisposeAd(); }

    /// Stores `adUnitId` and asks the SDK to create the rectangle of that unit at `position`.
    void LoadAd(const std::string& adUnitId, eng::AdViewPosition position);
    /// Calls WillShow, asks the SDK to show the rectangle of AdUnitId, sets IsShow; returns true.
    bool Show() override;
    /// Asks the SDK to hide the rectangle of AdUnitId; clears IsShow.
    void Hide() override;
    void DisposeAd() override {}

protected:
    /// "[MediationRectangleBannerAd][UNIT] ".
    virtual std::string LogTag() const { return MakeLogTag("MediationRectangleBannerAd"); }
};
