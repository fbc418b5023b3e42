#pragma once
// From a solver's moves to what a player does: the container taps that play them on a board,
// also when a piece is in the air (the solver plans from the board with that piece put back).

#include <vector>

#include "puzzle/rules/BoardState.h"

namespace Brisk::SortPuzzle {

/// Taps (container indices) that play `moves` from `board`. With a piece lifted: when the first
/// move starts at the piece's source its lift is already done (the first tap is the drop);
/// otherwise one tap on the source puts the piece back first.
std::vector<int> SolutionTaps(const BoardState& board, const std::vector<Move>& moves);

}  // namespace Brisk::SortPuzzle
