#pragma once
// The moves counter on screen: "Moves 12   Par 45" on a text label, the par once the solver
// has it ("Par ~45" when it is the best found rather than a proven minimum, "Par ..." while
// the search runs).

#include <string>

#include "platform/scene/Component.h"
#include "platform/serialize/FieldListFwd.h"
#include "platform/ui/TextLabel.h"

namespace Brisk::SortPuzzle {

class MoveHistory;
class LevelPar;

/// "Par 45", "Par ~45" or "Par ..." for a par search in that state.
std::string ParText(const LevelPar* par);

class MovesLabel : public eng::Component {
public:
    void Start() override;
    /// Writes the text when the moves or the par changed.
    void LateUpdate() override;

    static void DeclareFields(eng::FieldList<MovesLabel>& f);

private:
    eng::Handle<eng::TextLabel> _label;
    eng::Handle<MoveHistory> _moveHistory;  ///< unset: the first one in the World
    eng::Handle<LevelPar> _levelPar;        ///< unset: the first one in the World
};

}  // namespace Brisk::SortPuzzle
