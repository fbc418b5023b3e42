#include "framework/FrameworkTypes.h"
#include "framework/ZKPopupManager.h"

void RegisterFrameworkComponents(eng::ComponentRegistry& registry) {
    registry.Register<ZKPopupManager>("ZKPopupManager");
    registry.Register<ClearPopup>("ClearPopup");
    registry.Register<GameOverPopup>("GameOverPopup");
}
