#pragma once
// What a node draws: one simple mesh with one material, described as data so scenes and
// templates say exactly what is drawn. The renderer builds and batches the meshes; headless
// runs only keep the description.
//
// Meshes and what `size` means for each (world units before the node's scale):
//   "box"      width, height, depth
//   "sphere"   diameter x, y, z (an ellipsoid when they differ)
//   "cylinder" diameter x, height, diameter z; capped unless `open` (a glass jar is open)
//   "capsule"  diameter x, total height, diameter z
//   "cone"     base diameter x, height, base diameter z (apex up)
//   "torus"    outer diameter x, tube thickness, outer diameter z (lies in the XZ plane)
//   "quad"     width, height (faces -Z, toward a camera looking along +Z)
// `segments` is the number of sides around round meshes (at least 3).

#include <string>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace eng {

template <class T>
class FieldList;

class MeshRenderer : public Component {
public:
    std::string mesh = "box";
    Vec3 size{1, 1, 1};
    int segments = 24;
    bool open = false;  ///< cylinders: no caps
    ColorRGBA color{1, 1, 1, 1};
    float glossiness = 0.3f;   ///< 0 matte .. 1 shiny highlight
    bool transparent = false;  ///< glass: drawn after opaque meshes, back to front, with color.a

    /// True for the mesh names listed above.
    static bool IsKnownMesh(const std::string& name);

    static void DeclareFields(FieldList<MeshRenderer>& f);
};

}  // namespace eng
