#pragma once
// Keeps the canvas's backing store at the size the page shows it (its CSS size times the
// device pixel ratio), so the game is sharp on a phone and follows resizes, rotations and
// zooms; the page's style sizes the canvas (the window, full). Where the device cannot keep
// up with such a canvas, it draws fewer pixels per CSS pixel. The World's Screen and its
// placement follow through the window (its framebuffer callback, SetPixelsPerUnit).

#include "platform/backends/gles/GlesWindow.h"
#include "platform/render/PixelRatioGovernor.h"

namespace eng::web {

class CanvasFit {
public:
    /// No side of the backing store is larger (WebGL's limits; a huge zoom stays drawable).
    static constexpr int kMaxSide = 4096;
    /// Backing pixels per CSS pixel at most: a phone at 3 draws at 2, sharp enough for this
    /// game at less than half the fill.
    static constexpr double kMaxPixelRatio = 2;

    /// Multisampling for the canvas, as the page chose it (app/web/shell.html): none on a
    /// software renderer or at a pixel ratio of 2 and more, where it costs four times the
    /// fill and shows least; `fallback` when the page said nothing.
    static int PreferredSamples(int fallback);

    /// Fits `window`'s canvas ("#canvas") once now; `window` must outlive this object.
    explicit CanvasFit(gles::GlesWindow& window);

    /// Fits again when the canvas's CSS size or the device pixel ratio changed (call once a
    /// frame: the page's resize, orientation and zoom all end up here).
    void Update();
    /// A frame of the game ticked (`targetFrameRate` its World's): frames that keep missing it
    /// draw fewer pixels from the next Update on (PixelRatioGovernor).
    void FrameTicked(int targetFrameRate);

private:
    gles::GlesWindow& window_;
    PixelRatioGovernor governor_{kMaxPixelRatio};
    double cssWidth_ = -1, cssHeight_ = -1, ratio_ = -1;
};

}  // namespace eng::web
