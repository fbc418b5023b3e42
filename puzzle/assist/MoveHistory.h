#pragma once
// Counts the player's moves and remembers the ones that can be taken back, from what the
// presenter reports of each tap (OnPieceMoved): a lift followed by a drop onto another
// container is one move; putting a piece back on its own container or sending it home is none.
// An undo is played as ordinary taps and its drop counts as a move as well (taking back costs
// a move, so undoing is no way under par); it pops the move it takes back instead of recording
// one. A drop that finishes a container empties the list: nothing is taken back past it (its
// customer and coins have already reacted).

#include <vector>

#include "platform/flow/EventStream.h"
#include "platform/scene/Component.h"
#include "platform/serialize/FieldListFwd.h"
#include "puzzle/rules/BoardState.h"

namespace Brisk::SortPuzzle {

class InGamePresenter;

class MoveHistory : public eng::Component {
public:
    /// Subscribes to the presenter's taps (the scene's `_inGamePresenter`, else the World's).
    void Start() override;

    /// Moves made since the level started.
    int Moves() const { return moves_; }
    /// Moves that can be taken back, oldest first, in board indices.
    const std::vector<Move>& Undoable() const { return undoable_; }
    /// One value per lift, drop or send-home: whatever was planned on the board is stale.
    eng::EventStream<void>& OnBoardChanged() { return onBoardChanged_; }

    /// The taps between BeginTakeBack and EndTakeBack take back `m` (the last undoable move):
    /// their drop from m.to onto m.from pops it instead of recording a new move.
    void BeginTakeBack(Move m);
    void EndTakeBack();

    /// The presenter followed (after Start), or nullptr.
    InGamePresenter* Presenter() const;

    static void DeclareFields(eng::FieldList<MoveHistory>& f);

private:
    eng::Handle<InGamePresenter> _inGamePresenter;
    int moves_ = 0;
    int liftedFrom_ = -1;
    std::vector<Move> undoable_;
    bool takingBack_ = false;
    Move takeBack_;
    eng::EventStream<void> onBoardChanged_;
};

}  // namespace Brisk::SortPuzzle
