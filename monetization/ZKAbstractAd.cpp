#include "monetization/ZKAbstractAd.h"

#include "platform/ads/AdMediationService.h"
#include "platform/scene/World.h"
#include "puzzle/ZKUtil.h"

ZKAbstractAd::ZKAbstractAd()
    : sdk_(eng::World::Current().Service<eng::AdMediationService>().SharedSdk()) {}

void ZKAbstractAd::OnAppPause(bool) {}

bool ZKAbstractAd::IsMasterEnabled() {
    return true;
}

std::string ZKAbstractAd::MakeLogTag(std::string_view className) const {
    return "[" + std::string(className) + "][" + AdUnitId.value_or("") + "] ";
}

void ZKAbstractAd::CallAndClear(Callback& callback) {
    // The callback may assign a new one (a new request made from inside an answer): take it
    // out first, so the new one is kept and the old one cannot run twice.
    Callback call = std::move(callback);
    callback = nullptr;
    ZKUtil::SafeCall(call);
}

void ZKAbstractAd::CallKept(Callback callback) {
    ZKUtil::SafeCall(callback);
}
