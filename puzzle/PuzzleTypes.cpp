/*
 * Binds each puzzle component class to the name under which the registry knows it.
 */
#include "puzzle/PuzzleTypes.h"

#include "puzzle/GlobalInspector.h"
#include "puzzle/InGameInputManager.h"
#include "puzzle/InGamePresenter.h"
#include "puzzle/TapGate.h"
#include "puzzle/assist/ClearScore.h"
#include "puzzle/assist/HintControl.h"
#include "puzzle/assist/LevelPar.h"
#include "puzzle/assist/MoveHistory.h"
#include "puzzle/assist/MovesLabel.h"
#include "puzzle/assist/UndoControl.h"

// The strings are the lookup names for scene files, so renaming one breaks scenes that still use
// the old name. A new component needs its own line here before a scene can name it.
void RegisterPuzzleComponents(eng::ComponentRegistry& registry) {
    using namespace Brisk::SortPuzzle;
    registry.Register<GlobalInspector>("GlobalInspector");
    registry.Register<InGameInputManager>("InGameInputManager");
    registry.Register<TapGate>("TapGate");
    registry.Register<InGamePresenter>("InGamePresenter");
    // Beside the level: moves, undo, hint, par and the score.
    registry.Register<MoveHistory>("MoveHistory");
    registry.Register<UndoControl>("UndoControl");
    registry.Register<HintControl>("HintControl");
    registry.Register<LevelPar>("LevelPar");
    registry.Register<MovesLabel>("MovesLabel");
    registry.Register<ClearScore>("ClearScore");
}
