#pragma once
// Registration of the framework's component types for scene files.
#include "platform/serialize/FieldListFwd.h"

void RegisterFrameworkComponents(eng::ComponentRegistry& registry);
