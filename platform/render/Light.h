#pragma once
// A light as data: which way it shines, its colour and strength, and the ambient colour that
// fills the shadowed sides. The renderer reads it; headless runs only keep the description.
//
// A "directional" light shines along its node's forward (+Z), like the sun: position and
// scale play no part, only the node's world rotation.

#include <string>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace eng {

template <class T>
class FieldList;

class Light : public Component {
public:
    /// Kind of light; "directional" is the only kind the renderer knows so far.
    std::string type = "directional";
    ColorRGBA color{1, 0.96f, 0.9f, 1};
    /// Multiplier of `color` (1 = as given; 0 = off).
    float intensity = 1;
    /// Light that reaches every surface regardless of direction (alpha unused).
    ColorRGBA ambientColor{0.35f, 0.38f, 0.45f, 1};

    /// True for the kinds listed above.
    static bool IsKnownType(const std::string& name);
    /// World direction the light travels in (the node's forward), unit length.
    Vec3 Direction() const;

    static void DeclareFields(FieldList<Light>& f);
};

}  // namespace eng
