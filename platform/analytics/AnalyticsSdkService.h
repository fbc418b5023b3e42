#pragma once
// The World's analytics SDK (World::Service<AnalyticsSdkService>()): the implementation the
// deployment settings choose when the game first reaches it (ANALYTICS_SDK: "local", the
// default, is LocalAnalyticsSdk; "none" is NoAnalyticsSdk; a store build registers its
// vendor's SDK in SdkRegistry under a name of its own). The game's AnalyticsService
// (monetization/) reaches the SDK only through here.

#include <memory>
#include <string>

#include "platform/analytics/AnalyticsSdk.h"
#include "platform/analytics/LocalAnalyticsSdk.h"
#include "platform/sdk/SdkService.h"
#include "platform/sdk/SdkSettings.h"

namespace eng {

class World;

class AnalyticsSdkService : public SdkService<IAnalyticsSdk, LocalAnalyticsSdk, NoAnalyticsSdk> {
public:
    /// Name, setting prefix and defaults (the stand-in's own delays are LocalAnalyticsSettings').
    static constexpr SdkInfo kInfo{"analytics", "ANALYTICS", SdkSettings::kLocal, 1};

    /// The stand-in reads its own settings (LocalAnalyticsSettings) beside the SDK's.
    explicit AnalyticsSdkService(World& world)
        : SdkService(world, kInfo, [](World& w, const SdkSettings& s) {
              return std::make_shared<LocalAnalyticsSdk>(w, LocalAnalyticsSettings::Read(s));
          }) {}
};

}  // namespace eng
