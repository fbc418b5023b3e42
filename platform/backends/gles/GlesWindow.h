#pragma once
// The desktop window: a GLFW window with an OpenGL ES 3.0 context, feeding a World's input.
//
// While connected to a World (Connect):
//  - the left mouse button is mouse button 0 (pointer in framebuffer pixels, lower-left
//    origin), which eng::Input also makes touch 0 (GLFW has no touches);
//  - every eng::Key (letters, digits, arrows, Space, Enter, Backspace, Escape) is fed while
//    down (the mapping of GLFW's codes is GlfwInput.h);
//  - the play area (PlayArea.h: the whole framebuffer, or a centred portrait column of a
//    window wider than Options::maxAspect) is the World's Screen, so the canvas scaler and
//    the camera follow it and the UI keeps its size in a wide window; the pointer is mapped
//    into it and the Screen's placement says where it sits in the window;
//  - losing focus or being iconified calls World::SetApplicationPaused(true); getting both
//    back calls it with false.

#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/PlayArea.h"

struct GLFWwindow;

namespace eng {
class World;
}

namespace eng::gles {

class GlesWindow {
public:
    struct Options {
        int width = 540;
        int height = 960;
        bool visible = true;  ///< false: an offscreen context only (screenshots, tests)
        std::string title = "Sort Puzzle";
        /// Widest play area (width / height); 0 uses the whole window whatever its shape.
        float maxAspect = 0;
        /// Multisampling (0: none); a driver that refuses it gets a window without.
        int samples = 4;
        /// Multisampling on a software renderer (Mesa's llvmpipe under a virtual display, a
        /// machine without a graphics driver), where the CPU draws every sample; -1: as
        /// `samples`. The window is opened again when the renderer turns out to be one.
        int softwareSamples = -1;
    };

    /// Opens the window and makes its context current; nullptr with `error` set to one line
    /// when there is no display or no GLES 3.0.
    static std::unique_ptr<GlesWindow> Open(const Options& options, std::string& error);
    ~GlesWindow();
    GlesWindow(const GlesWindow&) = delete;
    GlesWindow& operator=(const GlesWindow&) = delete;

    /// Starts feeding `world` (nullptr stops). The World must outlive the connection.
    void Connect(World* world);
    void PollEvents();
    /// Sleeps until an event arrives or `seconds` pass (an iconified window).
    void WaitEvents(double seconds);
    bool ShouldClose() const;
    /// Asks the frame loop to stop as the window's close button does (false takes it back).
    void SetShouldClose(bool close);
    void SwapBuffers();
    void FramebufferSize(int& width, int& height) const;
    /// Where the World's Screen is drawn in the framebuffer (see the top of this file).
    PixelRect PlayArea() const;
    /// A point in window coordinates (top-left origin, the window's units, as GLFW's cursor)
    /// as a point of the World's Screen (pixels, lower-left origin; outside the play area it
    /// lies outside the screen).
    Vec2 ScreenPoint(double x, double y) const;
    /// Framebuffer pixels per unit the player's side measures in (the Screen's placement):
    /// 0, the default, takes GLFW's framebuffer / window size; the browser sets its device
    /// pixel ratio, since its GLFW has window units of framebuffer pixels.
    void SetPixelsPerUnit(float pixelsPerUnit);
    bool Iconified() const;
    /// GL_RENDERER and GL_VERSION, for logs.
    std::string Describe() const;
    /// Whether the current context draws on the CPU (llvmpipe, softpipe, SwiftShader).
    static bool IsSoftwareRenderer();

private:
    GlesWindow() = default;
    static void OnKey(GLFWwindow* w, int key, int scancode, int action, int mods);
    static void OnMouseButton(GLFWwindow* w, int button, int action, int mods);
    static void OnCursor(GLFWwindow* w, double x, double y);
    static void OnFramebuffer(GLFWwindow* w, int width, int height);
    static void OnFocus(GLFWwindow* w, int focused);
    static void OnIconify(GLFWwindow* w, int iconified);
    void UpdatePause();
    void ApplySize();

    GLFWwindow* window_ = nullptr;
    World* world_ = nullptr;
    bool focused_ = true, iconified_ = false;
    float maxAspect_ = 0;
    float pixelsPerUnit_ = 0;
};

}  // namespace eng::gles
