#include "puzzle/assist/HintControl.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/World.h"
#include "puzzle/InGamePresenter.h"
#include "puzzle/TapGate.h"
#include "puzzle/assist/MoveHistory.h"
#include "puzzle/assist/OrderSource.h"
#include "puzzle/solver/OrderFallbackSolver.h"

namespace Brisk::SortPuzzle {

namespace {
constexpr float kTwoPi = 6.28318530718f;
}

HintControl::HintControl() = default;
HintControl::~HintControl() = default;

void HintControl::Start() {
    if (!_moveHistory)
        _moveHistory = eng::Handle<MoveHistory>(GetWorld().FindFirstObjectOfType<MoveHistory>());
    if (MoveHistory* history = _moveHistory.TryGet()) {
        history->OnBoardChanged().Subscribe(*this, [this] { BoardChanged(); });
    }
    Hide();
}

void HintControl::BoardChanged() {
    // The player lifted the glowing jar's piece: the arrow keeps showing where it goes.
    if (shown_ && shown_->glow >= 0 && !solver_) {
        MoveHistory* history = _moveHistory.TryGet();
        InGamePresenter* presenter = history ? history->Presenter() : nullptr;
        const BoardState now = presenter ? presenter->RulesBoard() : BoardState();
        if (now.IsLifting() && now.LiftedFrom() == shown_->glow) {
            shown_->glow = -1;
            PlaceMarkers();
            return;
        }
    }
    // Anything else plans for another board now: a search asked for starts again.
    const bool searching = solver_ != nullptr;
    Hide();
    if (searching) StartSearch();
}

void HintControl::Ask() {
    if (!askGate_ || askGate_()) Request();
}

void HintControl::Request() {
    Hide();
    StartSearch();
}

void HintControl::StartSearch() {
    solver_.reset();
    MoveHistory* history = _moveHistory.TryGet();
    InGamePresenter* presenter = history ? history->Presenter() : nullptr;
    if (!presenter || !presenter->Model()) return;
    board_ = presenter->RulesBoard();
    OrderFallbackOptions options;
    options.order = PendingOrdersIn(GetWorld());
    options.solve.maxExpansions = static_cast<uint64_t>(std::max(_maxExpansions, 1));
    // The whole order gets five slices, the way to the next order twenty more, so even the
    // answer without an order (a few slices) shows within half a second.
    const uint64_t slice = static_cast<uint64_t>(std::max(_expansionsPerFrame, 1));
    options.wholeOrderExpansions = 5 * slice;
    options.nextOrderExpansions = 20 * slice;
    solver_ = std::make_unique<OrderFallbackSolver>(board_, std::move(options));
}

void HintControl::Update() {
    // Like a tap, a key asks nothing of a board that a panel, an ad or a pause covers.
    if (!TapGate::TapsHeld() && GetWorld().GetInput().GetKeyDown(eng::Key::H)) Ask();
    lastSlice_ = 0;
    if (solver_) {
        const uint64_t before = solver_->Result().expanded;
        solver_->Step(static_cast<uint64_t>(std::max(_expansionsPerFrame, 1)));
        lastSlice_ = solver_->Result().expanded - before;
        if (solver_->Done()) {
            const SolveResult r = solver_->Result();
            solver_.reset();
            if (r.status == SolveStatus::Solved && (!r.moves.empty() || board_.IsLifting()))
                Show(r.moves);
        }
    }
    PlaceMarkers();
}

void HintControl::Show(const std::vector<Move>& moves) {
    Hint hint;
    if (moves.empty()) {  // putting the lifted piece back finishes the board
        shown_ = Hint{-1, board_.LiftedFrom()};
        PlaceMarkers();
        return;
    }
    const Move first = moves.front();
    if (!board_.IsLifting()) {
        hint = {first.from, first.to};
    } else if (first.from == board_.LiftedFrom()) {
        hint = {-1, first.to};  // the piece is already up: drop it there
    } else {
        hint = {-1, board_.LiftedFrom()};  // put it back first
    }
    shown_ = hint;
    PlaceMarkers();
}

void HintControl::Hide() {
    shown_.reset();
    if (eng::SceneNode* glow = _glow.TryGet()) glow->SetActive(false);
    if (eng::SceneNode* arrow = _arrow.TryGet()) arrow->SetActive(false);
}

void HintControl::PlaceMarkers() {
    if (!shown_) return;
    MoveHistory* history = _moveHistory.TryGet();
    InGamePresenter* presenter = history ? history->Presenter() : nullptr;
    if (!presenter || !presenter->Model()) return;
    const auto& containers = presenter->Model()->PieceContainers();
    auto jar = [&](int k) -> eng::SceneNode* {
        if (k < 0 || static_cast<size_t>(k) >= containers.size()) return nullptr;
        IPieceContainerView* view = containers[static_cast<size_t>(k)]->View().TryGet();
        return view ? &view->Node() : nullptr;
    };
    // Both markers keep one beat in game time, so they move together and stop with the game.
    const float phase =
        _bobSeconds > 0
            ? static_cast<float>(std::fmod(GetWorld().GetTime().time, _bobSeconds)) / _bobSeconds
            : 0.f;
    const float wave = std::sin(kTwoPi * phase);
    if (eng::SceneNode* glow = _glow.TryGet()) {
        eng::SceneNode* at = jar(shown_->glow);
        glow->SetActive(at != nullptr);
        if (at) {
            glow->SetPosition(at->Position());
            const float pulse = 1.f + 0.04f * wave;
            glow->SetLocalScale({pulse, 1.f, pulse});
        }
    }
    if (eng::SceneNode* arrow = _arrow.TryGet()) {
        eng::SceneNode* at = jar(shown_->arrow);
        arrow->SetActive(at != nullptr);
        if (at)
            arrow->SetPosition(at->Position() + eng::Vec3(0, _arrowHeight + _bobHeight * wave, 0));
    }
}

void HintControl::DeclareFields(eng::FieldList<HintControl>& f) {
    f.Add("_moveHistory", &HintControl::_moveHistory);
    f.Add("_glow", &HintControl::_glow);
    f.Add("_arrow", &HintControl::_arrow);
    f.Add("_expansionsPerFrame", &HintControl::_expansionsPerFrame);
    f.Add("_maxExpansions", &HintControl::_maxExpansions);
    f.Add("_arrowHeight", &HintControl::_arrowHeight);
    f.Add("_bobHeight", &HintControl::_bobHeight);
    f.Add("_bobSeconds", &HintControl::_bobSeconds);
}

}  // namespace Brisk::SortPuzzle
