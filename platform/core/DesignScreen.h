#pragma once
// The design screen: the portrait phone screen, in pixels, that the game's scenes, canvases
// and layouts are drawn for. Other screens scale or fit to it (CanvasScaler, the window's
// portrait column); a headless run plays on exactly this size. The scene generators under
// tools/ hold the same two numbers (tools/design_screen.py).

namespace eng {

/// Width and height of the design screen, pixels.
inline constexpr int kDesignScreenWidth = 640;
inline constexpr int kDesignScreenHeight = 1136;

}  // namespace eng
