#pragma once
// The browser's main loop: the page calls the frame step back once per display frame
// (requestAnimationFrame) until the step says stop. `main` never returns to its caller from
// here (see RunMainLoop), so what the step uses must live on the heap.

#include <functional>

namespace eng::web {

/// Hands `step` to the page's frame callback and leaves `main` at once without running the
/// destructors of its locals (emscripten's "simulated infinite loop"): the step is kept until
/// it returns false, then the callbacks stop and it is destroyed. Call it once, last in main.
[[noreturn]] void RunMainLoop(std::function<bool()> step);

}  // namespace eng::web
