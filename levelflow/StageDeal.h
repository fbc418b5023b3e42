#pragma once
// The board a stage deals: the same stage gives the same board and the same customer orders
// on every device and run. The stage number is mixed into a seed by a fixed function (never
// std::hash, which differs between standard libraries); the board is the fixed shuffle of
// RandomDeal. A deal that starts with a finished jar, or that the solver cannot clear within
// its budget, is dealt again from the next derived seed, so every stage is playable.
// Engine-free.

#include <cstdint>
#include <vector>

#include "levelflow/Ramp.h"
#include "puzzle/rules/BoardState.h"

/// How hard the deal looks for a solution before it tries the next seed: the solver's fast
/// search in expansions (a count, never a clock, so every machine decides alike). The full
/// 14-jar board needs a few hundred.
inline constexpr uint64_t kStageDealSolveExpansions = 20000;
/// Seeds tried before a stage is given up as undealable (a broken ramp entry, e.g. no spare
/// jar for many types).
inline constexpr int kStageDealAttempts = 64;

/// The seed of attempt `attempt` (from 0) of stage `stage`: SplitMix64 over the two.
uint64_t StageSeed(int stage, int attempt);

struct StageDeal {
    int stage = 1;
    uint64_t seed = 0;                    ///< the seed that gave the board
    int attempt = 0;                      ///< how many seeds were refused before it
    RampStage entry;                      ///< the ramp's entry it was dealt from
    Brisk::SortPuzzle::BoardState board;  ///< `types` full jars, then `spares` empty ones
    std::vector<int> orders;              ///< distinct type ids of the board, `orders` of them
};

/// Deals `stage` as `entry` describes it with jars of `capacity` slots. Throws
/// std::runtime_error naming the stage when no attempt gives a board the solver clears.
StageDeal DealStage(int stage, const RampStage& entry, int capacity);
