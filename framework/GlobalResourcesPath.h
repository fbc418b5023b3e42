#pragma once
// Top folders of the shipped assets (the ResourceStore's root, content/).

struct GlobalResourcesPath {
    static constexpr const char* SE = "SE";
    static constexpr const char* BGM = "BGM";
    static constexpr const char* NodeTemplates = "Prefabs";
    static constexpr const char* Materials = "Materials";
    static constexpr const char* Sprites = "Sprites";
};
