#pragma once
// The second typed loader, with its own load-source names and a few more kinds (fonts,
// animation controllers). Unlike ZKResourceCommon it asks the source once: a missing asset
// is none at the first answer.

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "framework/ZKAssetKind.h"
#include "framework/ZKAssetSource.h"

class ZKResource {
public:
    enum class LoadType : int32_t { AssetPack = 0, BuildIn = 1, Encrypt = 2, WorkSpace = 3 };

    /// The asset of kind T (a ZKAsset tag) at `path`, or nullptr. `loadType` is accepted and
    /// does not change the loading.
    template <class T>
    static std::shared_ptr<typename T::Type> Load(const std::string& path,
                                                  LoadType loadType = LoadType::BuildIn) {
        (void)loadType;
        ZKAssetSource& source = ZKAssetSource::Current();
        if constexpr (std::is_same_v<T, ZKAsset::Any>)
            return ZKAsset::Any::Get(source, path);
        else
            return T::From(source.Load(path, T::kKind), path);
    }

    static std::shared_ptr<eng::BinaryAsset> LoadTexture(const std::string& path,
                                                         LoadType t = LoadType::BuildIn) {
        return Load<ZKAsset::Texture>(path, t);
    }
    static std::shared_ptr<eng::NodeTemplate> LoadNodeTemplate(const std::string& path,
                                                               LoadType t = LoadType::BuildIn) {
        return Load<ZKAsset::NodeTemplate>(path, t);
    }
    static std::shared_ptr<eng::JsonAsset> LoadMaterial(const std::string& path,
                                                        LoadType t = LoadType::BuildIn) {
        return Load<ZKAsset::Material>(path, t);
    }
    static std::shared_ptr<eng::BinaryAsset> LoadSprite(const std::string& path,
                                                        LoadType t = LoadType::BuildIn) {
        return Load<ZKAsset::Sprite>(path, t);
    }
    static std::shared_ptr<eng::BinaryAsset> LoadFont(const std::string& path,
                                                      LoadType t = LoadType::BuildIn) {
        return Load<ZKAsset::Font>(path, t);
    }
    static std::shared_ptr<eng::TextAsset> LoadTextAsset(const std::string& path,
                                                         LoadType t = LoadType::BuildIn) {
        return Load<ZKAsset::TextAsset>(path, t);
    }
    static std::shared_ptr<eng::SoundClip> LoadAudioClip(const std::string& path,
                                                         LoadType t = LoadType::BuildIn) {
        return Load<ZKAsset::SoundClip>(path, t);
    }
    static std::shared_ptr<eng::JsonAsset> LoadAnimationController(const std::string& path,
                                                                   LoadType t = LoadType::BuildIn) {
        return Load<ZKAsset::AnimationController>(path, t);
    }
};
