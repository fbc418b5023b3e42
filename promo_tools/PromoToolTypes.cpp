/*
 * Binds six component types to name strings in the registry it is given. Scene files find a type
 * by its string, so renaming a class must leave its string here as it is.
 */
#include "promo_tools/PromoToolTypes.h"

#include "promo_tools/AutoInputPilot.h"
#include "promo_tools/SlimeAttractor.h"
#include "promo_tools/SlimeObject.h"
#include "promo_tools/SlimeRenderer.h"
#include "promo_tools/ZKCreativeManager.h"
#include "promo_tools/ZKRecordingValidator.h"

void RegisterPromoToolComponents(eng::ComponentRegistry& registry) {
    registry.Register<AutoInputPilot>("AutoInputPilot");
    registry.Register<ZKCreativeManager>("ZKCreativeManager");
    registry.Register<ZKRecordingValidator>("ZKRecordingValidator");
    registry.Register<SlimeObject>("SlimeObject");
    registry.Register<SlimeAttractor>("SlimeAttractor");
    registry.Register<SlimeRenderer>("SlimeRenderer");
}
