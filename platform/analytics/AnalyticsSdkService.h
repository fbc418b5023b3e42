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
#include "platform/sdk/SdkSettings.h"

namespace eng {

class World;

class AnalyticsSdkService {
public:
    /// Name, setting prefix and defaults (the stand-in's own delays are LocalAnalyticsSettings').
    static constexpr SdkInfo kInfo{"analytics", "ANALYTICS", SdkSettings::kLocal, 1};

    explicit AnalyticsSdkService(World& world);

    IAnalyticsSdk& Sdk() { return *sdk_; }
    /// The SDK as a shared object: holders keep a weak_ptr, so a replaced SDK is not kept alive.
    std::shared_ptr<IAnalyticsSdk> SharedSdk() { return sdk_; }
    /// "local", "none", a registered name, or "custom" after SetSdk.
    const std::string& Implementation() const { return implementation_; }
    /// Replaces the SDK (tests); nullptr chooses from the settings again.
    void SetSdk(std::shared_ptr<IAnalyticsSdk> sdk);
    /// The stand-in when that is the one that runs, else nullptr.
    LocalAnalyticsSdk* Local() { return dynamic_cast<LocalAnalyticsSdk*>(sdk_.get()); }

private:
    void Choose();

    World& world_;
    std::shared_ptr<IAnalyticsSdk> sdk_;
    std::string implementation_;
};

}  // namespace eng
