/*
 * Plays a session's levels by injecting solver taps, at most one per BeforeFrame call. A plan
 * comes from the level's LevelPar or from a search of its own, and expected_ replays each tap on a
 * copy of the board, so a real board that differs leads to a new plan.
 */
#include "app/AutoPlayer.h"

#include <algorithm>

#include "puzzle/InGamePresenter.h"
#include "puzzle/assist/OrderSource.h"
#include "puzzle/solver/SolutionTaps.h"
#include "puzzle/solver/Solver.h"

using namespace Brisk::SortPuzzle;

AutoPlayer::AutoPlayer(HeadlessSession& session, int interval)
    : session_(session), interval_(std::max(interval, 1)) {}

// Pending orders are dropped for a second search only when the first proves Unsolvable; a search
// that ends any other way without a solution sets failure_.
bool AutoPlayer::Plan(const BoardState& board) {
    SolveOptions options;
    options.order = PendingOrdersIn(session_.World());
    options.optimal = true;
    const LevelPar* par = session_.World().FindFirstObjectOfType<LevelPar>();
    options.maxExpansions =
        static_cast<uint64_t>(par ? par->MaxExpansions() : LevelPar::kDefaultMaxExpansions);
    SolveResult r = Solve(board, options);
    if (r.status == SolveStatus::Unsolvable && !options.order.empty()) {  // the order cannot be met
        options.order.clear();
        r = Solve(board, options);
    }
    if (r.status != SolveStatus::Solved) {
        failure_ = std::string("the board cannot be cleared (") + SolveStatusName(r.status) +
                   "): " + board.ToDealText();
        return false;
    }
    Follow(board, r.moves);
    return true;
}

void AutoPlayer::Follow(const BoardState& board, const std::vector<Move>& moves) {
    plan_ = SolutionTaps(board, moves);
    next_ = 0;
    expected_ = board;
    havePlan_ = true;
}

void AutoPlayer::BeforeFrame() {
    if (Finished()) return;
    eng::World& world = session_.World();
    auto* presenter = world.FindFirstObjectOfType<InGamePresenter>();
    if (!presenter || !presenter->Model()) return;         // the level sets up in its first frame
    const int64_t frame = world.GetTime().frameCount + 1;  // the frame about to run
    if (presenter != presenter_) {                         // a new level (the first, or a reload)
        presenter_ = presenter;
        havePlan_ = false;
        started_ = false;
    }
    if (!started_) {
        // Whether or not the key is needed, the first tap waits interval_ frames from here.
        if (!presenter->IsInitializedView()) session_.Driver().PressKey(eng::Key::S);
        started_ = true;
        nextFrame_ = frame + interval_;
        return;
    }
    const BoardState board = presenter->RulesBoard();
    if (!board.IsLifting() && board.IsLevelClear()) {
        cleared_ = true;
        return;
    }
    if (frame < nextFrame_) return;
    // Compared just before a tap, so a tap that had no effect, or a board changed by something
    // else, discards the rest of the plan.
    if (!havePlan_ || next_ >= plan_.size() || !(board == expected_)) {
        const LevelPar* par = world.FindFirstObjectOfType<LevelPar>();
        if (par && !havePlan_ && par->DealtBoard() == board) {
            // nextFrame_ stays as it is, so the next call asks again at once.
            if (!par->Done()) return;  // its answer is on the way: no need to search twice
            if (par->Par())
                Follow(board, par->ParMoves());
            else if (!Plan(board))
                return;
        } else if (!Plan(board)) {
            return;
        }
    }
    ScriptEvent tap;
    tap.kind = ScriptEvent::Kind::Tap;
    tap.frame = static_cast<int>(frame);
    // Script containers count from 1 and plan entries from 0: entry 0 taps container 1.
    tap.container = plan_[next_] + 1;
    session_.Inject(tap);
    expected_.Tap(plan_[next_]);
    ++next_;
    ++taps_;
    nextFrame_ = frame + interval_;
}
