#include "puzzle/PuzzleTypes.h"

#include "puzzle/GlobalInspector.h"
#include "puzzle/InGameInputManager.h"
#include "puzzle/InGamePresenter.h"

void RegisterPuzzleComponents(eng::ComponentRegistry& registry) {
    using namespace Brisk::SortPuzzle;
    registry.Register<GlobalInspector>("GlobalInspector");
    registry.Register<InGameInputManager>("InGameInputManager");
    registry.Register<InGamePresenter>("InGamePresenter");
}
