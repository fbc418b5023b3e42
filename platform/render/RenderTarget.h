#pragma once
// An offscreen picture of `width` x `height` pixels that the renderer fills every frame with
// its material (ShaderMaterial.h) and, when `showOnScreen` is set, shows stretched over the
// whole screen after the 3D scene and below the UI. Game code may resize it at any time; the
// renderer makes its texture anew when the size changes.
//
// A target with a zero width or height holds no picture: the renderer draws nothing for it
// and shows nothing, so the scene behind stays visible. Sizes are capped at kMaxSize.

#include "platform/core/Object.h"
#include "platform/render/ShaderMaterial.h"
#include "platform/scene/Component.h"
#include "platform/serialize/FieldListFwd.h"

namespace eng {

class RenderTarget : public Component {
public:
    /// Largest width or height the renderer makes, in pixels.
    static constexpr int kMaxSize = 8192;

    /// Pixels; 0 makes an empty target (see the header).
    int width = 256;
    int height = 256;
    /// What fills the target each frame; none leaves it empty.
    Handle<ShaderMaterial> material;
    /// Shown over the whole screen (stretched; linear filtering smooths a smaller target).
    bool showOnScreen = true;

    /// Holds a picture: both sides at least 1 pixel.
    bool HasPicture() const { return width > 0 && height > 0; }

    static void DeclareFields(FieldList<RenderTarget>& f);
};

}  // namespace eng
