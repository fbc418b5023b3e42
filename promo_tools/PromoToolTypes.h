#pragma once
// Registration of the promotional-video tools for scene files.
#include "platform/serialize/ComponentRegistry.h"

void RegisterPromoToolComponents(eng::ComponentRegistry& registry);
