#pragma once
// One headless game session: a World at 60 frames a second on the 640 x 1136 design screen,
// scene files from content/, an optional fixed deal, the QA recorder and scripted input.
// The app's --headless mode and the scene-level tests both run through it.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "harness/PlayRecorder.h"
#include "harness/PlayScript.h"
#include "platform/backends/headless/HeadlessDriver.h"
#include "platform/storage/ResourceStore.h"

/// A deal, a script event or a scene that the session cannot use.
class SessionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using Deal = std::vector<std::vector<int>>;

class HeadlessSession {
public:
    static constexpr double kFramesPerSecond = 60;
    /// The portrait design screen, pixels.
    static constexpr float kDesignWidth = 640, kDesignHeight = 1136;

    /// `seed` seeds the World's random source (the random deal among it); without one the
    /// session draws a seed from the system's entropy, so every launch deals a new board. The
    /// seed used is logged once here and named in the recorder's report.
    /// `deal` replaces the containers' start ids in board order on every load of a scene
    /// (lengths included; containers it does not name keep the scene's) and turns the random
    /// deal off. Without either the level deals its stage's board (levelflow/LevelStage.h);
    /// a given `seed` (and a `deal`) keeps the scene's full board instead, as before stages.
    explicit HeadlessSession(eng::ResourceStore& store, std::optional<uint64_t> seed = {},
                             std::optional<Deal> deal = {});
    ~HeadlessSession();

    /// Loads a scene now (throws eng::SceneLoadError or SessionError).
    void Load(const std::string& scene);
    /// Injects one script event for the coming frame (throws SessionError).
    void Inject(const ScriptEvent& e);
    /// Runs one frame / n frames.
    void Step() { driver_.Step(); }
    void Run(int frames) { driver_.Run(frames); }
    /// Plays `script` from the current frame on: each event goes in before the frame that
    /// carries its number (World frame count + 1 is the next frame), then runs until `lastFrame`.
    void Play(const std::vector<ScriptEvent>& script, int lastFrame);
    /// As Play, calling `beforeFrame` before each frame (after that frame's script events are
    /// in); it returns false to stop before the frame. Returns the last frame run.
    int64_t Play(const std::vector<ScriptEvent>& script, int lastFrame,
                 const std::function<bool()>& beforeFrame);

    eng::World& World() { return *world_; }
    eng::headless::HeadlessDriver& Driver() { return driver_; }
    PlayRecorder& Recorder() { return *recorder_; }
    /// Stores `stage` as the current stage number (--stage): the level plays it, and the
    /// progress goes on from there.
    void StartAtStage(int stage);
    /// With a given seed, the stages still deal their own boards (the soak bot: the game as a
    /// player meets it, stage after stage, while the seed replays every other chance). Call
    /// before the first load; a `deal` still wins.
    void PlayStageDeals() { keepSceneBoard_ = false; }
    /// The seed this session gave the World's random source.
    uint64_t Seed() const { return seed_; }

private:
    void ApplyDeal();

    std::unique_ptr<eng::World> world_;
    eng::headless::HeadlessDriver driver_;
    std::unique_ptr<PlayRecorder> recorder_;
    std::optional<Deal> deal_;
    uint64_t seed_ = 0;
    bool keepSceneBoard_ = false;  ///< a given seed plays the scene's full board
};

/// Registers every component type the game's scenes use (once per process is enough).
void RegisterGameComponents();
