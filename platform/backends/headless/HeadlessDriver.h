#pragma once
// Deterministic frame driver: steps a World frame by frame at a fixed Δt, with injected
// input. Tests, CI, bots, benchmarks and the app's --headless mode all run through it.
//
// Injected input takes effect in the next Step (the World latches it at step 3 of the frame):
//   PressKey(k)     key down in the next frame, up in the one after
//   Tap(p)          touch/mouse begins at p in the next frame and ends in the one after; a
//                   tap in the frame right after another is a fresh press (no release between)
//   SetMouse(...)   raw button state and pointer, held until changed

#include <cstdint>
#include <vector>

#include "platform/scene/World.h"

namespace eng::headless {

class HeadlessDriver {
public:
    /// Drives `world` at `fps` frames per simulated second (60 by default).
    explicit HeadlessDriver(World& world, double fps = 60.0);

    World& GetWorld() { return world_; }
    double FrameSeconds() const { return dt_; }

    void SetSeed(uint64_t seed) { world_.GetRandom().Seed(seed); }
    void SetScreenSize(int width, int height);
    /// Desktop mode taps with mouse button 0; device mode with touch 0.
    void SetInputMode(InputMode mode) { world_.MutableInput().SetMode(mode); }

    void PressKey(Key k);
    void HoldKey(Key k, bool held);
    /// A tap at a screen point (pixels, lower-left origin).
    void Tap(Vec2 screenPoint);
    void SetMouse(bool button0Held, Vec2 pointer);
    /// Adds a touch in phase Began for the next frame (device mode); it stays stationary
    /// until EndTouch.
    void BeginTouch(int fingerId, Vec2 p);
    void EndTouch(int fingerId);

    /// Runs one frame.
    void Step();
    /// Runs n frames.
    void Run(int frames);
    /// Runs frames until `done()` is true or `maxFrames` ran; returns whether done() held.
    template <class F>
    bool RunUntil(F done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

private:
    struct Pending {
        enum Kind { KeyUp, MouseUp, TouchEnd } kind;
        int value;
    };
    World& world_;
    double dt_;
    std::vector<Pending> releaseNextFrame_;
    std::vector<Pending> releaseAfterNext_;
};

}  // namespace eng::headless
