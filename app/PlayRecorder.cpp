/*
 * Collects board events during play and combines them with the current state of the world into one
 * JSON report. Each scene load runs Attach, which finds the presenter, the board root and the
 * popup manager and subscribes callbacks that end in Record. Report looks its objects up afresh on
 * each call, so it describes the moment of the call, while the events cover the time before it.
 * Attach leaves events_ as it is, so a reload continues the same list. Containers are numbered
 * from 1 in the order of root->Containers.
 */
#include "app/PlayRecorder.h"

#include "board/InGameRootView.h"
#include "framework/ZKPopupManager.h"
#include "platform/attribution/AttributionSdk.h"
#include "platform/haptics/HapticsService.h"
#include "puzzle/InGamePresenter.h"
#include "puzzle/assist/LevelPar.h"
#include "puzzle/assist/MoveHistory.h"

using Brisk::SortPuzzle::InGamePresenter;

PlayRecorder::PlayRecorder(eng::World& world) : world_(world) {
    listener_ = world_.AddSceneLoadedListener([this](eng::Scene&) { Attach(); });
}

// The listener captures this, so it must be removed before the recorder goes away; the world
// therefore has to outlive the recorder.
PlayRecorder::~PlayRecorder() { world_.RemoveSceneLoadedListener(listener_); }

void PlayRecorder::Record(const std::string& type, int container) {
    nlohmann::json e = {{"frame", world_.GetTime().frameCount},
                        {"time", world_.GetTime().time},
                        {"type", type}};
    // IndexOf answers 0 when it finds no container, and such an event is stored without the key
    // instead of with a false number.
    if (container > 0) e["container"] = container;
    events_.push_back(std::move(e));
}

int PlayRecorder::IndexOf(const Brisk::SortPuzzle::PieceContainerModelPtr& model) const {
    auto* root = world_.FindFirstObjectOfType<InGameRootView>();
    if (!root || !model) return 0;
    // Handles that no longer resolve are skipped but still counted, so the third entry is number 3
    // even if the first is gone.
    for (size_t i = 0; i < root->Containers.size(); ++i)
        if (auto* v = root->Containers[i].TryGet(); v && v->Model() == model) return static_cast<int>(i) + 1;
    return 0;
}

void PlayRecorder::Attach() {
    // Subscriptions are bound to the components they watch, so a reload drops them with the
    // old scene; the scene-loaded listener attaches again to the new one.
    if (auto* presenter = world_.FindFirstObjectOfType<InGamePresenter>()) {
        using Kind = InGamePresenter::PieceMove::Kind;
        presenter->OnPieceMoved().Subscribe(*presenter, [this](const InGamePresenter::PieceMove& m) {
            // Any kind other than Lift and Drop is recorded as "home", so a new kind would need
            // its own case here.
            Record(m.kind == Kind::Lift ? "lift" : m.kind == Kind::Drop ? "drop" : "home", IndexOf(m.container));
        });
        presenter->OnPutClearedContainer().Subscribe(
            *presenter, [this](const Brisk::SortPuzzle::PieceContainerModelPtr& c) { Record("cleared", IndexOf(c)); });
        presenter->OnClearStarted().Subscribe(*presenter, [this] { Record("levelClear"); });
    }
    if (auto* root = world_.FindFirstObjectOfType<InGameRootView>()) {
        for (size_t i = 0; i < root->Containers.size(); ++i)
            if (auto* view = root->Containers[i].TryGet()) {
                // The callback receives a piece and not its container, so the number is captured
                // now and stays fixed for the life of the subscription.
                int number = static_cast<int>(i) + 1;
                view->OnFinishMoveToContainer.Subscribe(*view, [this, number](Brisk::SortPuzzle::IPieceView*) { Record("landing", number); });
            }
    }
    if (auto* popups = ZKPopupManager::I()) {
        popups->OnClearPopupShown().Subscribe(*popups, [this] { Record("popup"); });
    }
}

nlohmann::json PlayRecorder::Report() const {
    nlohmann::json containers = nlohmann::json::array();
    auto* root = world_.FindFirstObjectOfType<InGameRootView>();
    if (root) {
        // Each handle adds one entry, even one that no longer resolves, so containers[0] in the
        // report is the container that events call 1.
        for (const auto& handle : root->Containers) {
            nlohmann::json c;
            Brisk::SortPuzzle::IPieceContainerView* view = handle.TryGet();
            auto model = view ? view->Model() : nullptr;
            nlohmann::json ids = nlohmann::json::array();
            if (model) {
                for (const auto& p : model->ContainPieces()) ids.push_back(p->TypeId());
            } else if (view) {
                // A view without a model yet reports the ids it was set up with; once there is a
                // model, its present pieces count instead.
                for (int id : view->InitPieceIds) ids.push_back(id);
            }
            c["ids"] = ids;
            c["isMax"] = model ? model->IsMax() : false;
            c["isClear"] = model ? model->IsClear() : false;
            c["active"] = view ? view->Node().ActiveSelf() : false;
            containers.push_back(std::move(c));
        }
    }
    nlohmann::json picking = nullptr;
    if (auto* presenter = world_.FindFirstObjectOfType<InGamePresenter>(); presenter && presenter->Model()) {
        const auto& m = presenter->Model();
        // "picking" stays null unless a piece is really held; its "from" uses the same numbers as
        // the events, with 0 for a container that is not found.
        if (m->IsPicking() && m->PickingPiece())
            picking = {{"typeId", m->PickingPiece()->TypeId()}, {"from", IndexOf(m->FromContainer())}};
    }
    bool popupVisible = false;
    if (auto* popups = ZKPopupManager::I())
        if (auto* clear = popups->GetClearPopup().TryGet()) popupVisible = clear->Node().ActiveInHierarchy();

    // Starting from array() makes a run without events report [] and not null.
    nlohmann::json events = nlohmann::json::array();
    for (const auto& e : events_) events.push_back(e);

    // What the outside SDKs were asked (their local stand-ins record it; nothing left the process).
    nlohmann::json sdk = nlohmann::json::object();
    // A key appears only if the service exists and has a local recording to read, so "sdk" can be
    // an empty object.
    if (auto* attribution = world_.FindService<eng::AttributionService>())
        if (auto* local = attribution->Local()) sdk["attribution"] = local->Report();
    if (auto* haptics = world_.FindService<eng::HapticsService>())
        if (auto* recording = haptics->Recording()) {
            nlohmann::json calls = nlohmann::json::array();
            for (const auto& e : recording->Entries())
                calls.push_back({{"call", eng::HapticCallName(e.call)}, {"frame", e.frame}});
            sdk["haptics"] = calls;
        }

    // Moves as the level counts them (a drop onto another jar), and the par of the deal.
    nlohmann::json moves = 0, par = nullptr;
    bool parOptimal = false;
    // Without a MoveHistory "moves" stays 0, the same as before the first move, whereas a par that
    // is not available stays null.
    if (auto* history = world_.FindFirstObjectOfType<Brisk::SortPuzzle::MoveHistory>()) moves = history->Moves();
    // Par() is tested before it is dereferenced. While it is empty parOptimal stays false, so that
    // flag says something only beside a par that is not null.
    if (auto* levelPar = world_.FindFirstObjectOfType<Brisk::SortPuzzle::LevelPar>(); levelPar && levelPar->Par()) {
        par = *levelPar->Par();
        parOptimal = levelPar->ParIsOptimal();
    }

    return {{"frame", world_.GetTime().frameCount},
            {"time", world_.GetTime().time},
            {"scene", world_.ActiveSceneName()},
            {"containers", containers},
            {"picking", picking},
            {"clearPopupVisible", popupVisible},
            {"moves", moves},
            {"par", par},
            {"parOptimal", parOptimal},
            {"events", events},
            {"sdk", sdk}};
}
