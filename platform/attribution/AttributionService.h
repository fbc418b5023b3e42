#pragma once
// The World's attribution SDK (World::Service<AttributionService>()): the implementation the
// deployment settings choose when the game first reaches it (ATTRIBUTION_SDK: "local", the
// default, is LocalAttributionSdk; "none" is NoAttributionSdk; a build may register its
// vendor's SDK in SdkRegistry under a name of its own).

#include <memory>
#include <string>

#include "platform/attribution/AttributionSdk.h"
#include "platform/attribution/LocalAttributionSdk.h"
#include "platform/sdk/SdkSettings.h"

namespace eng {

class World;

class AttributionService {
public:
    /// Name, setting prefix and defaults: the stand-in answers a connect in 30 frames (half a
    /// second at 60 frames a second, a network round trip).
    static constexpr SdkInfo kInfo{"attribution", "ATTRIBUTION", SdkSettings::kLocal, 30};

    explicit AttributionService(World& world);

    IAttributionSdk& Sdk() { return *sdk_; }
    /// The name of the implementation that runs ("local", "none", a registered one, or
    /// "custom" after SetSdk).
    const std::string& Implementation() const { return implementation_; }
    /// Replaces the SDK (tests); nullptr chooses from the settings again.
    void SetSdk(std::shared_ptr<IAttributionSdk> sdk);
    /// The stand-in when that is the one that runs, else nullptr.
    LocalAttributionSdk* Local() { return dynamic_cast<LocalAttributionSdk*>(sdk_.get()); }

private:
    void Choose();

    World& world_;
    std::shared_ptr<IAttributionSdk> sdk_;
    std::string implementation_;
};

}  // namespace eng
