#pragma once
// Registration of the UI component types with the scene-file registry.

#include "platform/serialize/FieldListFwd.h"

namespace eng {

/// Registers Canvas, CanvasScaler, UiRect, Image, TextLabel and Button under those names.
void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace eng
