#pragma once
// Undo: the U key (and the on-screen button that presses it) takes back the last move. A
// lifted piece is put back first. The move is played backwards as two ordinary taps through
// the input manager's tap entry (lift from the move's target, drop on its source), so the
// presenter's rules, streams and animations see a normal lift and drop. Nothing is taken back
// past a finished container (see MoveHistory).

#include "platform/flow/EventStream.h"
#include "platform/scene/Component.h"
#include "platform/serialize/FieldListFwd.h"

namespace Brisk::SortPuzzle {

class MoveHistory;

class UndoControl : public eng::Component {
public:
    /// The U key takes back a move.
    void Update() override;
    /// Puts a lifted piece back, then takes back the last undoable move when the rules allow
    /// both taps (a source that started over its capacity cannot take its piece back). Returns
    /// whether any tap was made.
    bool TakeBack();

    static void DeclareFields(eng::FieldList<UndoControl>& f);

private:
    MoveHistory* History();

    eng::Handle<MoveHistory> _moveHistory;  ///< unset: the first one in the World
};

}  // namespace Brisk::SortPuzzle
