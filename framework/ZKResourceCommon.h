#pragma once
// Typed loading of the game's assets by path ("SE/common_button": folders joined by "/", no
// extension). Every request is served from the assets shipped with the game; the load-source
// argument names where an asset would come from and does not change the loading yet.
//
// A missing asset (or one of another kind) yields nullptr; nothing is reported or thrown.
// Load<T> asks the source a second time when the first answer is none.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/ZKAssetKind.h"
#include "framework/ZKAssetSource.h"

enum class AssetLoadType : int32_t { DL = 0, Builtin = 1, BuiltInEncrypt = 2 };

/// "DL", "Builtin", "BuiltInEncrypt".
const char* AssetLoadTypeName(AssetLoadType type);

/// An asynchronous load of one asset of kind T.
template <class T>
struct ZKAssetRequest {
    using Asset = typename T::Type;
    /// Set on the frame the load completes (a later frame than the one that asked).
    bool isDone = false;
    /// The asset, or nullptr when there is none; valid once isDone.
    std::shared_ptr<Asset> asset;
    /// Called once on the completing frame with `asset`; may be set any time before.
    std::function<void(const std::shared_ptr<Asset>&)> completed;
};

class ZKResourceCommon {
public:
    /// The asset of kind T (a ZKAsset tag) at `path`, or nullptr.
    template <class T>
    static std::shared_ptr<typename T::Type> Load(const std::string& path,
                                                  AssetLoadType loadType = AssetLoadType::Builtin) {
        (void)loadType;
        auto asset = LoadOnce<T>(path);
        if (!asset) asset = LoadOnce<T>(path);
        return asset;
    }
    /// Whatever asset is stored at `path` (Load<ZKAsset::Any>), or nullptr.
    static std::shared_ptr<eng::Asset> Load(const std::string& path,
                                            AssetLoadType loadType = AssetLoadType::Builtin) {
        return Load<ZKAsset::Any>(path, loadType);
    }

    /// Starts an asynchronous load from the shipped assets and returns the request at once.
    /// Needs a running World (World::Current()); T is a concrete kind, not ZKAsset::Any.
    template <class T>
    static std::shared_ptr<ZKAssetRequest<T>> LoadAsyncFromBuiltin(const std::string& path) {
        static_assert(!std::is_same_v<T, ZKAsset::Any>, "an asynchronous load names its kind");
        auto request = std::make_shared<ZKAssetRequest<T>>();
        auto inner = ZKAssetSource::Current().LoadAsync(path, T::kKind);
        // The inner request lives until it completes and keeps ours alive until then.
        inner->completed = [request, path](const std::shared_ptr<eng::Asset>& a) {
            request->asset = T::From(a, path);
            request->isDone = true;
            if (request->completed) request->completed(request->asset);
        };
        return request;
    }

    static std::shared_ptr<eng::BinaryAsset> LoadTexture(const std::string& path,
                                                         AssetLoadType t = AssetLoadType::Builtin) {
        return Load<ZKAsset::Texture>(path, t);
    }
    static std::shared_ptr<eng::BinaryAsset> LoadTexture2D(
        const std::string& path, AssetLoadType t = AssetLoadType::Builtin) {
        return Load<ZKAsset::Texture2D>(path, t);
    }
    static std::shared_ptr<eng::NodeTemplate> LoadNodeTemplate(
        const std::string& path, AssetLoadType t = AssetLoadType::Builtin) {
        return Load<ZKAsset::NodeTemplate>(path, t);
    }
    static std::shared_ptr<eng::JsonAsset> LoadMaterial(const std::string& path,
                                                        AssetLoadType t = AssetLoadType::Builtin) {
        return Load<ZKAsset::Material>(path, t);
    }
    static std::shared_ptr<eng::BinaryAsset> LoadSprite(const std::string& path,
                                                        AssetLoadType t = AssetLoadType::Builtin) {
        return Load<ZKAsset::Sprite>(path, t);
    }
    /// Every sprite stored under `path`: the images directly inside that folder, in name
    /// order (an empty list when there are none). nullopt only when the source gives no list
    /// to either of two asks.
    static std::optional<std::vector<std::shared_ptr<eng::BinaryAsset>>> LoadSpriteAll(
        const std::string& path, AssetLoadType t = AssetLoadType::Builtin);
    static std::shared_ptr<eng::TextAsset> LoadTextAsset(const std::string& path,
                                                         AssetLoadType t = AssetLoadType::Builtin) {
        return Load<ZKAsset::TextAsset>(path, t);
    }
    static std::shared_ptr<eng::SoundClip> LoadAudioClip(const std::string& path,
                                                         AssetLoadType t = AssetLoadType::Builtin) {
        return Load<ZKAsset::SoundClip>(path, t);
    }

    /// The note LoadSpriteAll forms when no list came back: the path, "がありません", a line
    /// break and the load source's name in brackets. Nothing writes it out: failures are not
    /// reported to the player and debug logging has its own switches.
    static std::string MissingSpritesMessage(const std::string& path, AssetLoadType t);

private:
    template <class T>
    static std::shared_ptr<typename T::Type> LoadOnce(const std::string& path) {
        ZKAssetSource& source = ZKAssetSource::Current();
        if constexpr (std::is_same_v<T, ZKAsset::Any>)
            return ZKAsset::Any::Get(source, path);
        else
            return T::From(source.Load(path, T::kKind), path);
    }
};
