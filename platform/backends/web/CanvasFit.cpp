#include "platform/backends/web/CanvasFit.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

namespace eng::web {

int CanvasFit::PreferredSamples(int fallback) {
    // clang-format off
    int samples = EM_ASM_INT({
        var s = Module['sortpuzzleSamples'];
        return typeof s === 'number' ? s : -1;
    });
    // clang-format on
    return samples >= 0 ? samples : fallback;
}

CanvasFit::CanvasFit(gles::GlesWindow& window) : window_(window) {
    Update();
}

void CanvasFit::Update() {
    double w = 0, h = 0;
    emscripten_get_element_css_size("#canvas", &w, &h);
    double ratio = emscripten_get_device_pixel_ratio();
    if (!(ratio > 0)) ratio = 1;
    if (w == cssWidth_ && h == cssHeight_ && ratio == ratio_) return;
    cssWidth_ = w;
    cssHeight_ = h;
    ratio_ = ratio;
    if (w < 1 || h < 1) return;  // not laid out (yet)
    // The ratio actually used: the device's, within the limits.
    double used = std::min({governor_.Ratio(ratio), kMaxPixelRatio, kMaxSide / std::max(w, h)});
    int width = static_cast<int>(std::lround(w * used)),
        height = static_cast<int>(std::lround(h * used));
    // Straight to the page's canvas: the browser's glfwSetWindowSize asks for full screen when
    // the size happens to be the screen's. GLFW hears of the new size and tells the window.
    // clang-format off
    EM_ASM({ Browser.setCanvasSize($0, $1); }, std::max(width, 1), std::max(height, 1));
    // clang-format on
    window_.SetPixelsPerUnit(static_cast<float>(used));
}

void CanvasFit::FrameTicked(int targetFrameRate) {
    if (governor_.Frame(emscripten_get_now() / 1000.0, targetFrameRate))
        ratio_ = -1;  // fit again at the lower limit
}

}  // namespace eng::web
