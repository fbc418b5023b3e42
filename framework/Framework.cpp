/*
 * Pairs component classes with the names scene files use for them, in one function that works on
 * the registry it is handed and keeps no state. The strings are written out by hand, so renaming a
 * class does not change its name in scenes.
 */
#include "framework/FrameworkTypes.h"
#include "framework/Parameter.h"
#include "framework/ResourcesData.h"
#include "framework/SafeAreaBounds.h"
#include "framework/WideScreenResize.h"
#include "framework/ZKAudioManager.h"
#include "framework/ZKGameManager.h"
#include "framework/ZKPopupManager.h"
#include "framework/ZKVibrateManager.h"

void RegisterFrameworkComponents(eng::ComponentRegistry& registry) {
    registry.Register<ZKPopupManager>("ZKPopupManager");
    // No include above is named after the two popups; they come in through another header.
    registry.Register<ClearPopup>("ClearPopup");
    registry.Register<GameOverPopup>("GameOverPopup");

    // Resources and sound, vibration.
    registry.Register<ZKAudioManager>("ZKAudioManager");
    registry.Register<ZKVibrateManager>("ZKVibrateManager");
    registry.Register<ResourcesData>("ResourcesData");

    // Game manager, parameter table, screen fitting.
    registry.Register<ZKGameManager>("ZKGameManager");
    registry.Register<Parameter>("Parameter");
    registry.Register<WideScreenResize>("WideScreenResize");
    registry.Register<SafeAreaBounds>("SafeAreaBounds");
}
