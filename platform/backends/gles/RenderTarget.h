#pragma once
// An offscreen picture the renderer can draw into (screenshots, effects drawn to a texture
// and shown on screen later): an RGBA8 colour texture with a depth buffer. Needs a current
// GL context for its whole life.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/backends/gles/GlesCommon.h"

namespace eng::gles {

class RenderTarget {
public:
    /// A target of width x height pixels (at least 1 x 1). Valid() tells whether the driver
    /// accepted it.
    RenderTarget(int width, int height);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    bool Valid() const { return valid_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    /// Draws go here until another framebuffer is bound (0 is the window).
    void Bind() const;
    /// The colour texture, for drawing the target on screen.
    GLuint Texture() const { return color_; }
    /// RGBA bytes, rows from the top, width * height * 4.
    std::vector<uint8_t> ReadPixels() const;

private:
    int width_, height_;
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    bool valid_ = false;
};

/// Writes RGBA bytes (rows from the top) as a PNG; false and `error` set when it can't.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error);

}  // namespace eng::gles
