#pragma once
// The GLES 3 renderer: draws a World's scenes as the main camera sees them, lit by the
// scene's directional light over a soft gradient background, then particle bursts, debug
// lines (debug builds), the render targets shown on screen (MaterialPass.h) and the UI
// canvases on top.
//
// Batching: every mesh kind with its size, segment count and open flag is one geometry;
// all nodes that draw it with the same kind of material (opaque or glass) are one instanced
// draw call, colour and glossiness being per instance. Glass batches come after the opaque
// ones, their instances sorted back to front (each batch drawn back faces, then front faces),
// the batches ordered by their farthest instance. All confetti is one draw, all UI shapes
// and text one more (sprites split it where they sit).
//
// QA can leave parts of the frame out and read the draw calls of each
// (platform/render/RenderParts.h).
//
// Needs a current GLES 3.0 context from construction to destruction.

#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/PlayArea.h"
#include "platform/render/RenderParts.h"
#include "platform/storage/ResourceStore.h"

namespace eng {
class World;
}

namespace eng::gles {

struct RenderStats {
    int drawCalls = 0;
    int instances = 0;    ///< meshes, particles and UI quads drawn
    int meshBatches = 0;  ///< distinct mesh + material batches
    /// Per part: the draw calls that drew any of its instances (a batch shared by two parts
    /// counts for both), and its instances.
    RenderPartCounts partDrawCalls{};
    RenderPartCounts partInstances{};
};

class Renderer {
public:
    /// `store` supplies the UI font ("fonts/DejaVuSans") and sprites.
    explicit Renderer(ResourceStore store);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// False when the shaders did not build (Error() says why); Render then draws nothing.
    bool Ok() const;
    const std::string& Error() const;

    /// Follows the World's particle effects; call once every frame, drawn or not, so no
    /// burst is missed (the World's Render phase is the place).
    void Observe(World& world);
    /// Draws the World into the bound framebuffer, `width` x `height` pixels (the World's
    /// Screen should have that size, as the camera and canvases read it).
    void Render(World& world, int width, int height);
    /// As above into the `area` of a `width` x `height` framebuffer (the World's Screen has
    /// the area's size): the backdrop fills the whole framebuffer, the scene and the UI the area.
    void Render(World& world, int width, int height, const PixelRect& area);
    /// Parts every following Render leaves out (QA measuring what each costs); none by default.
    void LeaveOut(RenderParts parts);
    /// Counts of the last Render.
    const RenderStats& Stats() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng::gles
