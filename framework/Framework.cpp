#include "framework/FrameworkTypes.h"
#include "framework/ResourcesData.h"
#include "framework/ZKAudioManager.h"
#include "framework/ZKPopupManager.h"
#include "framework/ZKVibrateManager.h"

void RegisterFrameworkComponents(eng::ComponentRegistry& registry) {
    registry.Register<ZKPopupManager>("ZKPopupManager");
    registry.Register<ClearPopup>("ClearPopup");
    registry.Register<GameOverPopup>("GameOverPopup");
    registry.Register<ZKAudioManager>("ZKAudioManager");
    registry.Register<ZKVibrateManager>("ZKVibrateManager");
    registry.Register<ResourcesData>("ResourcesData");
}
