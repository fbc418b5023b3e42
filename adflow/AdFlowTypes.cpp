/*
 * Fills the given registry with four components, each under a string equal to its class name;
 * renaming a class leaves that string as it is.
 */
#include "adflow/AdFlowTypes.h"

#include "adflow/AdFlow.h"
#include "adflow/AnalyticsFlow.h"
#include "adflow/FirstLevelFinger.h"
#include "adflow/HintBudget.h"
#include "platform/serialize/ComponentRegistry.h"

void RegisterAdFlowComponents(eng::ComponentRegistry& registry) {
    registry.Register<AdFlow>("AdFlow");
    registry.Register<AnalyticsFlow>("AnalyticsFlow");
    registry.Register<HintBudget>("HintBudget");
    registry.Register<FirstLevelFinger>("FirstLevelFinger");
}
