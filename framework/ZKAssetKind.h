#pragma once
// The asset kinds the resource loaders hand out, as tag types for Load<T>: each names the
// store kind it reads and the class it yields. Images (textures, sprites) and fonts come as
// their file bytes for the renderer to decode; materials and animation controllers are JSON
// documents; sounds are decoded clips.

#include <memory>
#include <string>

#include "platform/audio/SoundClip.h"
#include "platform/scene/Scene.h"
#include "platform/storage/ResourceStore.h"

class ZKAssetSource;

namespace ZKAsset {

/// A kind read from one store kind `kKind`; From turns the store's answer into `Type`.
template <class T, eng::AssetKind K>
struct StoreKind {
    using Type = T;
    static std::shared_ptr<T> From(const std::shared_ptr<eng::Asset>& asset, const std::string&) {
        return std::dynamic_pointer_cast<T>(asset);
    }
    static constexpr eng::AssetKind kKind = K;
};

struct Texture : StoreKind<eng::BinaryAsset, eng::AssetKind::Image> {};
struct Texture2D : StoreKind<eng::BinaryAsset, eng::AssetKind::Image> {};
struct Sprite : StoreKind<eng::BinaryAsset, eng::AssetKind::Image> {};
struct NodeTemplate : StoreKind<eng::NodeTemplate, eng::AssetKind::NodeTemplate> {};
struct Material : StoreKind<eng::JsonAsset, eng::AssetKind::Json> {};
struct Font : StoreKind<eng::BinaryAsset, eng::AssetKind::Font> {};
struct TextAsset : StoreKind<eng::TextAsset, eng::AssetKind::Text> {};
struct AnimationController : StoreKind<eng::JsonAsset, eng::AssetKind::Json> {};

/// A sound, decoded from the store's WAV bytes (once per loaded file).
struct SoundClip : StoreKind<eng::SoundClip, eng::AssetKind::Sound> {
    static std::shared_ptr<eng::SoundClip> From(const std::shared_ptr<eng::Asset>& asset,
                                                const std::string& path) {
        return eng::SoundClip::FromAsset(asset, path);
    }
};

/// Whatever is stored at the path, tried in this order: JSON document, text, sound (decoded),
/// image, font, shader source.
struct Any {
    using Type = eng::Asset;
    static std::shared_ptr<eng::Asset> Get(ZKAssetSource& source, const std::string& path);
};

}  // namespace ZKAsset
