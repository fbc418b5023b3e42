/*
 * Makes the level flow's four component types known to the registry under the names given here, so
 * scene files can refer to them.
 */
#include "levelflow/LevelFlowTypes.h"

#include "levelflow/JarLayout.h"
#include "levelflow/LevelFlowEvents.h"
#include "levelflow/LevelStage.h"
#include "levelflow/StageHud.h"
#include "platform/serialize/ComponentRegistry.h"

void RegisterLevelFlowComponents(eng::ComponentRegistry& registry) {
    registry.Register<LevelFlowEvents>("LevelFlowEvents");
    registry.Register<LevelStage>("LevelStage");
    registry.Register<JarLayout>("JarLayout");
    registry.Register<StageHud>("StageHud");
}
