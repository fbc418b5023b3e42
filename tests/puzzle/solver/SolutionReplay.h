#pragma once
// Test helper: plays a solver's moves on the rules core, tap by tap, and says what happened.

#include <vector>

#include "puzzle/rules/BoardState.h"
#include "puzzle/solver/SolutionTaps.h"

namespace testsupport {

using Brisk::SortPuzzle::BoardState;
using Brisk::SortPuzzle::Move;
using Brisk::SortPuzzle::TapAction;
using Brisk::SortPuzzle::TapOutcome;

/// What playing a solution did.
struct Replay {
    bool everyTapMoved = true;  ///< every tap lifted, dropped or put back: none was refused
    bool cleared = false;
    int drops = 0;              ///< drops onto another container
    std::vector<int> finished;  ///< type ids of the containers made clear, in order
};

/// Plays `moves` from `board` through the taps a player makes (SolutionTaps).
inline Replay Play(BoardState board, const std::vector<Move>& moves) {
    Replay r;
    for (int tap : Brisk::SortPuzzle::SolutionTaps(board, moves)) {
        const TapOutcome out = board.Tap(tap);
        if (out.action == TapAction::Nothing || out.action == TapAction::SendHome)
            r.everyTapMoved = false;
        if (out.action == TapAction::Drop) ++r.drops;
        if (out.madeClear) r.finished.push_back(board.Stack(out.container).front());
    }
    r.cleared = !board.IsLifting() && board.IsLevelClear();
    return r;
}

}  // namespace testsupport
