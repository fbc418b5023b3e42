/*
 * Checks how GLFW key codes, button events and cursor coordinates become engine input. KeyFromGlfw
 * turns a code into an engine key, and the Feed functions carry press and release events into an
 * InputDevice, which keeps the held keys and the left button's state between calls.
 * FramebufferPoint keeps no state and turns a cursor position into pixels.
 */
#include <gtest/gtest.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <set>

#include "platform/backends/gles/GlfwInput.h"

using namespace eng;
using namespace eng::gles;

TEST(GlfwInput, EveryEngineKeyHasAGlfwKeyAndOthersMapToNone) {
    // Codes that GLFW leaves unnamed are swept too and must give None. The set comparison fails
    // both for an engine key that no code reaches and for a mapped key absent from AllKeys.
    std::set<Key> reached;
    for (int code = 0; code <= GLFW_KEY_LAST; ++code)
        if (Key k = KeyFromGlfw(code); k != Key::None) reached.insert(k);
    EXPECT_EQ(reached, std::set<Key>(AllKeys().begin(), AllKeys().end()));
    for (auto [glfw, key] : {std::pair{GLFW_KEY_A, Key::A},
                             {GLFW_KEY_Z, Key::Z},
                             {GLFW_KEY_0, Key::Digit0},
                             {GLFW_KEY_SPACE, Key::Space},
                             {GLFW_KEY_KP_ENTER, Key::Enter},
                             {GLFW_KEY_BACKSPACE, Key::Backspace},
                             {GLFW_KEY_RIGHT, Key::Right},
                             {GLFW_KEY_F1, Key::None},
                             {GLFW_KEY_KP_0, Key::None},
                             {GLFW_KEY_UNKNOWN, Key::None}})
        EXPECT_EQ(KeyFromGlfw(glfw), key) << glfw;
}

TEST(GlfwInput, KeyAndButtonCallbacksFeedTheDevice) {
    InputDevice d;
    FeedGlfwKey(d, GLFW_KEY_UP, GLFW_PRESS);
    FeedGlfwKey(d, GLFW_KEY_UP, GLFW_REPEAT);
    FeedGlfwKey(d, GLFW_KEY_F5, GLFW_PRESS);
    // The repeat adds no second entry, and F5, which has no engine key, adds none.
    EXPECT_EQ(d.keysHeld, std::vector<int>{static_cast<int>(Key::Up)});
    FeedGlfwKey(d, GLFW_KEY_UP, GLFW_RELEASE);
    EXPECT_TRUE(d.keysHeld.empty());
    FeedGlfwMouseButton(d, GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS);
    EXPECT_FALSE(d.mouseButton0);
    FeedGlfwMouseButton(d, GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS);
    FeedGlfwMouseButton(d, GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE);
    EXPECT_FALSE(d.mouseButton0);
    EXPECT_EQ(d.mouseButton0Presses, 1);  // the click is still seen in the next frame
}

TEST(GlfwInput, CursorToFramebufferPixelsWithTheOriginAtTheBottom) {
    // GLFW's y grows downward from the top, so it is flipped before scaling: x is 10 * 1080 / 540
    // = 20, y is (960 - 0) * 1920 / 960 = 1920.
    EXPECT_EQ(FramebufferPoint(10, 0, 540, 960, 1080, 1920), Vec2(20, 1920));  // a HiDPI window
    EXPECT_EQ(FramebufferPoint(0, 960, 540, 960, 540, 960), Vec2(0, 0));
}
