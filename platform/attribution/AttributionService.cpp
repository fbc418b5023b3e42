/*
 * Picks the World's attribution SDK: Choose offers SdkRegistry makers for the local and none
 * settings, then keeps the SDK it gets together with the name of its implementation.
 */
#include "platform/attribution/AttributionService.h"

#include "platform/scene/World.h"
#include "platform/sdk/SdkRegistry.h"

namespace eng {

AttributionService::AttributionService(World& world) : world_(world) {
    Choose();
}

void AttributionService::Choose() {
    using Maker = SdkRegistry::Maker<IAttributionSdk>;
    auto made = world_.Service<SdkRegistry>().Make<IAttributionSdk>(
        kInfo, {{SdkSettings::kLocal, Maker([](World& w, const SdkSettings& s) {
                     return std::make_shared<LocalAttributionSdk>(w, s);
                 })},
                {SdkSettings::kNone, Maker([](World&, const SdkSettings&) {
                     return std::make_shared<NoAttributionSdk>();
                 })}});
    sdk_ = std::move(made.sdk);
    implementation_ = std::move(made.implementation);
}

void AttributionService::SetSdk(std::shared_ptr<IAttributionSdk> sdk) {
    // Null runs the whole choice again, so the SDK and its name are replaced together and stay in
    // step.
    if (!sdk) return Choose();
    sdk_ = std::move(sdk);
    implementation_ = "custom";
}

}  // namespace eng
