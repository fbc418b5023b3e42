#pragma once
// Registration of the opening effects for scene files.
#include "platform/serialize/FieldListFwd.h"

void RegisterOpeningEffectComponents(eng::ComponentRegistry& registry);
