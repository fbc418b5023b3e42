/*
 * Sets up a world with its seed, scene files and scene-loaded listeners, then feeds it scripted
 * input frame by frame. Which board is played is settled in the listeners, so it is settled again
 * on every load. Play pushes the events due for a frame through Inject, which turns them into key
 * presses, taps or a pause on the driver and the world, and then steps that frame.
 */
#include "session/HeadlessSession.h"

#include "board/InGameRootView.h"
#include "levelflow/LevelStage.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/serialize/SceneFiles.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiService.h"
#include "puzzle/GlobalInspector.h"
#include "puzzle/InGamePresenter.h"
#include "session/LoadErrorCard.h"

HeadlessSession::HeadlessSession(eng::ResourceStore& store, std::optional<uint64_t> seed,
                                 std::optional<Deal> deal)
    : world_(std::make_unique<eng::World>()),
      driver_(*world_, kFramesPerSecond),
      deal_(std::move(deal)) {
    RegisterGameComponents();
    driver_.SetScreenSize(static_cast<int>(kDesignWidth), static_cast<int>(kDesignHeight));
    seed_ = seed ? *seed : eng::Random::EntropySeed();
    driver_.SetSeed(seed_);
    // The one place a launch names its seed, so any board seen can be dealt again.
    eng::Log::Info("random seed " + std::to_string(seed_) +
                   (seed ? " (given)"
                         : " (from the system; the board is the stage's own deal, while --seed " +
                               std::to_string(seed_) +
                               " deals the scene's random board from this seed)"));
    eng::InstallSceneFiles(*world_, store);
    // Observers (the QA recorder) hear of a load first, as the recorder always has.
    world_->AddSceneLoadedListener([this](eng::Scene& scene) {
        // Walks by index because an observer may add another from inside SceneLoaded, and growing
        // the vector would invalidate iterators.
        for (size_t i = 0; i < observers_.size(); ++i) observers_[i]->SceneLoaded(scene);
    });
    // A given seed replays the scene's own random deal (its full board), not the stage's.
    keepSceneBoard_ = seed && !deal_;
    // A deal wins over a seed: with both given the flag stays false and ApplyDeal sets the board.
    if (keepSceneBoard_)
        world_->AddSceneLoadedListener([this](eng::Scene&) {
            // Read again at each load, since PlayStageDeals can clear the flag after this listener
            // was added.
            if (!keepSceneBoard_) return;
            if (auto* stage = world_->FindFirstObjectOfType<LevelStage>()) stage->KeepSceneBoard();
        });
    // The error card of a level that did not load has no board to deal to.
    if (deal_)
        world_->AddSceneLoadedListener([this](eng::Scene& scene) {
            if (scene.Name() != LoadErrorCard::kSceneName) ApplyDeal();
        });
}

HeadlessSession::~HeadlessSession() {
    // Observers may hold hooks into the world, so they go first. The world is then reset here,
    // while the driver and the other members its listeners reach through `this` still exist.
    observers_.clear();
    world_.reset();
}

void HeadlessSession::StartAtStage(int stage) {
    LevelStage::StoreStage(stage);
}

void HeadlessSession::Load(const std::string& scene) {
    world_->LoadSceneNow(scene);
}

void HeadlessSession::ApplyDeal() {
    eng::World& world = *world_;
    auto* root = world.FindFirstObjectOfType<InGameRootView>();
    auto* presenter = world.FindFirstObjectOfType<Brisk::SortPuzzle::InGamePresenter>();
    if (!root || !presenter)
        throw SessionError("--deal: scene \"" + world.ActiveSceneName() + "\" has no board");
    const Deal& deal = *deal_;
    // The board view's own check, with the deal in place of the scene's start lists: a --deal
    // board fails in the same words as a broken scene.
    try {
        // Runs before anything is written, so a rejected deal leaves the scene's start lists as
        // they were.
        Brisk::SortPuzzle::CheckBoard(root->Facts(), &deal);
    } catch (const Brisk::SortPuzzle::BoardConfigurationError& e) {
        throw SessionError(std::string("--deal: ") + e.what());
    }
    // Only the containers the deal covers are changed: a deal of 3 lists writes indices 0 to 2 and
    // the rest keep the scene's pieces.
    for (size_t i = 0; i < deal.size(); ++i) root->Containers[i]->InitPieceIds = deal[i];
    presenter->SetRandomize(false);
}

void HeadlessSession::Inject(const ScriptEvent& e) {
    eng::World& world = *world_;
    std::string where = "input event at frame " + std::to_string(e.frame) + ": ";
    switch (e.kind) {
        case ScriptEvent::Kind::Key:
            driver_.PressKey(e.key);
            break;
        case ScriptEvent::Kind::Touch:
            driver_.Tap(e.point);
            break;
        // Scripts number containers from 1, so container 14 is index 13. The tap lands where the
        // main camera shows the container's node, so it follows the layout of the running scene.
        case ScriptEvent::Kind::Tap: {
            auto* root = world.FindFirstObjectOfType<InGameRootView>();
            if (!root || e.container > static_cast<int>(root->Containers.size()))
                throw SessionError(where + "there is no container " + std::to_string(e.container));
            auto* view = root->Containers[static_cast<size_t>(e.container - 1)].TryGet();
            eng::Camera* camera = eng::Camera::Main();
            if (!view || !camera)
                throw SessionError(where + "container " + std::to_string(e.container) +
                                   " cannot be seen");
            eng::Vec3 p = camera->WorldToScreenPoint(view->Node().Position());
            driver_.Tap({p.x, p.y});
            break;
        }
        // A missing button and one without a screen centre end in the same error.
        case ScriptEvent::Kind::Button: {
            eng::Button* button = world.Service<eng::UiService>().FindButton(e.button);
            auto centre = button ? eng::UiService::ScreenCenter(*button) : std::nullopt;
            if (!centre) throw SessionError(where + "no active button named \"" + e.button + "\"");
            driver_.Tap(*centre);
            break;
        }
        case ScriptEvent::Kind::Background:
            // Passes on changes only, so repeating the current state does nothing.
            if (world.ApplicationPaused() != e.background) world.SetApplicationPaused(e.background);
            break;
    }
}

void HeadlessSession::Play(const std::vector<ScriptEvent>& script, int lastFrame) {
    Play(script, lastFrame, nullptr);
}

int64_t HeadlessSession::Play(const std::vector<ScriptEvent>& script, int lastFrame,
                              const std::function<bool()>& beforeFrame) {
    size_t next = 0;
    // Starting at frame 10, events for frames up to 10 are dropped and 11 is the first that can
    // play. The script must be sorted by frame: an event out of order would hold `next` in place
    // and block those behind it.
    while (next < script.size() && script[next].frame <= world_->GetTime().frameCount)
        ++next;  // already past
    for (int64_t frame = world_->GetTime().frameCount + 1; frame <= lastFrame; ++frame) {
        for (; next < script.size() && script[next].frame == frame; ++next) Inject(script[next]);
        // Stopping here leaves this frame's events already injected, though the frame itself does
        // not run.
        if (beforeFrame && !beforeFrame()) break;
        Step();
    }
    // The world's own count, so an early stop, or a `lastFrame` already behind, returns the frame
    // really reached.
    return world_->GetTime().frameCount;
}
