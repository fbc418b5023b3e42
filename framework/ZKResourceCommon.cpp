/*
 * Names load sources and collects a folder's images, narrowing the source's untyped list to binary
 * assets.
 */
#include "framework/ZKResourceCommon.h"

const char* AssetLoadTypeName(AssetLoadType type) {
    switch (type) {
        case AssetLoadType::DL:
            return "DL";
        case AssetLoadType::Builtin:
            return "Builtin";
        case AssetLoadType::BuiltInEncrypt:
            return "BuiltInEncrypt";
    }
    // Reached only by a value outside the enumerators, such as a cast 3; callers still get a
    // printable string.
    return "?";
}

std::optional<std::vector<std::shared_ptr<eng::BinaryAsset>>> ZKResourceCommon::LoadSpriteAll(
    const std::string& path, AssetLoadType /*loadType*/) {
    ZKAssetSource& source = ZKAssetSource::Current();
    auto list = source.LoadAll(path, eng::AssetKind::Image);
    // Only a missing list is asked for again; an empty one counts as an answer.
    if (!list) list = source.LoadAll(path, eng::AssetKind::Image);
    if (!list) return std::nullopt;  // MissingSpritesMessage says why; it is not logged
    std::vector<std::shared_ptr<eng::BinaryAsset>> sprites;
    // Entries that fail the cast are skipped, so the result can be shorter than the list.
    for (auto& a : *list)
        if (auto s = std::dynamic_pointer_cast<eng::BinaryAsset>(a))
            sprites.push_back(std::move(s));
    return sprites;
}

std::string ZKResourceCommon::MissingSpritesMessage(const std::string& path, AssetLoadType t) {
    return path + "がありません\n(" + AssetLoadTypeName(t) + ")";
}
