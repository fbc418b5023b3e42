#pragma once
// Registration of the promotional-video tools for scene files.
#include "platform/serialize/FieldListFwd.h"

void RegisterPromoToolComponents(eng::ComponentRegistry& registry);
