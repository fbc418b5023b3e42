#include "platform/backends/gles/GlesWindow.h"

#define GLFW_INCLUDE_ES3
#include <GLFW/glfw3.h>

#include <algorithm>

#include "platform/backends/gles/GlfwInput.h"
#include "platform/scene/World.h"

// Mesa, X11 and the GL loader keep a few allocations for the life of the process; they are
// not ours to free. Tell LeakSanitizer (sanitizer builds only read this).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libGLX_mesa.so\nleak:libEGL_mesa.so\nleak:libX11.so\nleak:libxcb.so\n"
           "leak:libglfw.so\nleak:swrast_dri.so\nleak:libgallium\nleak:libLLVM\nleak:libdrm\n"
           "leak:libGLdispatch.so\nleak:libglapi.so\nleak:libGLESv2.so\n";
}

namespace eng::gles {

namespace {
std::string g_lastError;
void OnGlfwError(int, const char* description) {
    g_lastError = description ? description : "unknown error";
}

}  // namespace

std::unique_ptr<GlesWindow> GlesWindow::Open(const Options& o, std::string& error) {
    glfwSetErrorCallback(OnGlfwError);
    g_lastError.clear();
    static bool initialised = false;
    if (!initialised && !glfwInit()) {
        error = "no display to open a window on (" + g_lastError + ")";
        return nullptr;
    }
    initialised = true;
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_VISIBLE, o.visible ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_SAMPLES, std::clamp(o.samples, 0, 16));
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    int w = std::clamp(o.width, 1, 8192), h = std::clamp(o.height, 1, 8192);
    GLFWwindow* win = glfwCreateWindow(w, h, o.title.c_str(), nullptr, nullptr);
    if (!win) {
        // Some drivers refuse multisampling; try once without.
        glfwWindowHint(GLFW_SAMPLES, 0);
        win = glfwCreateWindow(w, h, o.title.c_str(), nullptr, nullptr);
    }
    if (!win) {
        error = "cannot open an OpenGL ES 3.0 window (" + g_lastError + ")";
        return nullptr;
    }
    if (o.softwareSamples >= 0 && o.softwareSamples != o.samples) {
        glfwMakeContextCurrent(win);
        if (IsSoftwareRenderer()) {
            // The CPU draws every sample: open the window again with the software setting.
            glfwMakeContextCurrent(nullptr);
            glfwDestroyWindow(win);
            glfwWindowHint(GLFW_SAMPLES, std::clamp(o.softwareSamples, 0, 16));
            win = glfwCreateWindow(w, h, o.title.c_str(), nullptr, nullptr);
            if (!win) {
                error = "cannot open an OpenGL ES 3.0 window (" + g_lastError + ")";
                return nullptr;
            }
        }
    }
    std::unique_ptr<GlesWindow> out(new GlesWindow());
    out->window_ = win;
    out->maxAspect_ = o.maxAspect;
    glfwSetWindowUserPointer(win, out.get());
    glfwMakeContextCurrent(win);
    glfwSwapInterval(1);
    glfwSetKeyCallback(win, OnKey);
    glfwSetMouseButtonCallback(win, OnMouseButton);
    glfwSetCursorPosCallback(win, OnCursor);
    glfwSetFramebufferSizeCallback(win, OnFramebuffer);
    glfwSetWindowFocusCallback(win, OnFocus);
    glfwSetWindowIconifyCallback(win, OnIconify);
    return out;
}

GlesWindow::~GlesWindow() {
    if (window_) {
        glfwDestroyWindow(window_);
        // GLFW stays initialised for the rest of the process: terminating it unloads the GL
        // driver, which leaves the driver's own leftovers unattributable to LeakSanitizer.
    }
}

void GlesWindow::Connect(World* world) {
    world_ = world;
    if (world_) ApplySize();
}

void GlesWindow::PollEvents() {
    glfwPollEvents();
}
void GlesWindow::WaitEvents(double s) {
    glfwWaitEventsTimeout(s);
}
bool GlesWindow::ShouldClose() const {
    return glfwWindowShouldClose(window_) != 0;
}
void GlesWindow::SetShouldClose(bool close) {
    glfwSetWindowShouldClose(window_, close ? GLFW_TRUE : GLFW_FALSE);
}
void GlesWindow::SwapBuffers() {
    glfwSwapBuffers(window_);
}
void GlesWindow::FramebufferSize(int& w, int& h) const {
    glfwGetFramebufferSize(window_, &w, &h);
}
bool GlesWindow::Iconified() const {
    return iconified_;
}

PixelRect GlesWindow::PlayArea() const {
    int w = 0, h = 0;
    glfwGetFramebufferSize(window_, &w, &h);
    return FitPlayArea(w, h, maxAspect_);
}

Vec2 GlesWindow::ScreenPoint(double x, double y) const {
    int ww = 1, wh = 1, fw = 1, fh = 1;
    glfwGetWindowSize(window_, &ww, &wh);
    glfwGetFramebufferSize(window_, &fw, &fh);
    PixelRect area = FitPlayArea(fw, fh, maxAspect_);
    return FramebufferPoint(x, y, ww, wh, fw, fh) -
           Vec2(static_cast<float>(area.x), static_cast<float>(area.y));
}

void GlesWindow::SetPixelsPerUnit(float pixelsPerUnit) {
    pixelsPerUnit_ = pixelsPerUnit > 0 ? pixelsPerUnit : 0;
    ApplySize();
}

bool GlesWindow::IsSoftwareRenderer() {
    const GLubyte* v = glGetString(GL_RENDERER);
    std::string r = v ? std::string(reinterpret_cast<const char*>(v)) : std::string();
    for (const char* name : {"llvmpipe", "softpipe", "SwiftShader", "Software"})
        if (r.find(name) != std::string::npos) return true;
    return false;
}

std::string GlesWindow::Describe() const {
    auto s = [](GLenum e) {
        const GLubyte* v = glGetString(e);
        return v ? std::string(reinterpret_cast<const char*>(v)) : std::string("?");
    };
    return s(GL_RENDERER) + ", " + s(GL_VERSION);
}

void GlesWindow::ApplySize() {
    int w = 0, h = 0, ww = 0, wh = 0;
    glfwGetFramebufferSize(window_, &w, &h);
    glfwGetWindowSize(window_, &ww, &wh);
    if (!world_ || w <= 0 || h <= 0) return;  // 0 x 0 while iconified
    PixelRect area = FitPlayArea(w, h, maxAspect_);
    Screen& screen = world_->GetScreen();
    screen.SetSize(area.width, area.height);
    float ppu = pixelsPerUnit_ > 0 ? pixelsPerUnit_
                : ww > 0           ? static_cast<float>(w) / static_cast<float>(ww)
                                   : 1.0f;
    screen.placement = {static_cast<float>(area.x) / ppu,
                        static_cast<float>(h - area.y - area.height) / ppu, ppu};
}

void GlesWindow::OnKey(GLFWwindow* w, int key, int, int action, int) {
    auto* self = static_cast<GlesWindow*>(glfwGetWindowUserPointer(w));
    if (self && self->world_) FeedGlfwKey(self->world_->Device(), key, action);
}

void GlesWindow::OnMouseButton(GLFWwindow* w, int button, int action, int) {
    auto* self = static_cast<GlesWindow*>(glfwGetWindowUserPointer(w));
    if (!self || !self->world_) return;
    double x = 0, y = 0;
    glfwGetCursorPos(w, &x, &y);
    OnCursor(w, x, y);  // the press lands where the cursor is now
    FeedGlfwMouseButton(self->world_->Device(), button, action);
}

void GlesWindow::OnCursor(GLFWwindow* w, double x, double y) {
    auto* self = static_cast<GlesWindow*>(glfwGetWindowUserPointer(w));
    if (!self || !self->world_) return;
    self->world_->Device().pointer = self->ScreenPoint(x, y);
}

void GlesWindow::OnFramebuffer(GLFWwindow* w, int, int) {
    if (auto* self = static_cast<GlesWindow*>(glfwGetWindowUserPointer(w))) self->ApplySize();
}

void GlesWindow::UpdatePause() {
    if (!world_) return;
    bool paused = !focused_ || iconified_;
    if (paused != world_->ApplicationPaused()) world_->SetApplicationPaused(paused);
}

void GlesWindow::OnFocus(GLFWwindow* w, int focused) {
    auto* self = static_cast<GlesWindow*>(glfwGetWindowUserPointer(w));
    if (!self) return;
    self->focused_ = focused != 0;
    self->UpdatePause();
}

void GlesWindow::OnIconify(GLFWwindow* w, int iconified) {
    auto* self = static_cast<GlesWindow*>(glfwGetWindowUserPointer(w));
    if (!self) return;
    self->iconified_ = iconified != 0;
    self->UpdatePause();
}

}  // namespace eng::gles
