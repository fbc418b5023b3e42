#pragma once
// Registration of the framework's component types for scene files.
#include "platform/serialize/ComponentRegistry.h"

void RegisterFrameworkComponents(eng::ComponentRegistry& registry);
