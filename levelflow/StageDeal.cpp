/*
 * Finds a playable board for a stage by trial: each attempt derives a seed, deals a board from it
 * and drops the board if a jar is already finished or the solver does not report it solved. The
 * first board that passes is returned with orders shuffled from the same seed, so one seed
 * accounts for both.
 */
#include "levelflow/StageDeal.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "puzzle/solver/RandomDeal.h"
#include "puzzle/solver/Solver.h"

using Brisk::SortPuzzle::BoardState;

namespace {

// Sums and products wrap modulo 2^64, as unsigned arithmetic guarantees. Changing a constant or a
// shift changes the seeds, and with them the boards and orders that stages get.
uint64_t SplitMix64(uint64_t x) {
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

bool StartsWithFinishedJar(const BoardState& board) {
    for (int k = 0; k < board.ContainerCount(); ++k)
        if (board.IsClear(k)) return true;
    return false;
}

bool Clears(const BoardState& board) {
    Brisk::SortPuzzle::SolveOptions options;
    options.maxExpansions = kStageDealSolveExpansions;
    return Brisk::SortPuzzle::Solve(board, options).status ==
           Brisk::SortPuzzle::SolveStatus::Solved;
}

/// `count` distinct type ids of 1..types, in a shuffled order drawn from `seed`.
std::vector<int> OrdersFor(int types, int count, uint64_t seed) {
    std::vector<int> ids;
    for (int t = 1; t <= types; ++t) ids.push_back(t);
    uint64_t state = seed ^ 0x6F72646572735FULL;  // apart from the board's own shuffle
    // Shuffles from the back: with three ids, i = 3 swaps ids[2] with one of ids[0..2], then i = 2
    // settles the first two.
    for (size_t i = ids.size(); i > 1; --i) {
        state = SplitMix64(state);
        std::swap(ids[i - 1], ids[state % i]);
    }
    // Asking for 5 orders of 3 types gives 3, as ids must stay distinct.
    ids.resize(static_cast<size_t>(count < types ? count : types));
    return ids;
}

}  // namespace

uint64_t StageSeed(int stage, int attempt) {
    // The stage is hashed before the attempt is mixed in: a plain XOR would give stage 1, attempt
    // 2 and stage 2, attempt 1 the same input, 3.
    return SplitMix64(SplitMix64(static_cast<uint64_t>(static_cast<uint32_t>(stage))) ^
                      static_cast<uint64_t>(static_cast<uint32_t>(attempt)));
}

StageDeal DealStage(int stage, const RampStage& entry, int capacity) {
    for (int attempt = 0; attempt < kStageDealAttempts; ++attempt) {
        const uint64_t seed = StageSeed(stage, attempt);
        BoardState board = Brisk::SortPuzzle::RandomDeal(entry.types, capacity, entry.spares, seed);
        // The cheap jar check comes first, so the solver does not run on a board already refused.
        if (StartsWithFinishedJar(board) || !Clears(board)) continue;
        StageDeal deal;
        deal.stage = stage;
        deal.seed = seed;
        deal.attempt = attempt;
        deal.entry = entry;
        deal.board = std::move(board);
        deal.orders = OrdersFor(entry.types, entry.orders, seed);
        return deal;
    }
    throw std::runtime_error("stage " + std::to_string(stage) + ": no deal of " +
                             std::to_string(entry.types) + " types and " +
                             std::to_string(entry.spares) + " spare jars in " +
                             std::to_string(kStageDealAttempts) + " seeds that the solver clears");
}
