#include "platform/backends/gles/GlfwInput.h"

#define GLFW_INCLUDE_NONE  // key and button codes only, no GL header
#include <GLFW/glfw3.h>

namespace eng::gles {

namespace {

// GLFW's keys outside the printable range that the engine knows.
struct GlfwNamedKey {
    int glfw;
    Key key;
};
constexpr GlfwNamedKey kNamedKeys[] = {
    {GLFW_KEY_ENTER, Key::Enter},
    {GLFW_KEY_KP_ENTER, Key::Enter},
    {GLFW_KEY_BACKSPACE, Key::Backspace},
    {GLFW_KEY_ESCAPE, Key::Escape},
    {GLFW_KEY_UP, Key::Up},
    {GLFW_KEY_DOWN, Key::Down},
    {GLFW_KEY_LEFT, Key::Left},
    {GLFW_KEY_RIGHT, Key::Right},
};

}  // namespace

Key KeyFromGlfw(int glfwKey) {
    // GLFW numbers Space, the digits and the letters by their US-ASCII characters, as Key does.
    static_assert(GLFW_KEY_SPACE == ' ' && GLFW_KEY_0 == '0' && GLFW_KEY_9 == '9' &&
                  GLFW_KEY_A == 'A' && GLFW_KEY_Z == 'Z');
    if (glfwKey == GLFW_KEY_SPACE || (glfwKey >= GLFW_KEY_0 && glfwKey <= GLFW_KEY_9) ||
        (glfwKey >= GLFW_KEY_A && glfwKey <= GLFW_KEY_Z))
        return static_cast<Key>(glfwKey);
    for (const auto& k : kNamedKeys)
        if (k.glfw == glfwKey) return k.key;
    return Key::None;
}

void FeedGlfwKey(InputDevice& device, int glfwKey, int action) {
    Key k = KeyFromGlfw(glfwKey);
    if (k == Key::None || (action != GLFW_PRESS && action != GLFW_RELEASE)) return;
    device.FeedKey(k, action == GLFW_PRESS);
}

void FeedGlfwMouseButton(InputDevice& device, int button, int action) {
    if (button != GLFW_MOUSE_BUTTON_LEFT || (action != GLFW_PRESS && action != GLFW_RELEASE))
        return;
    device.FeedMouseButton0(action == GLFW_PRESS);
}

Vec2 FramebufferPoint(double x, double y, int ww, int wh, int fw, int fh) {
    float sx = ww > 0 && fw > 0 ? static_cast<float>(fw) / static_cast<float>(ww) : 1.0f;
    float sy = wh > 0 && fh > 0 ? static_cast<float>(fh) / static_cast<float>(wh) : 1.0f;
    return {static_cast<float>(x) * sx, static_cast<float>(fh) - static_cast<float>(y) * sy};
}

}  // namespace eng::gles
