/*
 * Answers what kind of light this is and where it points, reading the direction from the node at
 * each call.
 */
#include "platform/render/Light.h"

#include "platform/scene/SceneNode.h"
#include "platform/serialize/ComponentRegistry.h"

namespace eng {

// The match is exact: "Directional" is unknown.
bool Light::IsKnownType(const std::string& name) {
    return name == "directional";
}

Vec3 Light::Direction() const {
    return Node().Forward();
}

void Light::DeclareFields(FieldList<Light>& f) {
    f.Add("type", &Light::type);
    f.Add("color", &Light::color);
    f.Add("intensity", &Light::intensity);
    f.Add("ambientColor", &Light::ambientColor);
}

}  // namespace eng
