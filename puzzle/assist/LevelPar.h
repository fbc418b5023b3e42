#pragma once
// The par of the level: the fewest moves the solver finds for the board as dealt, proven
// minimal where the search can prove it within its budget, else the best found (and marked
// so). The search runs a slice of expansions per frame from the first frame, so it never
// stalls one; on the 14-jar board it usually ends within a few seconds of play.
// The par ignores customer orders: it is the board's own minimum.

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/serialize/FieldListFwd.h"
#include "puzzle/rules/BoardState.h"

namespace Brisk::SortPuzzle {

class InGamePresenter;
class Solver;

class LevelPar : public eng::Component {
public:
    /// The whole search by default (about 50 ms in all and 15 MB at most on the 14-jar board,
    /// release); then the best found is the par, a move or two above what a long search finds.
    static constexpr int kDefaultMaxExpansions = 10000;

    LevelPar();
    ~LevelPar() override;

    /// Takes the dealt board once the presenter has set the level up (its start step runs
    /// first in the frame when the presenter comes first in the scene), then searches a slice
    /// per frame.
    void Start() override;
    void Update() override;

    /// The par, once the search has ended with a solution; unset before and for a board
    /// without one.
    std::optional<int> Par() const { return par_; }
    /// The par is proven minimal.
    bool ParIsOptimal() const { return optimal_; }
    /// The par's moves from the dealt board (empty without a par).
    const std::vector<Move>& ParMoves() const { return moves_; }
    /// The search has ended (with or without a par).
    bool Done() const { return done_; }
    /// The board the par is for (empty before the level is set up).
    const BoardState& DealtBoard() const { return dealt_; }
    /// The search's whole budget, in expansions.
    int MaxExpansions() const { return std::max(_maxExpansions, 1); }

    static void DeclareFields(eng::FieldList<LevelPar>& f);

private:
    void TakeBoard();

    eng::Handle<InGamePresenter> _inGamePresenter;  ///< unset: the World's
    int _expansionsPerFrame = 300;  ///< a slice: about 2 ms a frame on the 14-jar board (release)
    int _maxExpansions = kDefaultMaxExpansions;
    std::unique_ptr<Solver> solver_;
    BoardState dealt_;
    std::optional<int> par_;
    std::vector<Move> moves_;
    bool optimal_ = false;
    bool done_ = false;
};

}  // namespace Brisk::SortPuzzle
