#pragma once
// The World's attribution SDK (World::Service<AttributionService>()): the implementation the
// deployment settings choose when the game first reaches it (ATTRIBUTION_SDK: "local", the
// default, is LocalAttributionSdk; "none" is NoAttributionSdk; a build may register its
// vendor's SDK in SdkRegistry under a name of its own).

#include <memory>
#include <string>

#include "platform/attribution/AttributionSdk.h"
#include "platform/attribution/LocalAttributionSdk.h"
#include "platform/sdk/SdkService.h"
#include "platform/sdk/SdkSettings.h"

namespace eng {

class World;

class AttributionService
    : public SdkService<IAttributionSdk, LocalAttributionSdk, NoAttributionSdk> {
public:
    /// Name, setting prefix and defaults: the stand-in answers a connect in 30 frames (half a
    /// second at 60 frames a second, a network round trip).
    static constexpr SdkInfo kInfo{"attribution", "ATTRIBUTION", SdkSettings::kLocal, 30};

    explicit AttributionService(World& world) : SdkService(world, kInfo) {}
};

}  // namespace eng
