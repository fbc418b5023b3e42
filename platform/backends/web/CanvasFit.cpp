#include "platform/backends/web/CanvasFit.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

namespace eng::web {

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
    // The ratio actually used: the device's, unless that would pass the size limit.
    double used = std::min(ratio, kMaxSide / std::max(w, h));
    window_.SetPixelsPerUnit(static_cast<float>(used));
    window_.Resize(static_cast<int>(std::lround(w * used)), static_cast<int>(std::lround(h * used)));
}

}  // namespace eng::web
