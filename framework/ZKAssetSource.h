#pragma once
// Where the resource loaders get their assets: by default the game's ResourceStore (the
// content/ folder shipped with the game). Tools and tests may put another source in place.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/storage/ResourceStore.h"

class ZKAssetSource {
public:
    virtual ~ZKAssetSource() = default;
    /// The asset of `kind` at `path`, or nullptr.
    virtual std::shared_ptr<eng::Asset> Load(const std::string& path, eng::AssetKind kind) = 0;
    /// Every asset of `kind` stored directly under the folder `path`; nullopt when the source
    /// has no answer at all (the store itself always answers, with an empty list at worst).
    virtual std::optional<std::vector<std::shared_ptr<eng::Asset>>> LoadAll(
        const std::string& path, eng::AssetKind kind) = 0;
    /// A load that completes on a later frame of the current World.
    virtual std::shared_ptr<eng::ResourceRequest> LoadAsync(const std::string& path,
                                                            eng::AssetKind kind) = 0;

    /// The source the loaders use (the store source over eng::ResourceStore::Default() unless
    /// replaced).
    static ZKAssetSource& Current();
    /// Replaces the source; nullptr restores the default. Main thread only.
    static void SetCurrent(std::shared_ptr<ZKAssetSource> source);
};

/// The source over a ResourceStore.
class ZKStoreAssetSource : public ZKAssetSource {
public:
    explicit ZKStoreAssetSource(eng::ResourceStore store) : store_(std::move(store)) {}
    std::shared_ptr<eng::Asset> Load(const std::string& path, eng::AssetKind kind) override {
        return store_.Load(path, kind);
    }
    std::optional<std::vector<std::shared_ptr<eng::Asset>>> LoadAll(const std::string& path,
                                                                    eng::AssetKind kind) override {
        return store_.LoadAll(path, kind);
    }
    std::shared_ptr<eng::ResourceRequest> LoadAsync(const std::string& path,
                                                    eng::AssetKind kind) override {
        return store_.LoadAsync(path, kind);
    }

private:
    eng::ResourceStore store_;
};
