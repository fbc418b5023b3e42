/*
 * Repeats a frame step for as long as it returns true.
 */
#include "platform/backends/gles/MainLoop.h"

namespace eng::gles {

void RunMainLoop(const std::function<bool()>& step) {
    while (step()) {
    }
}

}  // namespace eng::gles
