/*
 * Maps each state to a string literal, so the returned pointer stays valid for the whole run and
 * must not be freed.
 */
#include "monetization/GameState.h"

const char* GameStateName(GameState state) {
    switch (state) {
        case GameState::None:
            return "None";
        case GameState::Start:
            return "Start";
        case GameState::Play:
            return "Play";
        case GameState::TimeOut:
            return "TimeOut";
        case GameState::GameOver:
            return "GameOver";
        case GameState::Lose:
            return "Lose";
        case GameState::Clear:
            return "Clear";
        case GameState::Retry:
            return "Retry";
        case GameState::Finish:
            return "Finish";
        case GameState::Skip:
            return "Skip";
        case GameState::Pause:
            return "Pause";
    }
    // Reached by a number cast to GameState, such as 11; test for nullptr before building a
    // std::string from the result.
    return nullptr;
}
