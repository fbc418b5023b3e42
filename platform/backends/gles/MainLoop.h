#pragma once
// The native main loop: calls a frame step until it says stop. The browser build drives the
// same step from the page's frame callback instead (see docs/backends.md), so whatever must
// happen at the end belongs in the step that returns false, not after this call.

#include <functional>

namespace eng::gles {

/// Calls `step` once per frame until it returns false. Each step paces itself (the window's
/// buffer swap waits for the display), so this only repeats it.
void RunMainLoop(const std::function<bool()>& step);

}  // namespace eng::gles
