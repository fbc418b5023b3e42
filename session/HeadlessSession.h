#pragma once
// One headless game session: a World at 60 frames a second on the 640 x 1136 design screen,
// scene files from content/, an optional fixed deal and scripted input. Every run goes
// through it: the --headless mode, the window (WindowSession.h), the web page and the
// scene-level tests. It knows nothing of the QA harness: the harness's recorder watches it
// as a SessionObserver (harness/RecordedSession.h), and only where a run asks for a report.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/backends/headless/HeadlessDriver.h"
#include "platform/core/DesignScreen.h"
#include "platform/storage/ResourceStore.h"
#include "session/ScriptEvent.h"

/// A deal, a script event or a scene that the session cannot use.
class SessionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using Deal = std::vector<std::vector<int>>;

/// Something that watches a session from outside it (the QA recorder, harness/PlayRecorder.h).
/// The session owns it from HeadlessSession::Observe on and destroys it before the World, so
/// an observer may hold subscriptions and hooks of the World to its end.
class SessionObserver {
public:
    virtual ~SessionObserver() = default;
    /// After each scene load (LoadSceneNow, or a load requested during a frame), before the
    /// session's own scene-loaded work (the --deal, the kept board) and before the scene's first
    /// frame; observers are told in the order they were given.
    virtual void SceneLoaded(eng::Scene& scene) = 0;
};

class HeadlessSession {
public:
    static constexpr double kFramesPerSecond = 60;
    /// The portrait design screen, pixels.
    static constexpr float kDesignWidth = eng::kDesignScreenWidth,
                           kDesignHeight = eng::kDesignScreenHeight;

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
    /// Hands `observer` to the session (see SessionObserver) and returns it. It hears of the
    /// loads from now on; one given after a scene loaded must look at that scene itself.
    template <class T>
    T& Observe(std::unique_ptr<T> observer) {
        T& added = *observer;
        observers_.push_back(std::move(observer));
        return added;
    }
    /// The first observer of type T given to this session, or nullptr.
    template <class T>
    T* FindObserver() {
        for (auto& o : observers_)
            if (auto* found = dynamic_cast<T*>(o.get())) return found;
        return nullptr;
    }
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
    std::vector<std::unique_ptr<SessionObserver>> observers_;  ///< destroyed before world_
    std::optional<Deal> deal_;
    uint64_t seed_ = 0;
    bool keepSceneBoard_ = false;  ///< a given seed plays the scene's full board
};

/// Registers every component type the game's scenes use, and the features' parts of the QA
/// report, from the one list of features (session/GameFeatures.cpp; once per process is enough).
void RegisterGameComponents();
