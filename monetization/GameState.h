#pragma once
// The game's state of a stage, as analytics events name it ("Clear:0012").

#include <cstdint>

enum class GameState : int32_t {
    None = 0,
    Start = 1,
    Play = 2,
    TimeOut = 3,
    GameOver = 4,
    Lose = 5,
    Clear = 6,
    Retry = 7,
    Finish = 8,
    Skip = 9,
    Pause = 10,
};

/// The member's name ("Clear"), or nullptr for a value no member has.
const char* GameStateName(GameState state);
