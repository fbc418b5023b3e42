/*
 * Probes one path in the source kind by kind and returns the first hit, decoding sounds.
 */
#include "framework/ZKAssetKind.h"

#include "framework/ZKAssetSource.h"

namespace ZKAsset {

std::shared_ptr<eng::Asset> Any::Get(ZKAssetSource& source, const std::string& path) {
    using eng::AssetKind;
    // JSON comes before text, so a path stored as both yields the JSON document.
    for (AssetKind k : {AssetKind::Json, AssetKind::Text, AssetKind::Sound, AssetKind::Image,
                        AssetKind::Font, AssetKind::Shader}) {
        auto asset = source.Load(path, k);
        if (!asset) continue;
        if (k == AssetKind::Sound) return eng::SoundClip::FromAsset(asset, path);
        return asset;
    }
    return nullptr;
}

}  // namespace ZKAsset
