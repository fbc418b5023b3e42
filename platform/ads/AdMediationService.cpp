/*
 * Holds one SDK object together with the name of the implementation behind it, and sets both at
 * once. Construction and SetSdk(nullptr) go through Choose, which offers SdkRegistry two built-in
 * makers by name. Any other SetSdk call takes the given object as "custom".
 */
#include "platform/ads/AdMediationService.h"

#include "platform/scene/World.h"
#include "platform/sdk/SdkRegistry.h"

namespace eng {

AdMediationService::AdMediationService(World& world) : world_(world) {
    Choose();
}

void AdMediationService::Choose() {
    using Maker = SdkRegistry::Maker<IAdMediationSdk>;
    auto made = world_.Service<SdkRegistry>().Make<IAdMediationSdk>(
        kInfo, {{SdkSettings::kLocal, Maker([](World& w, const SdkSettings& s) {
                     return std::make_shared<LocalAdMediationSdk>(w, LocalAdSettings::Read(s));
                 })},
                {SdkSettings::kNone, Maker([](World&, const SdkSettings&) {
                     return std::make_shared<NoAdMediationSdk>();
                 })}});
    sdk_ = std::move(made.sdk);
    implementation_ = std::move(made.implementation);
}

void AdMediationService::SetSdk(std::shared_ptr<IAdMediationSdk> sdk) {
    if (!sdk) return Choose();
    sdk_ = std::move(sdk);
    implementation_ = "custom";
}

}  // namespace eng
