#pragma once
// The plain reference search: breadth first over BoardState's own legal moves, boards told
// apart up to the order of their containers (CanonicalHash / SameCanonical), no bound and no
// pruning. Its lengths are minimal by construction; the tests check the solver's optimal mode
// against it and the benchmarks measure the solver beside it.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "puzzle/rules/BoardState.h"

namespace Brisk::SortPuzzle {

struct BreadthFirstResult {
    /// The search ran to an answer; false: it gave up at `maxBoards`.
    bool finished = false;
    bool solvable = false;
    /// A shortest solution, in board indices, from the board with a lifted piece put back.
    std::vector<Move> moves;
    uint64_t expanded = 0;
};

/// Searches until the board clears or every reachable board is seen, keeping at most
/// `maxBoards` boards.
BreadthFirstResult BreadthFirstSolve(const BoardState& board, size_t maxBoards = size_t{1} << 21);

}  // namespace Brisk::SortPuzzle
