#pragma once
// Registration of every engine component type (camera, meshes, particles, colliders, bodies,
// UI, audio channels) for scene files. The app and scene tests call it once before loading scenes.
#include "platform/serialize/FieldListFwd.h"

namespace eng {
void RegisterEngineComponents(ComponentRegistry& registry);
}
