/*
 * Turns each move into two taps, source then target, after one tap that settles a piece already in
 * the air.
 */
#include "puzzle/solver/SolutionTaps.h"

namespace Brisk::SortPuzzle {

std::vector<int> SolutionTaps(const BoardState& board, const std::vector<Move>& moves) {
    std::vector<int> taps;
    size_t first = 0;
    if (board.IsLifting()) {
        if (!moves.empty() && moves.front().from == board.LiftedFrom()) {
            // Lifted from 2, moves 2 to 5 and 1 to 3 give taps 5, 1, 3.
            taps.push_back(moves.front().to);
            first = 1;
        } else {
            taps.push_back(board.LiftedFrom());
        }
    }
    for (size_t i = first; i < moves.size(); ++i) {
        taps.push_back(moves[i].from);
        taps.push_back(moves[i].to);
    }
    return taps;
}

}  // namespace Brisk::SortPuzzle
