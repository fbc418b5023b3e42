#pragma once
// Keys of the values the game keeps in the PrefsStore.

struct GlobalPlayerPrefKey {
    /// The current stage number (an int; 1 when absent). The same text as the in-game scene's name.
    static constexpr const char* CurrentStageNum = "Ingame";

    // Progress: "reset progress" deletes these (the stage, the coins, every stage's stars).
    /// Coins earned over all levels (an int; 0 when absent).
    static constexpr const char* TotalCoins = "TotalCoins";
    /// Best stars of stage N (an int 0..3) live under this prefix followed by N ("Stars.7").
    static constexpr const char* StageStarsPrefix = "Stars.";

    // Settings (ints, 1 on / 0 off; on when absent). "Reset progress" keeps them.
    static constexpr const char* SoundOn = "SoundOn";
    static constexpr const char* MusicOn = "MusicOn";
    static constexpr const char* HapticsOn = "HapticsOn";
};
