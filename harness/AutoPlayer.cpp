#include "harness/AutoPlayer.h"

#include <algorithm>

#include "board/InGameRootView.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "puzzle/InGameInputManager.h"
#include "puzzle/InGamePresenter.h"
#include "puzzle/assist/OrderSource.h"
#include "puzzle/solver/OrderFallbackSolver.h"
#include "puzzle/solver/SolutionTaps.h"
#include "puzzle/solver/Solver.h"

using namespace Brisk::SortPuzzle;

namespace {

int ClearCount(const BoardState& board) {
    int n = 0;
    for (int k = 0; k < board.ContainerCount(); ++k) n += board.IsClear(k);
    return n;
}

/// Whether `moves` from `board` finish their containers as `orders` wants them: each one
/// finished holds the type of its entry, or that type is on none of the board's containers.
bool KeepsOrders(BoardState board, const std::vector<Move>& moves, const std::vector<int>& orders) {
    const BoardState start = board;
    auto onBoard = [&](int type) {
        for (const auto& stack : start.Stacks())
            if (std::find(stack.begin(), stack.end(), type) != stack.end()) return true;
        return false;
    };
    if (board.IsLifting()) board.Tap(board.LiftedFrom());
    size_t served = 0;
    for (const Move& m : moves) {
        const bool wasClear = board.IsClear(m.to);
        board.Apply(m);
        if (wasClear || !board.IsClear(m.to) || served >= orders.size()) continue;
        const int wanted = orders[served++];
        if (board.Stack(m.to).front() != wanted && onBoard(wanted)) return false;
    }
    return true;
}

/// Whether a tap on jar `index` now reaches it: the touch ray at its screen point hits the
/// jar first, not a jar still flying in from the opening or one leaving for a customer.
bool TapReaches(eng::World& world, int index) {
    auto* root = world.FindFirstObjectOfType<InGameRootView>();
    eng::Camera* camera = eng::Camera::Main();
    if (!root || !camera || index < 0 || static_cast<size_t>(index) >= root->Containers.size())
        return true;  // the tap's own error says what is wrong
    auto* view = root->Containers[static_cast<size_t>(index)].TryGet();
    if (!view) return true;
    const eng::Vec3 p = camera->WorldToScreenPoint(view->Node().Position());
    const auto hit = eng::Physics::Raycast(camera->ScreenPointToRay({p.x, p.y, 0}),
                                           InGameInputManager::kTouchRayLength);
    return hit && hit->node.TryGet() == &view->Node();
}

}  // namespace

AutoPlayer::AutoPlayer(HeadlessSession& session, int interval)
    : session_(session), interval_(std::max(interval, 1)) {}

bool AutoPlayer::Plan(const BoardState& board) {
    OrderFallbackOptions options;
    options.order = PendingOrdersIn(session_.World());
    options.solve.optimal = true;
    const LevelPar* par = session_.World().FindFirstObjectOfType<LevelPar>();
    options.solve.maxExpansions =
        static_cast<uint64_t>(par ? par->MaxExpansions() : LevelPar::kDefaultMaxExpansions);
    OrderKept kept = OrderKept::Whole;
    const SolveResult r = SolveWithOrderFallback(board, options, &kept);
    keptWholeOrder_ = kept == OrderKept::Whole;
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
    planClear_ = ClearCount(board);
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
    // A plan that kept only the next order asks again once that customer is served.
    const int clear = ClearCount(board);
    if (havePlan_ && !keptWholeOrder_ && clear != planClear_) havePlan_ = false;
    if (!havePlan_ || next_ >= plan_.size() || !(board == expected_)) {
        const LevelPar* par = world.FindFirstObjectOfType<LevelPar>();
        if (par && !havePlan_ && par->DealtBoard() == board) {
            if (!par->Done()) return;  // its answer is on the way: no need to search twice
            if (par->Par() && KeepsOrders(board, par->ParMoves(), PendingOrdersIn(world))) {
                keptWholeOrder_ = true;
                Follow(board, par->ParMoves());
            } else if (!Plan(board)) {
                return;
            }
        } else if (!Plan(board)) {
            return;
        }
    }
    // Something in the way: the tap would go to another jar. It waits (the flights are short;
    // after two seconds it taps anyway, and plans again if the tap went astray).
    if (!TapReaches(world, plan_[next_]) && ++blockedFrames_ < kMaxBlockedFrames) return;
    blockedFrames_ = 0;
    ScriptEvent tap;
    tap.kind = ScriptEvent::Kind::Tap;
    tap.frame = static_cast<int>(frame);
    tap.container = plan_[next_] + 1;
    session_.Inject(tap);
    expected_.Tap(plan_[next_]);
    ++next_;
    ++taps_;
    nextFrame_ = frame + interval_;
}
