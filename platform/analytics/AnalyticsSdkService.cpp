/*
 * Picks the analytics implementation a World runs with, at construction and again when SetSdk is
 * given null. The SDK and the name of the choice are stored together, so Implementation()
 * describes what Sdk() returns.
 */
#include "platform/analytics/AnalyticsSdkService.h"

#include "platform/scene/World.h"
#include "platform/sdk/SdkRegistry.h"

namespace eng {

AnalyticsSdkService::AnalyticsSdkService(World& world) : world_(world) {
    Choose();
}

void AnalyticsSdkService::Choose() {
    using Maker = SdkRegistry::Maker<IAnalyticsSdk>;
    auto made = world_.Service<SdkRegistry>().Make<IAnalyticsSdk>(
        kInfo, {{SdkSettings::kLocal, Maker([](World& w, const SdkSettings& s) {
                     return std::make_shared<LocalAnalyticsSdk>(w, LocalAnalyticsSettings::Read(s));
                 })},
                {SdkSettings::kNone, Maker([](World&, const SdkSettings&) {
                     return std::make_shared<NoAnalyticsSdk>();
                 })}});
    sdk_ = std::move(made.sdk);
    implementation_ = std::move(made.implementation);
}

void AnalyticsSdkService::SetSdk(std::shared_ptr<IAnalyticsSdk> sdk) {
    // Null goes back through Choose, which sets the name too; "custom" is kept for SDKs handed in.
    if (!sdk) return Choose();
    sdk_ = std::move(sdk);
    implementation_ = "custom";
}

}  // namespace eng
