/*
 * Runs a banner's create, show and hide through the member-function pointers of the table passed
 * in. Without an SDK those calls are skipped, yet Show still sets IsShow and returns true.
 */
#include "monetization/BannerAdBody.h"

void BannerAdBody::LoadAd(ZKAbstractAd& ad, const BannerSdkCalls& calls,
                          const std::string& adUnitId, eng::AdViewPosition position) {
    ad.AdUnitId = adUnitId;
    // The id stored here is the one Show and Hide pass later.
    if (auto* sdk = ad.Sdk()) (sdk->*calls.create)(ad.AdUnitId, position);
}

bool BannerAdBody::Show(ZKAbstractAd& ad, const BannerSdkCalls& calls) {
    ZKAbstractAd::CallKept(ad.WillShow);
    if (auto* sdk = ad.Sdk()) (sdk->*calls.show)(ad.AdUnitId);
    ad.IsShow = true;
    return true;
}

void BannerAdBody::Hide(ZKAbstractAd& ad, const BannerSdkCalls& calls) {
    if (auto* sdk = ad.Sdk()) (sdk->*calls.hide)(ad.AdUnitId);
    ad.IsShow = false;
}
