#pragma once
// Registration of the board, container and piece views for scene files.
#include "platform/serialize/FieldListFwd.h"

void RegisterBoardComponents(eng::ComponentRegistry& registry);
