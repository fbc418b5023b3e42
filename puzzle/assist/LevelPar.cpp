/*
 * Searches for a short solution of the dealt board, spread over frames. TakeBoard waits for the
 * presenter's model, then copies the board and creates the solver; Update steps it, stores the
 * outcome and drops it. The par, its moves and the proof flag are set together, and only from a
 * solved result.
 */
#include "puzzle/assist/LevelPar.h"

#include <algorithm>

#include "platform/scene/World.h"
#include "platform/serialize/ComponentRegistry.h"
#include "puzzle/InGamePresenter.h"
#include "puzzle/solver/Solver.h"

namespace Brisk::SortPuzzle {

LevelPar::LevelPar() = default;
LevelPar::~LevelPar() = default;

void LevelPar::Start() {
    if (!_inGamePresenter)
        _inGamePresenter =
            eng::Handle<InGamePresenter>(GetWorld().FindFirstObjectOfType<InGamePresenter>());
    TakeBoard();
}

void LevelPar::TakeBoard() {
    // A running or ended search blocks a second one, so the player's later moves never change the
    // board being solved.
    if (solver_ || done_) return;
    InGamePresenter* presenter = _inGamePresenter.TryGet();
    if (!presenter || !presenter->Model()) return;
    dealt_ = presenter->RulesBoard();
    SolveOptions options;
    options.optimal = true;
    options.maxExpansions = static_cast<uint64_t>(MaxExpansions());
    solver_ = std::make_unique<Solver>(dealt_, options);
}

void LevelPar::Update() {
    TakeBoard();
    if (!solver_) return;
    solver_->Step(static_cast<uint64_t>(std::max(_expansionsPerFrame, 1)));
    if (!solver_->Done()) return;
    const SolveResult& r = solver_->Result();
    if (r.status == SolveStatus::Solved) {
        par_ = static_cast<int>(r.moves.size());
        moves_ = r.moves;
        optimal_ = r.optimal;
    }
    // Set without a solution too; otherwise the next TakeBoard would search again, on the board as
    // played by then.
    done_ = true;
    solver_.reset();
}

void LevelPar::DeclareFields(eng::FieldList<LevelPar>& f) {
    f.Add("_inGamePresenter", &LevelPar::_inGamePresenter);
    f.Add("_expansionsPerFrame", &LevelPar::_expansionsPerFrame);
    f.Add("_maxExpansions", &LevelPar::_maxExpansions);
}

}  // namespace Brisk::SortPuzzle
