#pragma once
// Registration of the puzzle components for scene files (the board views register their
// own: board/BoardTypes.h).
#include "platform/serialize/FieldListFwd.h"

void RegisterPuzzleComponents(eng::ComponentRegistry& registry);
