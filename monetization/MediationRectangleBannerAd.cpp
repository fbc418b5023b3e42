/*
 * Passes each call to the SDK's MRec functions while the SDK exists. WillShow runs before AdUnitId
 * is read, so it can still change the unit shown.
 */
#include "monetization/MediationRectangleBannerAd.h"

void MediationRectangleBannerAd::LoadAd(const std::string& adUnitId, eng::AdViewPosition position) {
    AdUnitId = adUnitId;
    if (auto* sdk = Sdk()) sdk->CreateMRec(AdUnitId, position);
}

bool MediationRectangleBannerAd::Show() {
    CallKept(WillShow);
    if (auto* sdk = Sdk()) sdk->ShowMRec(AdUnitId);
    IsShow = true;
    return true;
}

void MediationRectangleBannerAd::Hide() {
    if (auto* sdk = Sdk()) sdk->HideMRec(AdUnitId);
    IsShow = false;
}
