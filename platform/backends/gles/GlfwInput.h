#pragma once
// What GLFW's input callbacks mean to the engine: its key codes as eng::Key (one rule and one
// table, not a case per key), its key and mouse events fed into an InputDevice, and its
// window coordinates as framebuffer pixels. No window is needed to call these.
//
// GLFW 3.3 has no touch events: on the desktop the mouse stands in (see eng::Input).

#include "platform/input/Input.h"

namespace eng::gles {

/// The engine key of a GLFW key code; Key::None for a key the engine does not know.
Key KeyFromGlfw(int glfwKey);
/// One GLFW key callback (`action` GLFW_PRESS / GLFW_RELEASE; repeats change nothing).
void FeedGlfwKey(InputDevice& device, int glfwKey, int action);
/// One GLFW mouse-button callback; only the left button is the engine's mouse button 0.
void FeedGlfwMouseButton(InputDevice& device, int button, int action);
/// A cursor position in window coordinates (top-left origin, screen units) as framebuffer
/// pixels with the lower-left origin; sizes of 0 (an iconified window) scale by 1.
Vec2 FramebufferPoint(double x, double y, int windowWidth, int windowHeight, int framebufferWidth,
                      int framebufferHeight);

}  // namespace eng::gles
