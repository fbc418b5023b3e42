#pragma once
// Which implementation of each outside SDK runs in a World: the SDK's own stand-in ("local")
// and absence ("none") always exist; a build adds its real ones (a vendor's SDK behind the
// same interface) by name with Register, before the game first reaches that SDK. An SDK's
// World service asks Make at its start, which reads NAME_SDK from the deployment settings
// (platform/sdk/SdkSettings.h). A World service: World::Service<SdkRegistry>().

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/sdk/SdkSettings.h"

namespace eng {

class World;

class SdkRegistry {
public:
    /// Makes one implementation; may return nullptr (then the SDK's default runs).
    template <class Api>
    using Maker = std::function<std::shared_ptr<Api>(World&, const SdkSettings&)>;
    /// What Make chose.
    template <class Api>
    struct Made {
        std::shared_ptr<Api> sdk;    ///< never nullptr
        std::string implementation;  ///< the name that runs
        SdkSettings settings;        ///< as read for this SDK
    };

    explicit SdkRegistry(World& world) : world_(world) {}
    /// The registry of `world` (World::Service<SdkRegistry>(), for headers without World.h).
    static SdkRegistry& Of(World& world);

    /// Adds (or replaces) the implementation `name` of the SDK `sdk` ("attribution", ...).
    template <class Api>
    void Register(std::string_view sdk, std::string name, Maker<Api> make) {
        entries_[std::string(sdk)][std::move(name)] = {std::type_index(typeid(Api)),
                                                       Erase(std::move(make))};
    }
    /// Names registered for `sdk` (besides its built-in ones), sorted.
    std::vector<std::string> Registered(std::string_view sdk) const;

    /// The implementation the settings choose for `info`: a registered one by that name, else
    /// one of `builtIns` (which must hold the SDK's default). A name that nothing answers to,
    /// or a maker that gives nothing, runs the default instead and says so once (a warning
    /// naming the setting, not its value). Throws std::logic_error when a name was registered
    /// with another interface or the default is not among `builtIns`.
    template <class Api>
    Made<Api> Make(const SdkInfo& info,
                   const std::vector<std::pair<std::string_view, Maker<Api>>>& builtIns) {
        Made<Api> made;
        made.settings = SdkSettings::Read(info);
        auto fromName = [&](const std::string& name) -> std::shared_ptr<Api> {
            if (auto sdk = entries_.find(std::string(info.name)); sdk != entries_.end())
                if (auto it = sdk->second.find(name); it != sdk->second.end()) {
                    if (it->second.api != std::type_index(typeid(Api)))
                        throw std::logic_error("SdkRegistry: \"" + name + "\" of " +
                                               std::string(info.name) +
                                               " was registered with another interface");
                    return std::static_pointer_cast<Api>(it->second.make(world_, made.settings));
                }
            for (const auto& [n, make] : builtIns)
                if (n == name) return make ? make(world_, made.settings) : nullptr;
            return nullptr;
        };
        made.implementation = made.settings.implementation;
        made.sdk = fromName(made.implementation);
        if (!made.sdk) {
            WarnFallback(info);
            made.implementation = std::string(info.defaultImplementation);
            made.sdk = fromName(made.implementation);
            if (!made.sdk)
                throw std::logic_error("SdkRegistry: the default of " + std::string(info.name) +
                                       " makes nothing");
        }
        return made;
    }

private:
    struct Entry {
        std::type_index api = std::type_index(typeid(void));
        std::function<std::shared_ptr<void>(World&, const SdkSettings&)> make;
    };
    template <class Api>
    static std::function<std::shared_ptr<void>(World&, const SdkSettings&)> Erase(Maker<Api> make) {
        return [make = std::move(make)](World& w, const SdkSettings& s) -> std::shared_ptr<void> {
            return make ? make(w, s) : nullptr;
        };
    }
    void WarnFallback(const SdkInfo& info);

    World& world_;
    std::map<std::string, std::map<std::string, Entry>> entries_;
};

}  // namespace eng
