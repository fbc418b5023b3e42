/*
 * Turns canvas touch events into engine touches and, for one finger at a time, into mouse input.
 * The browser calls OnTouch, which passes each changed finger to Feed; Feed converts the point,
 * derives the phase and updates the World's input device. The constructor registers the callbacks
 * with this object's address and the destructor removes them.
 */
#include "platform/backends/web/BrowserTouches.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "platform/scene/World.h"

namespace eng::web {

namespace {

constexpr const char* kCanvas = "#canvas";

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    auto* self = static_cast<BrowserTouches*>(user);
    // The event also lists fingers that are merely resting on the screen; without the isChanged
    // test they would be fed again with another finger's phase.
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (t.isChanged)
            self->Feed(type, t.identifier, static_cast<double>(t.targetX),
                       static_cast<double>(t.targetY));
    }
    return EM_TRUE;  // preventDefault: no scrolling, zooming or emulated mouse events
}

}  // namespace

// Removal works only with the same function and capture flag that were registered, hence the
// `true` in each call.
BrowserTouches::BrowserTouches(World& world, gles::GlesWindow& window)
    : world_(world), window_(window) {
    // clang-format off
    EM_ASM({
        var c = Module['canvas'];
        if (typeof GLFW === 'undefined' || !c) return;
        c.removeEventListener('touchstart', GLFW.onMouseButtonDown, true);
        c.removeEventListener('touchmove', GLFW.onMousemove, true);
        c.removeEventListener('touchend', GLFW.onMouseButtonUp, true);
        c.removeEventListener('touchcancel', GLFW.onMouseButtonUp, true);
    });
    // clang-format on
    emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, OnTouch);
}

// A null callback unregisters the handler, so the page cannot call back into a destroyed object.
BrowserTouches::~BrowserTouches() {
    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, nullptr);
}

void BrowserTouches::Feed(int type, long fingerId, double cssX, double cssY) {
    // Negative ids would clash with -1, which marks that no finger is the mouse.
    if (fingerId < 0) return;
    // CSS pixels of the canvas to the window units of the browser's GLFW (backing pixels).
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    int fbWidth = 0, fbHeight = 0;
    window_.FramebufferSize(fbWidth, fbHeight);
    // A canvas 400 CSS pixels wide with an 800-pixel framebuffer gives 2, so x = 100 becomes 200.
    // A side without a size yet uses 1, which avoids dividing by zero.
    double sx = cssWidth > 0 ? fbWidth / cssWidth : 1,
           sy = cssHeight > 0 ? fbHeight / cssHeight : 1;
    Vec2 p = window_.ScreenPoint(cssX * sx, cssY * sy);

    TouchPhase phase = TouchPhase::Moved;
    switch (type) {
        case EMSCRIPTEN_EVENT_TOUCHSTART:
            phase = TouchPhase::Began;
            break;
        case EMSCRIPTEN_EVENT_TOUCHEND:
            phase = TouchPhase::Ended;
            break;
        case EMSCRIPTEN_EVENT_TOUCHCANCEL:
            phase = TouchPhase::Canceled;
            break;
        default:
            break;
    }
    InputDevice& device = world_.Device();
    // Browser ids are small numbers that the page reuses; the engine's are the same kind.
    device.FeedTouch(static_cast<int>(fingerId % 0x40000000), phase, p);

    // The first finger down is the mouse too, until it lifts.
    if (phase == TouchPhase::Began && mouseFinger_ < 0) {
        mouseFinger_ = fingerId;
        // The pointer is set before the press, so the button goes down at the finger's position.
        device.pointer = p;
        device.FeedMouseButton0(true);
    } else if (fingerId == mouseFinger_) {
        device.pointer = p;
        if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) {
            device.FeedMouseButton0(false);
            // Fingers still down do not take over the mouse; the next one to touch down does.
            mouseFinger_ = -1;
        }
    }
}

}  // namespace eng::web
