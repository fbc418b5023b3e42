#pragma once
// Keys of the values the game keeps in the PrefsStore.

struct GlobalPlayerPrefKey {
    /// The current stage number (an int; 1 when absent). The same text as the in-game scene's name.
    static constexpr const char* CurrentStageNum = "Ingame";
};
