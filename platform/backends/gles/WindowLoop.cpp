/*
 * Runs a World in a window one Step at a time. Step has no draw call of its own: the hook added by
 * the constructor renders inside Tick, and the swap after it shows the result. The pacer decides
 * when a frame may start, the clock how much time it ticks.
 */
#include "platform/backends/gles/WindowLoop.h"

#include <chrono>
#include <thread>

#include "platform/backends/gles/GlesCommon.h"
#include "platform/scene/World.h"

namespace eng::gles {

WindowLoop::WindowLoop(GlesWindow& window, World& world, Renderer& renderer, Pacing pacing)
    : window_(window), world_(world), renderer_(renderer), pacing_(pacing) {
    window_.Connect(&world_);
    hook_ = world_.AddFrameHook(frame_order::Renderer, [this] {
        renderer_.Observe(world_);
        int w = 0, h = 0;
        window_.FramebufferSize(w, h);
        if (w <= 0 || h <= 0) return;  // 0 x 0 while iconified
        // Framebuffer 0 is the window's own surface, the one SwapBuffers presents.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        renderer_.Render(world_, w, h, window_.PlayArea());
    });
    clock_.Start(Now());
}

WindowLoop::~WindowLoop() {
    world_.RemoveFrameHook(hook_);
    window_.Connect(nullptr);
}

double WindowLoop::Now() {
    using Seconds = std::chrono::duration<double>;
    return Seconds(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool WindowLoop::Step() {
    window_.PollEvents();
    if (window_.ShouldClose()) return false;
    if (window_.Iconified()) {
        window_.WaitEvents(0.25);
        clock_.Start(Now());
        return true;
    }
    const int target = world_.GetTime().targetFrameRate;
    double now = Now();
    if (double wait = pacing_ == Pacing::None ? 0.0 : pacer_.Wait(now, target); wait > 0) {
        // Leaves the clock untouched, so skipped time goes to the next ticked frame: at 120
        // callbacks a second and target 60, every second one ticks about 16.7 ms.
        if (pacing_ == Pacing::Skip) return true;
        std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        now = Now();
    }
    pacer_.Started(now, target);
    world_.Tick(clock_.Next(now));
    window_.SwapBuffers();
    ++frames_;
    return true;
}

}  // namespace eng::gles
