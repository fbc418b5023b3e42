#include "framework/FrameworkTypes.h"
#include "framework/Parameter.h"
#include "framework/SafeAreaBounds.h"
#include "framework/WideScreenResize.h"
#include "framework/ZKGameManager.h"
#include "framework/ZKPopupManager.h"

void RegisterFrameworkComponents(eng::ComponentRegistry& registry) {
    registry.Register<ZKPopupManager>("ZKPopupManager");
    registry.Register<ClearPopup>("ClearPopup");
    registry.Register<GameOverPopup>("GameOverPopup");

    // Game manager, parameter table, screen fitting.
    registry.Register<ZKGameManager>("ZKGameManager");
    registry.Register<Parameter>("Parameter");
    registry.Register<WideScreenResize>("WideScreenResize");
    registry.Register<SafeAreaBounds>("SafeAreaBounds");
}
