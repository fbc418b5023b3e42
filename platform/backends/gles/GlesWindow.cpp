/*
 * Opens a GLFW window with an OpenGL ES 3.0 context and turns its events into state on the
 * connected World. GLFW hands each callback the raw window, and the user pointer set in Open leads
 * back to the GlesWindow. Callbacks run while events are pumped, so PollEvents or WaitEvents must
 * be called regularly for input, size and pause changes to arrive. Key, mouse and cursor events
 * edit the World's input device, framebuffer changes resize its Screen, and focus and iconify
 * changes meet in one pause decision. Without a connected World the input callbacks return early.
 */
#include "platform/backends/gles/GlesWindow.h"

#define GLFW_INCLUDE_ES3
#include <GLFW/glfw3.h>

#include <algorithm>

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
// GLFW's create and init calls report failure without a reason; the text arrives through the
// callback and is kept here for Open to append to its message.
std::string g_lastError;
void OnGlfwError(int, const char* description) {
    g_lastError = description ? description : "unknown error";
}

// Letters map to their uppercase ASCII codes and Escape to 27. The result 0 means unmapped, which
// OnKey uses to drop the event.
int KeyCode(int glfwKey) {
    switch (glfwKey) {
        case GLFW_KEY_S:
            return 'S';
        case GLFW_KEY_R:
            return 'R';
        case GLFW_KEY_A:
            return 'A';
        case GLFW_KEY_O:
            return 'O';
        case GLFW_KEY_M:
            return 'M';
        case GLFW_KEY_H:
            return 'H';
        case GLFW_KEY_U:
            return 'U';
        case GLFW_KEY_SPACE:
            return ' ';
        case GLFW_KEY_ESCAPE:
            return 27;
        default:
            return 0;
    }
}

}  // namespace

std::unique_ptr<GlesWindow> GlesWindow::Open(const Options& o, std::string& error) {
    // GLFW allows this before glfwInit, and it has to come first for an init failure to leave its
    // reason in g_lastError.
    glfwSetErrorCallback(OnGlfwError);
    g_lastError.clear();
    // Set after glfwInit succeeds, so a failed attempt is tried again by the next Open.
    static bool initialised = false;
    if (!initialised && !glfwInit()) {
        error = "no display to open a window on (" + g_lastError + ")";
        return nullptr;
    }
    initialised = true;
    // Hints persist across window creations, so start from the defaults rather than from what an
    // earlier Open left behind.
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_VISIBLE, o.visible ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_SAMPLES, 4);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    // GLFW requires sizes above zero: a width of 0 or -5 becomes 1.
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
    std::unique_ptr<GlesWindow> out(new GlesWindow());
    out->window_ = win;
    // The object lives on the heap, so this address stays valid when the returned unique_ptr is
    // moved.
    glfwSetWindowUserPointer(win, out.get());
    glfwMakeContextCurrent(win);
    // Acts on the current context, hence after glfwMakeContextCurrent; 1 makes swaps wait for one
    // screen refresh.
    glfwSwapInterval(1);
    glfwSetKeyCallback(win, OnKey);
    glfwSetMouseButtonCallback(win, OnMouseButton);
    glfwSetCursorPosCallback(win, OnCursor);
    glfwSetFramebufferSizeCallback(win, OnFramebuffer);
    glfwSetWindowFocusCallback(win, OnFocus);
    glfwSetWindowIconifyCallback(win, OnIconify);
    return out;
}

// The context goes with the window, so anything that needs it for cleanup, such as the Renderer,
// must be destroyed first.
GlesWindow::~GlesWindow() {
    if (window_) {
        glfwDestroyWindow(window_);
        // GLFW stays initialised for the rest of the process: terminating it unloads the GL
        // driver, which leaves the driver's own leftovers unattributable to LeakSanitizer.
    }
}

// Pushes the size at once, because the framebuffer callback fires on changes and would not report
// the current size.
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
void GlesWindow::SwapBuffers() {
    glfwSwapBuffers(window_);
}
void GlesWindow::FramebufferSize(int& w, int& h) const {
    glfwGetFramebufferSize(window_, &w, &h);
}
bool GlesWindow::Iconified() const {
    return iconified_;
}

// glGetString returns null when no context is current, which shows up as "?".
std::string GlesWindow::Describe() const {
    auto s = [](GLenum e) {
        const GLubyte* v = glGetString(e);
        return v ? std::string(reinterpret_cast<const char*>(v)) : std::string("?");
    };
    return s(GL_RENDERER) + ", " + s(GL_VERSION);
}

void GlesWindow::ApplySize() {
    int w = 0, h = 0;
    glfwGetFramebufferSize(window_, &w, &h);
    if (world_ && w > 0 && h > 0) world_->GetScreen().SetSize(w, h);  // 0 x 0 while iconified
}

void GlesWindow::OnKey(GLFWwindow* w, int key, int, int action, int) {
    auto* self = static_cast<GlesWindow*>(glfwGetWindowUserPointer(w));
    int code = KeyCode(key);
    if (!self || !self->world_ || code == 0 || action == GLFW_REPEAT) return;
    // keysHeld acts as a set: a press adds a code once, and releasing a code that is not held
    // changes nothing.
    auto& keys = self->world_->Device().keysHeld;
    auto it = std::find(keys.begin(), keys.end(), code);
    if (action == GLFW_PRESS && it == keys.end()) keys.push_back(code);
    if (action == GLFW_RELEASE && it != keys.end()) keys.erase(it);
}

void GlesWindow::OnMouseButton(GLFWwindow* w, int button, int action, int) {
    auto* self = static_cast<GlesWindow*>(glfwGetWindowUserPointer(w));
    if (!self || !self->world_ || button != GLFW_MOUSE_BUTTON_LEFT) return;
    double x = 0, y = 0;
    glfwGetCursorPos(w, &x, &y);
    // Brings d.pointer up to date before it is used below. mouseDown_ still holds the previous
    // state here, so a new press does not drag an older touch.
    OnCursor(w, x, y);
    InputDevice& d = self->world_->Device();
    bool down = action == GLFW_PRESS;
    if (self->world_->GetInput().Mode() == InputMode::Device) {
        auto& t = d.touches;
        // Dropping the old finger 0 first keeps at most one such touch in the list, now either
        // Began or Ended.
        t.erase(std::remove_if(t.begin(), t.end(), [](const Touch& k) { return k.fingerId == 0; }),
                t.end());
        t.push_back({0, d.pointer, down ? TouchPhase::Began : TouchPhase::Ended});
    } else {
        // Counts up-to-down changes, so a click pressed and released within one poll still leaves
        // a count although mouseButton0 is false again.
        if (down && !d.mouseButton0) d.mouseButton0Presses++;
        d.mouseButton0 = down;
    }
    self->mouseDown_ = down;
}

void GlesWindow::OnCursor(GLFWwindow* w, double x, double y) {
    auto* self = static_cast<GlesWindow*>(glfwGetWindowUserPointer(w));
    if (!self || !self->world_) return;
    // Window coordinates (top-left origin) to framebuffer pixels (lower-left origin).
    int ww = 1, wh = 1, fw = 1, fh = 1;
    glfwGetWindowSize(w, &ww, &wh);
    glfwGetFramebufferSize(w, &fw, &fh);
    // The two units differ on scaled displays. With a 540 x 960 window and a 1080 x 1920
    // framebuffer the scale is 2, so cursor (100, 200) becomes pointer (200, 1920 - 400 = 1520).
    float sx = ww > 0 ? static_cast<float>(fw) / static_cast<float>(ww) : 1.0f;
    float sy = wh > 0 ? static_cast<float>(fh) / static_cast<float>(wh) : 1.0f;
    InputDevice& d = self->world_->Device();
    d.pointer =
        Vec2(static_cast<float>(x) * sx, static_cast<float>(fh) - static_cast<float>(y) * sy);
    if (self->mouseDown_ && self->world_->GetInput().Mode() == InputMode::Device)
        for (Touch& t : d.touches)
            if (t.fingerId == 0 && t.phase != TouchPhase::Ended) {
                t.position = d.pointer;
                // A touch still in Began keeps that phase while its position moves, so motion
                // right after a press does not hide the press.
                if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
            }
}

void GlesWindow::OnFramebuffer(GLFWwindow* w, int, int) {
    if (auto* self = static_cast<GlesWindow*>(glfwGetWindowUserPointer(w))) self->ApplySize();
}

// Either condition alone pauses, and both must clear to resume. Comparing with the World's state
// avoids repeated calls, as when minimising also takes the focus away.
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
