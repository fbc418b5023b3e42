/*
 * Passes each banner operation to the shared body, which keeps the unit id and IsShow in this
 * wrapper.
 */
#include "monetization/MediationBannerAd.h"

#include "monetization/BannerAdBody.h"

namespace {

// Filled by position: show and hide have the same type, so swapping them would still compile.
constexpr BannerSdkCalls kBanner{&eng::IAdMediationSdk::CreateBanner,
                                 &eng::IAdMediationSdk::ShowBanner,
                                 &eng::IAdMediationSdk::HideBanner};

}  // namespace

void MediationBannerAd::LoadAd(const std::string& adUnitId, eng::BannerPosition position) {
    BannerAdBody::LoadAd(*this, kBanner, adUnitId, position);
}

bool MediationBannerAd::Show() {
    return BannerAdBody::Show(*this, kBanner);
}

void MediationBannerAd::Hide() {
    BannerAdBody::Hide(*this, kBanner);
}
