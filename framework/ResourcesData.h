#pragma once
// The folder layout of the shipped asset tree, as constants on a scene component. No code
// reads them; they document where each kind of content belongs.

#include "platform/scene/Component.h"

class ResourcesData : public eng::Component {
public:
    /// Downloaded asset packs (none are shipped; the folder is kept apart from the built-in tree).
    static constexpr const char* AssetPackPath = "AssetPacks";
    static constexpr const char* BuildInPath = "BuildIn";
    static constexpr const char* EncryptPath = "Encrypt";
    static constexpr const char* WorkSpace = "WorkSpace";
    static constexpr const char* PopupPath = "Prefabs/Popup";
    static constexpr const char* SkinPath = "Prefabs/Skin";
    static constexpr const char* StagePath = "Prefabs/Stage";
    static constexpr const char* BgPath = "Prefabs/Bg";
    static constexpr const char* Debug = "Prefabs/Debug";
    static constexpr const char* InGame = "Prefabs/InGame";
    static constexpr const char* UIPath = "Prefabs/Ui";
    static constexpr const char* MaterialPath = "Materials";
    static constexpr const char* SkinThumbPath = "Sprites/Skin";
    static constexpr const char* MISUC = "Musics";
    static constexpr const char* NOTES_DATA = "Notes";
    static constexpr const char* SE = "SE";
    static constexpr const char* BGM = "BGM";
};
