/*
 * Rates the level from the move count and the par, and writes both to the popup's labels. Enabling
 * the popup and each later frame run the same Refresh, which works everything out anew and keeps
 * only the star count. A missing history counts as zero moves, and a missing par blanks the stars.
 */
#include "puzzle/assist/ClearScore.h"

#include "platform/scene/World.h"
#include "platform/serialize/ComponentRegistry.h"
#include "puzzle/assist/LevelPar.h"
#include "puzzle/assist/MoveHistory.h"
#include "puzzle/assist/MovesLabel.h"
#include "puzzle/assist/StarRating.h"

namespace Brisk::SortPuzzle {

void ClearScore::OnEnable() {
    Refresh();
}
void ClearScore::LateUpdate() {
    Refresh();
}

void ClearScore::Refresh() {
    if (!_moveHistory)
        _moveHistory = eng::Handle<MoveHistory>(GetWorld().FindFirstObjectOfType<MoveHistory>());
    if (!_levelPar) _levelPar = eng::Handle<LevelPar>(GetWorld().FindFirstObjectOfType<LevelPar>());
    const MoveHistory* history = _moveHistory.TryGet();
    const LevelPar* par = _levelPar.TryGet();
    const int moves = history ? history->Moves() : 0;
    // Tests the optional, not its number, so a par of 0 still earns stars. With 52 moves and par
    // 45 the slack is 11, and 52 <= 56 gives two.
    stars_ = par && par->Par() ? StarsFor(moves, *par->Par()) : 0;
    if (eng::TextLabel* label = _scoreLabel.TryGet())
        label->text = "Moves " + std::to_string(moves) + "   " + ParText(par);
    if (eng::TextLabel* label = _starsLabel.TryGet()) {
        std::string stars;
        for (int i = 0; i < 3; ++i) stars += i < stars_ ? "\u2605" : "\u2606";
        label->text = stars_ > 0 ? stars : "";
    }
}

void ClearScore::DeclareFields(eng::FieldList<ClearScore>& f) {
    f.Add("_scoreLabel", &ClearScore::_scoreLabel);
    f.Add("_starsLabel", &ClearScore::_starsLabel);
    f.Add("_moveHistory", &ClearScore::_moveHistory);
    f.Add("_levelPar", &ClearScore::_levelPar);
}

}  // namespace Brisk::SortPuzzle
