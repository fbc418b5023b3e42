#include "puzzle/assist/UndoControl.h"

#include "platform/scene/World.h"
#include "puzzle/InGameInputManager.h"
#include "puzzle/InGamePresenter.h"
#include "puzzle/TapGate.h"
#include "puzzle/assist/MoveHistory.h"

namespace Brisk::SortPuzzle {

namespace {

/// Taps container k through the one tap entry every input path uses.
void TapContainer(InGamePresenter& presenter, int k) {
    InGameInputManager* input = InGameInputManager::I();
    const auto& containers = presenter.Model()->PieceContainers();
    if (input && k >= 0 && static_cast<size_t>(k) < containers.size())
        input->TouchPieceContainer(containers[static_cast<size_t>(k)]);
}

}  // namespace

void UndoControl::Update() {
    // Like a tap, a key changes nothing on a board that a panel, an ad or a pause covers.
    if (!TapGate::TapsHeld() && GetWorld().GetInput().GetKeyDown(eng::Key::U)) TakeBack();
}

MoveHistory* UndoControl::History() {
    if (!_moveHistory)
        _moveHistory = eng::Handle<MoveHistory>(GetWorld().FindFirstObjectOfType<MoveHistory>());
    return _moveHistory.TryGet();
}

bool UndoControl::TakeBack() {
    MoveHistory* history = History();
    InGamePresenter* presenter = history ? history->Presenter() : nullptr;
    if (!presenter || !presenter->Model()) return false;
    bool tapped = false;
    BoardState board = presenter->RulesBoard();
    if (board.IsLifting()) {
        TapContainer(*presenter, board.LiftedFrom());
        tapped = true;
        board = presenter->RulesBoard();
        if (board.IsLifting()) return tapped;  // the tap did not get through (input closed)
    }
    if (history->Undoable().empty()) return tapped;
    const Move last = history->Undoable().back();
    BoardState trial = board;
    if (trial.Tap(last.to).action != TapAction::Lift ||
        trial.Tap(last.from).action != TapAction::Drop)
        return tapped;
    history->BeginTakeBack(last);
    TapContainer(*presenter, last.to);
    TapContainer(*presenter, last.from);
    history->EndTakeBack();
    return true;
}

void UndoControl::DeclareFields(eng::FieldList<UndoControl>& f) {
    f.Add("_moveHistory", &UndoControl::_moveHistory);
}

}  // namespace Brisk::SortPuzzle
