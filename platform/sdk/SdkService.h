#pragma once
// The one shape of an outside SDK's World service (docs/outside-sdks.md): the implementation
// the deployment settings choose (NAME_SDK: "local" is the SDK's stand-in, "none" its absence,
// any other name one a build registered in SdkRegistry), picked when the game first reaches
// the service, and replaceable by tests. Each SDK's service is this template with its
// interface, stand-in and absence, plus its SdkInfo (name, setting prefix, defaults).

#include <memory>
#include <string>
#include <utility>

#include "platform/sdk/SdkRegistry.h"
#include "platform/sdk/SdkSettings.h"

namespace eng {

class World;

/// `Api` is the SDK's interface; `LocalSdk` its stand-in and `NoSdk` its absence, both
/// deriving from `Api`. A service derives from it and passes its SdkInfo (and, when the
/// stand-in is not made from (World&, const SdkSettings&), how to make it).
template <class Api, class LocalSdk, class NoSdk>
class SdkService {
public:
    using Maker = SdkRegistry::Maker<Api>;

    Api& Sdk() { return *sdk_; }
    /// The SDK as a shared object: holders keep a weak_ptr, so a replaced SDK is not kept alive.
    std::shared_ptr<Api> SharedSdk() { return sdk_; }
    /// The name of the implementation that runs ("local", "none", a registered one, or
    /// "custom" after SetSdk).
    const std::string& Implementation() const { return implementation_; }
    /// Replaces the SDK (tests); nullptr chooses from the settings again.
    void SetSdk(std::shared_ptr<Api> sdk) {
        if (!sdk) return Choose();
        sdk_ = std::move(sdk);
        implementation_ = "custom";
    }
    /// The stand-in when that is the one that runs, else nullptr.
    LocalSdk* Local() { return dynamic_cast<LocalSdk*>(sdk_.get()); }

protected:
    /// Chooses at once. `makeLocal` makes the stand-in from the SDK's settings.
    SdkService(World& world, const SdkInfo& info, Maker makeLocal = MakeLocalFromSettings)
        : world_(world), info_(info), makeLocal_(std::move(makeLocal)) {
        Choose();
    }
    ~SdkService() = default;
    SdkService(const SdkService&) = delete;
    SdkService& operator=(const SdkService&) = delete;

private:
    static std::shared_ptr<Api> MakeLocalFromSettings(World& world, const SdkSettings& settings) {
        return std::make_shared<LocalSdk>(world, settings);
    }
    static std::shared_ptr<Api> MakeNone(World&, const SdkSettings&) {
        return std::make_shared<NoSdk>();
    }

    void Choose() {
        auto made = SdkRegistry::Of(world_).template Make<Api>(
            info_, {{SdkSettings::kLocal, makeLocal_}, {SdkSettings::kNone, Maker(MakeNone)}});
        sdk_ = std::move(made.sdk);
        implementation_ = std::move(made.implementation);
    }

    World& world_;
    SdkInfo info_;
    Maker makeLocal_;
    std::shared_ptr<Api> sdk_;
    std::string implementation_;
};

}  // namespace eng
