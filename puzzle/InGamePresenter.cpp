#include "puzzle/InGamePresenter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "framework/ZKPopupManager.h"
#include "platform/scene/World.h"
#include "platform/serialize/ComponentRegistry.h"
#include "puzzle/DealSource.h"
#include "puzzle/GlobalInspector.h"
#include "puzzle/InGameInputManager.h"

namespace Brisk::SortPuzzle {

void InGamePresenter::Start() {
    // The level's board first: a source whose component stands after this one in the scene
    // deals now, not after the board was built from the scene's own lists.
    if (IDealSource* source = FindDealSource(GetWorld())) source->DealBoard();
    if (_isRandomize) RandomizeInitPieceIds();
    Setup();
    // No piece will ever land on a board that starts cleared: its level is cleared now.
    if (board_.IsLevelClear()) Clear().Forget();
}

void InGamePresenter::Setup() {
    if (!_rootView)
        throw BoardConfigurationError("scene \"" + GetWorld().ActiveSceneName() +
                                      "\": InGamePresenter has no _rootView");
    _inGameModel = std::make_shared<InGameModel>();
    _inGameModel->Setup();
    board_ = BoardState();

    if (InGameInputManager* input = InGameInputManager::I()) {
        eng::Handle<InGamePresenter> self(this);
        input->OnInputTouchPieceContainer()
            .Where([self] { return self && self->_canInput(); })
            .Subscribe(*this,
                       [this](const PieceContainerModelPtr& c) { OnTouchPieceContainer(c); });
    }

    _rootView->Setup();
    SetupModelsFromView();
    _rootView->SetupEffects();
}

void InGamePresenter::SetupModelsFromView() {
    const auto& pairs = _rootView->InitPiecePairsCache();
    if (pairs.empty()) return;
    GlobalInspector* inspector = GlobalInspector::I();
    const int capacity = inspector ? inspector->MaxPieceCount : GlobalInspector().MaxPieceCount;

    eng::Handle<InGamePresenter> self(this);
    std::vector<std::vector<int>> stacks;
    stacks.reserve(pairs.size());
    for (const InitPiecePair& pair : pairs) {
        IPieceContainerView* containerView = pair.Container.Get();
        auto container = std::make_shared<PieceContainerModel>();
        container->SetView(pair.Container);
        // Subscribed before the container model, so a landing runs the level check first.
        containerView->OnFinishMoveToContainer.Subscribe([self](IPieceView*) {
            if (InGamePresenter* p = self.TryGet()) {
                // A landing the tap's own play sets off (a lift that cuts an earlier drop
                // short) comes while the models are still following: checked after the tap.
                if (p->playingTap_)
                    p->landedDuringTap_ = true;
                else
                    p->CheckModelsFollowTheBoard();
                p->CheckIsGameClear();
            }
        });
        container->Setup(capacity);
        containerView->Setup(container);
        _inGameModel->AddPieceContainer(container);

        std::vector<int>& stack = stacks.emplace_back();
        for (size_t k = 0; k < containerView->InitPieceIds.size() && k < pair.Pieces.size(); ++k) {
            auto piece = std::make_shared<PieceModel>();
            piece->SetView(pair.Pieces[k]);
            pair.Pieces[k]->ContainedTarget = pair.Container;
            piece->Setup(containerView->InitPieceIds[k]);
            _inGameModel->AddPiece(piece);
            container->AppendInitialPiece(piece);
            stack.push_back(piece->TypeId());
        }
    }
    board_ = BoardState(capacity, std::move(stacks));
}

void InGamePresenter::Update() {
    const eng::Input& in = GetWorld().GetInput();
    if (in.GetKeyDown(eng::Key::R)) GetWorld().LoadScene(GetWorld().ActiveSceneName());
    if (!_isInitializedView && in.GetKeyDown(eng::Key::S)) StartGame();
}

void InGamePresenter::StartGame() {
    // The opening effects are started but not awaited. The flag is set right after the launch, so
    // a second S press does nothing even while they are still running.
    _rootView->LaunchInitEffects().Forget();
    _isInitializedView = true;
}

BoardState InGamePresenter::ModelBoard() const {
    if (!_inGameModel) return {};
    std::vector<std::vector<int>> stacks;
    stacks.reserve(_inGameModel->PieceContainers().size());
    for (const auto& c : _inGameModel->PieceContainers()) {
        std::vector<int>& ids = stacks.emplace_back();
        for (const auto& p : c->ContainPieces()) ids.push_back(p->TypeId());
    }
    BoardState board(board_.Capacity(), std::move(stacks));
    if (_inGameModel->IsPicking() && _inGameModel->PickingPiece())
        board.SetLifted(_inGameModel->PickingPiece()->TypeId(),
                        IndexOf(_inGameModel->FromContainer()));
    return board;
}

void InGamePresenter::CheckModelsFollowTheBoard() const {
#ifndef NDEBUG
    // A model changed past the board's one transition is a fault of the game's own code:
    // stop at the landing that shows it, with both boards, rather than play on a split board.
    const BoardState models = ModelBoard();
    if (models == board_) return;
    std::fprintf(stderr,
                 "sortpuzzle: the board's models drifted from its state: the state is \"%s\" "
                 "(lifted %d from %d), the models hold \"%s\" (lifted %d from %d)\n",
                 board_.ToDealText().c_str(), board_.LiftedType(), board_.LiftedFrom(),
                 models.ToDealText().c_str(), models.LiftedType(), models.LiftedFrom());
    std::abort();
#endif
}

int InGamePresenter::IndexOf(const PieceContainerModelPtr& container) const {
    if (!_inGameModel || !container) return -1;
    const auto& all = _inGameModel->PieceContainers();
    auto it = std::find(all.begin(), all.end(), container);
    // The search compares pointers, so an equal-looking container from another board also gives
    // -1.
    return it == all.end() ? -1 : static_cast<int>(it - all.begin());
}

void InGamePresenter::OnTouchPieceContainer(PieceContainerModelPtr container) {
    if (!container || !_inGameModel) return;  // a tap path whose container has no model yet
    struct Playing {
        InGamePresenter& p;
        bool outer;
        explicit Playing(InGamePresenter& presenter) : p(presenter), outer(!presenter.playingTap_) {
            p.playingTap_ = true;
        }
        ~Playing() {
            if (!outer) return;
            p.playingTap_ = false;
            if (p.landedDuringTap_ && !std::uncaught_exceptions()) {
                p.landedDuringTap_ = false;
                p.CheckModelsFollowTheBoard();
            }
        }
    } playing(*this);
    if (_inGameModel->IsPicking())
        OnPutPickingPiece(std::move(container));
    else
        OnPickPieceFromContainer(std::move(container));
}

void InGamePresenter::OnPickPieceFromContainer(PieceContainerModelPtr container) {
    const int k = IndexOf(container);
    // Empty, clear, or not on this board: the tap does nothing.
    if (board_.WhatTapDoes(k).action != TapAction::Lift) return;
    board_.Tap(k);
    PieceModelPtr piece = container->RemoveTop();
    if (!piece) return;  // only a model that drifted from the board (the debug check says so)
    if (IPieceView* view = piece->View().TryGet()) view->PickFromContainer();
    _inGameModel->SetPickPiece(piece, container);
    onPieceMoved_.Publish({PieceMove::Kind::Lift, container});
}

void InGamePresenter::OnPutPickingPiece(PieceContainerModelPtr container) {
    const int k = IndexOf(container);
    switch (board_.WhatTapDoes(k).action) {
        case TapAction::Drop:
        case TapAction::PutBack:
            PutPiece(std::move(container));
            return;
        case TapAction::SendHome:
            break;
        case TapAction::Nothing:
        case TapAction::Lift:
            return;  // a container not on this board
    }
    // Full: the piece drops straight back into the container it came from. The rules take it
    // home in every case (a source that started over its capacity too), and the source's model
    // follows with a plain append.
    board_.Tap(k);
    PieceModelPtr piece = _inGameModel->PickingPiece();
    PieceContainerModelPtr from = _inGameModel->FromContainer();
    from->AppendInitialPiece(piece);
    _rootView->PutPieceToContainer(piece, from, true);
    _inGameModel->SetNotPickingPiece();
    onPieceMoved_.Publish({PieceMove::Kind::Home, from});
}

void InGamePresenter::PutPiece(PieceContainerModelPtr container) {
    const int k = IndexOf(container);
    const TapAction what = board_.WhatTapDoes(k).action;
    if (what != TapAction::Drop && what != TapAction::PutBack) return;  // not a drop here
    const TapOutcome out = board_.Tap(k);
    PieceModelPtr piece = _inGameModel->PickingPiece();
    container->PutPiece(piece);
    // A listener that throws must not leave the drop half done (the piece in its container
    // but still lifted, its view never moving): the drop finishes first, then the error goes
    // where the error of a fire-and-forget sequence goes.
    std::exception_ptr listenerError;
    if (out.madeClear) {
        try {
            _onPutClearedContainer.Publish(container);
        } catch (...) {
            listenerError = std::current_exception();
        }
    }
    _rootView->PutPieceToContainer(piece, container, false);
    _inGameModel->SetNotPickingPiece();
    onPieceMoved_.Publish({PieceMove::Kind::Drop, container});
    if (listenerError) eng::ReportTaskError(listenerError);
}

void InGamePresenter::CheckIsGameClear() {
    if (board_.IsLevelClear()) Clear().Forget();
}

eng::AsyncTask InGamePresenter::Clear() {
    return ClearSequence(eng::Handle<InGamePresenter>(this));
}

// Static, with the handle passed by value: the coroutine keeps its own copy across the wait and
// never relies on a presenter that may have been destroyed meanwhile.
eng::AsyncTask InGamePresenter::ClearSequence(eng::Handle<InGamePresenter> self) {
    if (InGamePresenter* p = self.TryGet()) p->onClearStarted_.Publish();
    co_await eng::Delay(1000);
    if (!self) co_return;
    if (ZKPopupManager* popups = ZKPopupManager::I()) popups->ShowClearPopup();
}

void InGamePresenter::RandomizeInitPieceIds() {
    std::vector<int> ids;
    // Type ids start at 1. The defaults of 12 colors and 4 pieces give 48 ids: four 1s, four 2s,
    // and so on up to four 12s.
    for (int c = 1; c <= _randomizePieceColorCount; ++c)
        for (int k = 0; k < _randomizePieceCount; ++k) ids.push_back(c);

    // Shuffle by a fresh random version-4 UUID per element, sorted ascending. The text form
    // has fixed hex widths, so comparing the strings compares the 128-bit keys.
    eng::Random& random = GetWorld().GetRandom();
    std::vector<std::pair<std::string, int>> keyed;
    keyed.reserve(ids.size());
    for (int id : ids) keyed.emplace_back(random.Uuid4(), id);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    if (!_rootView) return;  // Setup reports the missing board view
    // Slots are counted before any id is written, so a deal that is too small throws and leaves
    // every view's ids as they were.
    size_t slots = 0;
    for (const auto& view : _rootView->Containers)
        if (view) slots += view->InitPieceIds.size();
    if (slots > keyed.size())
        throw BoardConfigurationError(TooFewDealIdsMessage(GetWorld().ActiveSceneName(), slots,
                                                           keyed.size(), _randomizePieceColorCount,
                                                           _randomizePieceCount));
    // The index runs on across containers: with 4 slots each, the first takes entries 0 to 3 and
    // the second starts at 4. If there are more ids than slots, the rest are not dealt.
    size_t next = 0;
    for (const auto& view : _rootView->Containers) {
        if (!view) continue;
        for (int& id : view->InitPieceIds) id = keyed[next++].second;
    }
}

void InGamePresenter::DeclareFields(eng::FieldList<InGamePresenter>& f) {
    f.Add("_rootView", &InGamePresenter::_rootView);
    f.Add("_isRandomize", &InGamePresenter::_isRandomize);
    f.Add("_randomizePieceColorCount", &InGamePresenter::_randomizePieceColorCount);
    f.Add("_randomizePieceCount", &InGamePresenter::_randomizePieceCount);
}

}  // namespace Brisk::SortPuzzle
