#include "levelflow/LevelFlowTypes.h"

#include "levelflow/LevelFlowEvents.h"
#include "platform/serialize/ComponentRegistry.h"

void RegisterLevelFlowComponents(eng::ComponentRegistry& registry) {
    registry.Register<LevelFlowEvents>("LevelFlowEvents");
}
