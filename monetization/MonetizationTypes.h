#pragma once
// Registration of the monetization components for scene files (the Ads debug scene's panel).
#include "platform/serialize/FieldListFwd.h"

void RegisterMonetizationComponents(eng::ComponentRegistry& registry);
