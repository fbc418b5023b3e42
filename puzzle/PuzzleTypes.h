#pragma once
// Registration of the puzzle and board components for scene files.
#include "platform/serialize/ComponentRegistry.h"

void RegisterPuzzleComponents(eng::ComponentRegistry& registry);
