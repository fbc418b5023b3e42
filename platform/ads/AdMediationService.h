#pragma once
// The World's ad-mediation SDK (World::Service<AdMediationService>()): the implementation the
// deployment settings choose when the game first reaches it (ADS_SDK: "local", the default,
// is LocalAdMediationSdk; "none" is NoAdMediationSdk; a store build registers its vendor's
// SDK in SdkRegistry under a name of its own). The game's ad wrappers (monetization/) reach
// the SDK only through here.

#include <memory>
#include <string>

#include "platform/ads/AdMediationSdk.h"
#include "platform/ads/LocalAdMediationSdk.h"
#include "platform/sdk/SdkSettings.h"

namespace eng {

class World;

class AdMediationService {
public:
    /// Name, setting prefix and defaults: the stand-in answers initialisation in 30 frames
    /// (half a second at 60 frames a second, a network round trip).
    static constexpr SdkInfo kInfo{"ads", "ADS", SdkSettings::kLocal, 30};

    explicit AdMediationService(World& world);

    IAdMediationSdk& Sdk() { return *sdk_; }
    /// The SDK as a shared object: holders keep a weak_ptr, so a replaced SDK is not kept alive.
    std::shared_ptr<IAdMediationSdk> SharedSdk() { return sdk_; }
    /// The name of the implementation that runs ("local", "none", a registered one, or
    /// "custom" after SetSdk).
    const std::string& Implementation() const { return implementation_; }
    /// Replaces the SDK (tests); nullptr chooses from the settings again.
    void SetSdk(std::shared_ptr<IAdMediationSdk> sdk);
    /// The stand-in when that is the one that runs, else nullptr.
    LocalAdMediationSdk* Local() { return dynamic_cast<LocalAdMediationSdk*>(sdk_.get()); }

private:
    void Choose();

    World& world_;
    std::shared_ptr<IAdMediationSdk> sdk_;
    std::string implementation_;
};

}  // namespace eng
