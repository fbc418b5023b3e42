#pragma once
// Deterministic frame driver: steps a World frame by frame at a fixed Δt, with injected
// input. Tests, CI, bots, benchmarks and the app's --headless mode all run through it.
//
// Injected input takes effect in the next Step (the World latches it at step 3 of the frame):
//   PressKey(k)     key down in the next frame, up in the one after (any eng::Key)
//   Tap(p)          touch/mouse begins at p in the next frame and ends in the one after; a
//                   tap in the frame right after another is a fresh press (no release between)
//   SetMouse(...)   raw button state and pointer, held until changed
//   BeginTouch / MoveTouch / EndTouch / CancelTouch   one finger's touch events (several
//                   fingers at once), fed as a backend would (see eng::Input for the phases)

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "platform/scene/World.h"

namespace eng::headless {

class HeadlessDriver {
public:
    /// Drives `world` at `fps` frames per simulated second (60 by default).
    explicit HeadlessDriver(World& world, double fps = 60.0);

    World& GetWorld() { return world_; }

    void SetSeed(uint64_t seed) { world_.GetRandom().Seed(seed); }
    void SetScreenSize(int width, int height);
    /// Desktop mode taps with mouse button 0; device mode with touch 0.
    void SetInputMode(InputMode mode) { world_.MutableInput().SetMode(mode); }

    void PressKey(Key k);
    void HoldKey(Key k, bool held);
    /// A tap at a screen point (pixels, lower-left origin).
    void Tap(Vec2 screenPoint);
    void SetMouse(bool button0Held, Vec2 pointer);
    /// A finger (id 0 or more) touches down at p; it stays down, Stationary, until moved or
    /// ended.
    void BeginTouch(int fingerId, Vec2 p);
    /// The finger moves to p.
    void MoveTouch(int fingerId, Vec2 p);
    /// The finger lifts / its touch is cancelled, where it last was.
    void EndTouch(int fingerId);
    void CancelTouch(int fingerId);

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
    void FeedTouch(int fingerId, TouchPhase phase, std::optional<Vec2> p);

    World& world_;
    double dt_;
    std::map<int, Vec2> touchPositions_;  // where each finger was last fed
    std::vector<Pending> releaseNextFrame_;
    std::vector<Pending> releaseAfterNext_;
};

}  // namespace eng::headless
