#pragma once
// The renderer's pass for shader materials: every RenderTarget component in effect is filled
// with its ShaderMaterial (platform/render/RenderTarget.h, ShaderMaterial.h), then the ones
// shown on screen are drawn stretched over the frame. It runs after the 3D scene and before
// the UI, and leaves the framebuffer and viewport it found bound.
//
// GL objects are kept between frames: one program per shader path (a shader that does not
// build is reported once and its targets stay empty) and one texture per target, made anew
// when the target's size changes and dropped a few seconds after its component is gone.
// Needs a current GLES 3.0 context from construction to destruction.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/gles/RenderTarget.h"
#include "platform/backends/gles/ShaderMaterial.h"
#include "platform/core/Object.h"
#include "platform/storage/ResourceStore.h"

namespace eng {
class World;
class RenderTarget;
}  // namespace eng

namespace eng::gles {

class MaterialPass {
public:
    explicit MaterialPass(ResourceStore store);

    /// Fills the World's targets and shows those on screen over a `width` x `height` frame.
    /// Returns the number of draw calls made.
    int Render(World& world, int width, int height);

private:
    ShaderMaterial* ProgramFor(const std::string& shader);
    struct Target {
        std::weak_ptr<Object> owner;  // the eng::RenderTarget component
        std::unique_ptr<gles::RenderTarget> picture;
        int64_t lastUsed = 0;
    };
    Target& TargetFor(eng::RenderTarget& component);

    ResourceStore store_;
    std::map<std::string, std::unique_ptr<ShaderMaterial>> programs_;  // nullptr: failed
    std::map<const Object*, Target> targets_;
    std::unique_ptr<TextureBlitter> blitter_;
    int64_t renders_ = 0;
};

}  // namespace eng::gles
