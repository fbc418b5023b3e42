#pragma once
// The part of a window (or a page's canvas) that the game draws in. A portrait game in a
// window wider than its design keeps a portrait play area of the window's full height,
// centred, and the backdrop fills the sides; a narrower or taller window is all play area.
// The World's Screen is the play area; the window maps its pointer and touches into it.

#include <cmath>

namespace eng {

/// A rectangle of framebuffer pixels, lower-left origin.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

/// The play area of a `width` x `height` framebuffer for a game at most `maxAspect` (width /
/// height) wide: the whole framebuffer when maxAspect is not positive (or not a number) or
/// the framebuffer is not wider; else a centred column of that aspect (at least 1 pixel).
inline PixelRect FitPlayArea(int width, int height, float maxAspect) {
    PixelRect all{0, 0, width, height};
    if (!(maxAspect > 0) || width <= 0 || height <= 0) return all;
    double columnWidth = std::round(static_cast<double>(height) * maxAspect);
    if (columnWidth >= width) return all;
    int w = columnWidth < 1 ? 1 : static_cast<int>(columnWidth);
    return {(width - w) / 2, 0, w, height};
}

}  // namespace eng
