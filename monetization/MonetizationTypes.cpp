/*
 * Registers AdsDebugPanel under the string by which scene files name it.
 */
#include "monetization/MonetizationTypes.h"

#include "monetization/AdsDebugPanel.h"

void RegisterMonetizationComponents(eng::ComponentRegistry& registry) {
    registry.Register<AdsDebugPanel>("AdsDebugPanel");
}
