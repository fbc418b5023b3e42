#pragma once
// Names of the game's scenes.

struct GlobalSceneName {
    /// The in-game scene (content/scenes/Ingame.json).
    static constexpr const char* INGAME = "Ingame";
};
