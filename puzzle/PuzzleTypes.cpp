#include "puzzle/PuzzleTypes.h"

#include "board/InGameRootView.h"
#include "puzzle/GlobalInspector.h"
#include "puzzle/InGameInputManager.h"
#include "puzzle/InGamePresenter.h"

void RegisterPuzzleComponents(eng::ComponentRegistry& registry) {
    using namespace Brisk::SortPuzzle;
    registry.Register<GlobalInspector>("GlobalInspector");
    registry.Register<InGameInputManager>("InGameInputManager");
    registry.Register<InGamePresenter>("InGamePresenter");
    registry.Register<InGameRootView>("InGameRootView");
    registry.Register<PieceContainerView>("PieceContainerView");
    registry.Register<PieceView>("PieceView");
}
