/*
 * Passes each call on while the SDK exists; IsShow records the last Show or Hide call, not what
 * the SDK really displayed.
 */
#include "monetization/MediationBannerAd.h"

void MediationBannerAd::LoadAd(const std::string& adUnitId, eng::BannerPosition position) {
    AdUnitId = adUnitId;
    if (auto* sdk = Sdk()) sdk->CreateBanner(AdUnitId, position);
}

bool MediationBannerAd::Show() {
    CallKept(WillShow);
    if (auto* sdk = Sdk()) sdk->ShowBanner(AdUnitId);
    IsShow = true;
    return true;
}

void MediationBannerAd::Hide() {
    if (auto* sdk = Sdk()) sdk->HideBanner(AdUnitId);
    IsShow = false;
}
