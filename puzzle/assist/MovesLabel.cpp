/*
 * Keeps one label in step with the move count and the par. Start finds the two sources, and
 * LateUpdate composes the whole line each frame from whatever they hold then. ParText also serves
 * the clear popup, so both show the par in the same form.
 */
#include "puzzle/assist/MovesLabel.h"

#include "platform/scene/World.h"
#include "platform/serialize/ComponentRegistry.h"
#include "puzzle/assist/LevelPar.h"
#include "puzzle/assist/MoveHistory.h"

namespace Brisk::SortPuzzle {

std::string ParText(const LevelPar* par) {
    if (!par) return "Par -";
    // Asked before Par(), since an unset par can mean a running search or one that ended without a
    // solution.
    if (!par->Done()) return "Par ...";
    if (!par->Par()) return "Par -";
    return std::string(par->ParIsOptimal() ? "Par " : "Par ~") + std::to_string(*par->Par());
}

void MovesLabel::Start() {
    if (!_moveHistory)
        _moveHistory = eng::Handle<MoveHistory>(GetWorld().FindFirstObjectOfType<MoveHistory>());
    if (!_levelPar) _levelPar = eng::Handle<LevelPar>(GetWorld().FindFirstObjectOfType<LevelPar>());
}

void MovesLabel::LateUpdate() {
    eng::TextLabel* label = _label.TryGet();
    if (!label) return;
    const MoveHistory* history = _moveHistory.TryGet();
    std::string text = "Moves " + std::to_string(history ? history->Moves() : 0) + "   " +
                       ParText(_levelPar.TryGet());
    // Compared first, so an unchanged line never writes to the label.
    if (label->text != text) label->text = std::move(text);
}

void MovesLabel::DeclareFields(eng::FieldList<MovesLabel>& f) {
    f.Add("_label", &MovesLabel::_label);
    f.Add("_moveHistory", &MovesLabel::_moveHistory);
    f.Add("_levelPar", &MovesLabel::_levelPar);
}

}  // namespace Brisk::SortPuzzle
