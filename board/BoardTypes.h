#pragma once
// Registration of the board, container and piece views for scene files.
#include "platform/serialize/ComponentRegistry.h"

void RegisterBoardComponents(eng::ComponentRegistry& registry);
