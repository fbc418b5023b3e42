/*
 * Binds the shared banner body to the SDK's MRec operations; the steps are the body's, the state
 * is this wrapper's.
 */
#include "monetization/MediationRectangleBannerAd.h"

#include "monetization/BannerAdBody.h"

namespace {

constexpr BannerSdkCalls kRectangle{&eng::IAdMediationSdk::CreateMRec,
                                    &eng::IAdMediationSdk::ShowMRec,
                                    &eng::IAdMediationSdk::HideMRec};

}  // namespace

void MediationRectangleBannerAd::LoadAd(const std::string& adUnitId, eng::AdViewPosition position) {
    BannerAdBody::LoadAd(*this, kRectangle, adUnitId, position);
}

// True even when there is no SDK, so the result does not tell whether a rectangle appeared.
bool MediationRectangleBannerAd::Show() {
    return BannerAdBody::Show(*this, kRectangle);
}

void MediationRectangleBannerAd::Hide() {
    BannerAdBody::Hide(*this, kRectangle);
}
