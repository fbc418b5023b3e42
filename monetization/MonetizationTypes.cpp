/*
 * Registers the ads debug panel by name in the component registry passed in.
 */
#include "monetization/MonetizationTypes.h"

#include "monetization/AdsDebugPanel.h"
#include "platform/serialize/ComponentRegistry.h"

void RegisterMonetizationComponents(eng::ComponentRegistry& registry) {
    registry.Register<AdsDebugPanel>("AdsDebugPanel");
}
