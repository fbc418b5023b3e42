#pragma once
// The score on the clear popup: the moves made, the par and one to three stars (StarRating.h),
// written into the popup's labels whenever the popup is on show.

#include "platform/scene/Component.h"
#include "platform/serialize/FieldListFwd.h"
#include "platform/ui/TextLabel.h"

namespace Brisk::SortPuzzle {

class MoveHistory;
class LevelPar;

class ClearScore : public eng::Component {
public:
    void OnEnable() override;
    /// Keeps the labels right while the popup shows (a par search may end meanwhile).
    void LateUpdate() override;
    /// Stars shown now: 1 to 3, 0 while the par is unknown.
    int Stars() const { return stars_; }

    static void DeclareFields(eng::FieldList<ClearScore>& f);

private:
    void Refresh();

    eng::Handle<eng::TextLabel> _scoreLabel;  ///< "Moves 52   Par 45"
    eng::Handle<eng::TextLabel> _starsLabel;  ///< "★★☆"
    eng::Handle<MoveHistory> _moveHistory;    ///< unset: the first one in the World
    eng::Handle<LevelPar> _levelPar;          ///< unset: the first one in the World
    int stars_ = 0;
};

}  // namespace Brisk::SortPuzzle
