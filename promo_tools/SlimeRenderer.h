#pragma once
// Feeds the slime demo's metaball material: one sphere per circle of every slime (its world
// position and radius, its slime's colour), the colours once before the first frame and the
// positions every frame into the same 256-entry array, so drawing allocates nothing per
// frame. It sizes the off-screen target to the screen by halving (RenderTargetSize) and
// reloads the scene on the R key.
//
// What the material receives: "_SphereCount" (int, once), "_Colors" (one Vec4 per sphere,
// once), "_Spheres" (256 Vec4: x, y, z of the circle's node, w its radius; zeros past the
// count; every frame).
//
// Decisions beyond the rules above:
//  - More than 256 spheres in all cannot be drawn: Start refuses the scene with a
//    SlimeConfigurationError naming the scene and the count; nothing is written past the
//    arrays.
//  - An unset circle in a slime's list contributes no sphere; a circle whose node is destroyed
//    later keeps its last position.
//  - A target whose authored size is zero stays zero (the renderer then shows nothing).
//  - No material or no target: that part is left out; the rest works.
//  - R with other components watching it (ZKCreativeManager, a presenter) loads the scene once:
//    all loads asked for in one frame are one load (World::LoadScene).

#include <stdexcept>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/ShaderMaterial.h"
#include "platform/scene/Component.h"
#include "platform/serialize/FieldListFwd.h"
#include "promo_tools/SlimeObject.h"

/// A slime scene that breaks a limit of the metaball renderer; the message names the scene.
class SlimeConfigurationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SlimeRenderer : public eng::Component {
public:
    /// Capacity of the sphere arrays.
    static constexpr int MaxSphereCount = 256;

    /// The metaball material.
    eng::Handle<eng::ShaderMaterial> material;

    SlimeRenderer();

    /// Builds the sphere list, hands the count and colours to the material, subscribes the
    /// per-frame update and the R key, and sizes the target. Throws SlimeConfigurationError
    /// beyond MaxSphereCount spheres.
    void Start() override;

    struct PixelSize {
        int width = 0, height = 0;
        friend bool operator==(const PixelSize&, const PixelSize&) = default;
    };
    /// The target's size for a screen: from the screen's size, halved (whole numbers,
    /// truncated) while the height (portrait) or the width (landscape and square) is larger
    /// than the target's current size of that side.
    static PixelSize RenderTargetSize(PixelSize screen, PixelSize target);

    int SphereCount() const { return static_cast<int>(_spheres.size()); }
    const std::vector<eng::Vec4>& SphereDatas() const { return _sphereDatas; }
    const std::vector<eng::Vec4>& Colors() const { return _colors; }

    static void DeclareFields(eng::FieldList<SlimeRenderer>& f);

private:
    /// Copies every sphere's world position and hands the array to the material.
    void UpdateSpheres();

    std::vector<eng::Handle<SlimeObject>> _slimes;
    eng::Handle<eng::RenderTarget> _renderTarget;
    std::vector<eng::Vec4> _sphereDatas;
    std::vector<eng::Handle<eng::SceneNode>> _spheres;
    std::vector<eng::Vec4> _colors;
};
