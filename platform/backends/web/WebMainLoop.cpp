#include "platform/backends/web/WebMainLoop.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <utility>

namespace eng::web {

namespace {

void Frame(void* arg) {
    auto* step = static_cast<std::function<bool()>*>(arg);
    if ((*step)()) return;
    emscripten_cancel_main_loop();
    delete step;
}

}  // namespace

void RunMainLoop(std::function<bool()> step) {
    auto* kept = new std::function<bool()>(std::move(step));
    // 0 frames a second: the display's rate (requestAnimationFrame); the step paces itself
    // to the game's target rate. The last 1 unwinds main here, so nothing after this runs.
    emscripten_set_main_loop_arg(Frame, kept, 0, 1);
    std::abort();  // not reached
}

}  // namespace eng::web
