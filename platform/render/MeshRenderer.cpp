/*
 * Exposes a mesh description's fields by name to the component registry and checks mesh names
 * against a fixed list; no geometry is built here.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/serialize/ComponentRegistry.h"

namespace eng {

// The comparison is exact, so "Box" or an empty name is rejected.
bool MeshRenderer::IsKnownMesh(const std::string& name) {
    for (const char* m : {"box", "sphere", "cylinder", "capsule", "cone", "torus", "quad"})
        if (name == m) return true;
    return false;
}

void MeshRenderer::DeclareFields(FieldList<MeshRenderer>& f) {
    f.Add("mesh", &MeshRenderer::mesh);
    f.Add("size", &MeshRenderer::size);
    f.Add("segments", &MeshRenderer::segments);
    f.Add("open", &MeshRenderer::open);
    f.Add("color", &MeshRenderer::color);
    f.Add("glossiness", &MeshRenderer::glossiness);
    f.Add("transparent", &MeshRenderer::transparent);
}

}  // namespace eng
