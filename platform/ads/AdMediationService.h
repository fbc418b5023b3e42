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
#include "platform/sdk/SdkService.h"
#include "platform/sdk/SdkSettings.h"

namespace eng {

class World;

class AdMediationService
    : public SdkService<IAdMediationSdk, LocalAdMediationSdk, NoAdMediationSdk> {
public:
    /// Name, setting prefix and defaults: the stand-in answers initialisation in 30 frames
    /// (half a second at 60 frames a second, a network round trip).
    static constexpr SdkInfo kInfo{"ads", "ADS", SdkSettings::kLocal, 30};

    /// The stand-in reads its own settings (LocalAdSettings) beside the SDK's.
    explicit AdMediationService(World& world)
        : SdkService(world, kInfo, [](World& w, const SdkSettings& s) {
              return std::make_shared<LocalAdMediationSdk>(w, LocalAdSettings::Read(s));
          }) {}
};

}  // namespace eng
