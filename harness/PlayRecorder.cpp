/*
 * Collects what happens while a level plays and assembles it, with the state of the world at the
 * time of asking, into one JSON report. Attach subscribes to the loaded scene's presenter, board
 * and popups, and their callbacks append stamped entries to the event list. Task failures arrive
 * through a global listener and snapshots through a frame hook, both held until the destructor
 * removes them. Report reads the live scene afresh, adds the stored lists, and then lets the
 * registered report parts add their own fields.
 */
#include "harness/PlayRecorder.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <typeinfo>

#include "board/InGameRootView.h"
#include "framework/ZKGameManager.h"
#include "framework/ZKPopupManager.h"
#include "harness/NodeSnapshot.h"
#include "harness/TerminalText.h"
#include "platform/ads/AdMediationService.h"
#include "platform/analytics/AnalyticsSdkService.h"
#include "platform/attribution/AttributionService.h"
#include "platform/flow/AsyncTask.h"
#include "platform/flow/TaskErrorListeners.h"
#include "platform/haptics/HapticsService.h"
#include "platform/render/Camera.h"
#include "platform/report/ReportParts.h"
#include "platform/sdk/SdkCallRecord.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiService.h"
#include "puzzle/InGamePresenter.h"
#include "puzzle/assist/LevelPar.h"
#include "puzzle/assist/MoveHistory.h"

using Brisk::SortPuzzle::InGamePresenter;

namespace {
// Screen points in the report: hundredths of a unit are finer than any tap, and a double
// rounded so reads back as written.
double Hundredths(float v) {
    return std::round(static_cast<double>(v) * 100.0) / 100.0;
}

// The demangled name is a malloc'ed buffer, hence the free, which accepts null as well. If
// demangling fails, the raw type name is used.
std::string TypeName(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : type.name();
    std::free(name);
    return out;
}
}  // namespace

PlayRecorder::PlayRecorder(eng::World& world) : world_(world) {
    // The listener captures this, so it must be removed before the recorder goes away; the
    // destructor does that, and the class cannot be copied.
    taskErrorListener_ =
        eng::AddTaskErrorListener([this](std::exception_ptr e) { RecordTaskError(e); });
}

PlayRecorder::~PlayRecorder() {
    eng::RemoveTaskErrorListener(taskErrorListener_);
    if (snapshotHook_) world_.RemoveFrameHook(snapshotHook_);
}

void PlayRecorder::SetSnapshots(std::vector<int64_t> frames, std::vector<std::string> nodePatterns,
                                size_t maxNodes) {
    maxSnapshotNodes_ = maxNodes;
    // TakeSnapshotIfDue finds its frame by binary search, which needs the list sorted.
    std::sort(frames.begin(), frames.end());
    frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
    snapshotFrames_ = std::move(frames);
    snapshotNodes_ = std::move(nodePatterns);
    // A second call replaces the lists but keeps the hook already installed; another hook would
    // take each snapshot twice.
    if (!snapshotHook_)
        snapshotHook_ =
            world_.AddFrameHook(eng::frame_order::ReportSnapshots, [this] { TakeSnapshotIfDue(); });
}

void PlayRecorder::TakeSnapshotIfDue() {
    const int64_t frame = world_.GetTime().frameCount;
    // Once one snapshot has been left out, all later ones are too, even those small enough to fit,
    // so the report has no gap in the middle.
    if (!snapshotsCut_.is_null()) return;
    if (!std::binary_search(snapshotFrames_.begin(), snapshotFrames_.end(), frame)) return;
    nlohmann::json nodes = NodeSnapshot::Collect(world_, snapshotNodes_);
    // A snapshot is kept whole or not at all: with a limit of 100000 and 99990 nodes held, one of
    // 20 nodes is dropped entirely and sets the cut. Exactly reaching the limit is still allowed.
    if (snapshotNodeCount_ + nodes.size() > maxSnapshotNodes_) {
        const std::string reason = "the snapshots would hold more than " +
                                   std::to_string(maxSnapshotNodes_) +
                                   " nodes: the ones from frame " + std::to_string(frame) +
                                   " on are left out (name fewer frames or nodes)";
        snapshotsCut_ = {{"frame", frame}, {"reason", reason}};
        std::fprintf(stderr, "sortpuzzle: %s\n", reason.c_str());
        return;
    }
    snapshotNodeCount_ += nodes.size();
    snapshots_.push_back(
        {{"frame", frame}, {"time", world_.GetTime().time}, {"nodes", std::move(nodes)}});
}

void PlayRecorder::RecordTaskError(std::exception_ptr error) {
    std::string task = "unknown error";
    // An exception_ptr can only be examined by rethrowing it. Through the reference, typeid gives
    // the type actually thrown, not std::exception; anything not derived from that keeps "unknown
    // error".
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        task = TypeName(typeid(e));
    } catch (...) {
    }
    const int64_t frame = world_.GetTime().frameCount;
    const std::string message = eng::DescribeError(error);
    errors_.push_back({{"frame", frame}, {"task", task}, {"message", message}});
    // The report stores the raw texts; only the copy for the terminal goes through TerminalText.
    std::fprintf(stderr, "sortpuzzle: a task failed in frame %lld (%s): %s\n",
                 static_cast<long long>(frame), TerminalText(task).c_str(),
                 TerminalText(message).c_str());
}

void PlayRecorder::Record(const std::string& type, int container) {
    nlohmann::json e = {
        {"frame", world_.GetTime().frameCount}, {"time", world_.GetTime().time}, {"type", type}};
    // Containers count from 1, so 0 means none: the key is left out for events without a container
    // and for those whose container IndexOf could not find.
    if (container > 0) e["container"] = container;
    events_.push_back(std::move(e));
}

void PlayRecorder::RecordFields(const std::string& type, nlohmann::json fields) {
    nlohmann::json e = {
        {"frame", world_.GetTime().frameCount}, {"time", world_.GetTime().time}, {"type", type}};
    // The fields are merged after the stamp, so one called "frame", "time" or "type" would replace
    // the stamped value.
    for (auto& [key, value] : fields.items()) e[key] = value;
    events_.push_back(std::move(e));
}

// Finds the model's place among the board's containers and returns it counted from 1, so the first
// jar gives 1. No board, a null model, or a model that no live view holds gives 0, which Record
// takes as "no container".
int PlayRecorder::IndexOf(const Brisk::SortPuzzle::PieceContainerModelPtr& model) const {
    auto* root = world_.FindFirstObjectOfType<InGameRootView>();
    if (!root || !model) return 0;
    for (size_t i = 0; i < root->Containers.size(); ++i)
        if (auto* v = root->Containers[i].TryGet(); v && v->Model() == model)
            return static_cast<int>(i) + 1;
    return 0;
}

void PlayRecorder::Attach() {
    // Subscriptions are bound to the components they watch, so a reload drops them with the
    // old scene; the session tells the recorder of the next load (SceneLoaded), and it attaches
    // again to the new one.
    if (auto* presenter = world_.FindFirstObjectOfType<InGamePresenter>()) {
        using Kind = InGamePresenter::PieceMove::Kind;
        presenter->OnPieceMoved().Subscribe(*presenter,
                                            [this](const InGamePresenter::PieceMove& m) {
                                                // Any kind other than Lift and Drop is recorded as
                                                // "home", so a new kind would need a case of its own
                                                // here.
                                                Record(m.kind == Kind::Lift   ? "lift"
                                                       : m.kind == Kind::Drop ? "drop"
                                                                              : "home",
                                                       IndexOf(m.container));
                                            });
        presenter->OnPutClearedContainer().Subscribe(
            *presenter, [this](const Brisk::SortPuzzle::PieceContainerModelPtr& c) {
                // The number is looked up when the event fires, because the stream hands over a
                // model and not a position.
                Record("cleared", IndexOf(c));
            });
        presenter->OnClearStarted().Subscribe(*presenter, [this] { Record("levelClear"); });
    }
    if (auto* root = world_.FindFirstObjectOfType<InGameRootView>()) {
        for (size_t i = 0; i < root->Containers.size(); ++i)
            if (auto* view = root->Containers[i].TryGet()) {
                // Captured by value, so a landing reports the container's place at the time of
                // attaching; a container put on the board later has no landing subscription.
                int number = static_cast<int>(i) + 1;
                view->OnFinishMoveToContainer.Subscribe(
                    *view,
                    [this, number](Brisk::SortPuzzle::IPieceView*) { Record("landing", number); });
            }
    }
    if (auto* popups = ZKPopupManager::I()) {
        popups->OnClearPopupShown().Subscribe(*popups, [this] { Record("popup"); });
    }
    // The features' parts of the report (customers' orders, queue and coins ...).
    const eng::ReportPart::EventSink record = [this](const std::string& type,
                                                     nlohmann::json fields) {
        RecordFields(type, std::move(fields));
    };
    for (const eng::ReportPart& part : eng::ReportParts::Global().All())
        if (part.attach) part.attach(world_, record);
}

// Projects the view's position through the main camera and converts it to window coordinates. The
// result is JSON null without a view or a camera, so callers can store it without a check.
nlohmann::json PlayRecorder::ScreenCentre(
    const Brisk::SortPuzzle::IPieceContainerView* view) const {
    eng::Camera* camera = eng::Camera::Main(world_);
    if (!view || !camera) return nullptr;
    eng::Vec3 p = camera->WorldToScreenPoint(view->Node().Position());
    if (p.z <= 0) return nullptr;  // behind the camera: not on the screen at all
    eng::Vec2 w = world_.GetScreen().WindowPoint({p.x, p.y});
    // The braces become a JSON array of two numbers; nlohmann makes an object only when every item
    // is a pair that starts with a string.
    return {Hundredths(w.x), Hundredths(w.y)};
}

nlohmann::json PlayRecorder::Report() const {
    nlohmann::json report = BoardReport();
    // The parts run after the board's fields are in place, so they add to a filled object, and a
    // key they share with it would be overwritten.
    for (const eng::ReportPart& part : eng::ReportParts::Global().All())
        if (part.addFields) part.addFields(world_, report);
    return report;
}

nlohmann::json PlayRecorder::BoardReport() const {
    nlohmann::json containers = nlohmann::json::array();
    auto* root = world_.FindFirstObjectOfType<InGameRootView>();
    // Without a board the report still carries "containers", as an empty array.
    if (root) {
        for (const auto& handle : root->Containers) {
            nlohmann::json c;
            Brisk::SortPuzzle::IPieceContainerView* view = handle.TryGet();
            // A handle that no longer resolves still gets an entry, with empty ids and a null
            // node, so that entry n goes on matching container number n in the events.
            auto model = view ? view->Model() : nullptr;
            nlohmann::json ids = nlohmann::json::array();
            if (model) {
                for (const auto& p : model->ContainPieces()) ids.push_back(p->TypeId());
            } else if (view) {
                // A view that has no model yet reports the ids it was set up with.
                for (int id : view->InitPieceIds) ids.push_back(id);
            }
            c["ids"] = ids;
            c["isMax"] = model ? model->IsMax() : false;
            c["isClear"] = model ? model->IsClear() : false;
            c["active"] = view ? view->Node().ActiveSelf() : false;
            c["node"] =
                view ? nlohmann::json(NodeSnapshot::PathOf(view->Node())) : nlohmann::json(nullptr);
            // Pieces without a live view are skipped, so this list can be shorter than "ids" and
            // the two should not be paired by index.
            nlohmann::json pieces = nlohmann::json::array();
            if (model)
                for (const auto& p : model->ContainPieces())
                    if (auto* pieceView = p->View().TryGet())
                        pieces.push_back(NodeSnapshot::PathOf(pieceView->Node()));
            c["pieces"] = pieces;
            c["screen"] = ScreenCentre(view);
            containers.push_back(std::move(c));
        }
    }
    nlohmann::json picking = nullptr;
    if (auto* presenter = world_.FindFirstObjectOfType<InGamePresenter>();
        presenter && presenter->Model()) {
        const auto& m = presenter->Model();
        // Both tests are needed, as the type id is read through the piece. "from" is 0 when the
        // container it came from is not found on the board.
        if (m->IsPicking() && m->PickingPiece())
            picking = {{"typeId", m->PickingPiece()->TypeId()},
                       {"from", IndexOf(m->FromContainer())}};
    }
    bool popupVisible = false;
    // The popup counts as visible only if its parents are active as well.
    if (auto* popups = ZKPopupManager::I())
        if (auto* clear = popups->GetClearPopup().TryGet())
            popupVisible = clear->Node().ActiveInHierarchy();

    nlohmann::json events = nlohmann::json::array();
    // The events are copied, not moved, so the report can be asked for again later in the run.
    for (const auto& e : events_) events.push_back(e);

    // What the game asked of the outside SDKs and what they answered, from the World's call
    // record (whichever implementation ran; keys are described there, never written).
    nlohmann::json sdk = nlohmann::json::object();
    auto* record = world_.FindService<eng::SdkCallRecord>();
    // Each of the four SDKs gets its key even without a call record, then with an empty array, so
    // readers need not test for it.
    for (std::string_view name :
         {eng::AttributionService::kInfo.name, eng::HapticsService::kInfo.name,
          eng::AdMediationService::kInfo.name, eng::AnalyticsSdkService::kInfo.name})
        sdk[std::string(name)] = record ? record->Report(name) : nlohmann::json::array();
    // The persisted stage number as the game manager reads it (none without a manager).
    nlohmann::json stage = nullptr;
    if (auto* manager = ZKGameManager::I()) stage = manager->CurrentStageNum();

    // The buttons a player can press now, named by their nodes, where they are on screen.
    nlohmann::json buttons = nlohmann::json::array();
    for (eng::Button* b : world_.FindObjectsOfType<eng::Button>()) {
        auto centre = eng::UiService::ScreenCenter(*b);
        // A button for which no centre is returned is left out, whereas one that is merely not
        // interactable stays in with its flag.
        if (!centre) continue;
        eng::Vec2 w = world_.GetScreen().WindowPoint(*centre);
        buttons.push_back({{"name", b->Node().Name()},
                           {"interactable", b->interactable},
                           {"screen", {Hundredths(w.x), Hundredths(w.y)}}});
    }

    // Unlike "sdk", this object has a key only for services the world already holds, so an absent
    // key is normal.
    nlohmann::json implementations = nlohmann::json::object();
    if (auto* attribution = world_.FindService<eng::AttributionService>())
        implementations[std::string(eng::AttributionService::kInfo.name)] =
            attribution->Implementation();
    if (auto* haptics = world_.FindService<eng::HapticsService>())
        implementations[std::string(eng::HapticsService::kInfo.name)] = haptics->Implementation();
    if (auto* ads = world_.FindService<eng::AdMediationService>())
        implementations[std::string(eng::AdMediationService::kInfo.name)] = ads->Implementation();
    if (auto* analytics = world_.FindService<eng::AnalyticsSdkService>())
        implementations[std::string(eng::AnalyticsSdkService::kInfo.name)] =
            analytics->Implementation();

    // Moves as the level counts them (a drop onto another jar), and the par of the deal.
    nlohmann::json moves = 0, par = nullptr;
    bool parOptimal = false;
    if (auto* history = world_.FindFirstObjectOfType<Brisk::SortPuzzle::MoveHistory>())
        moves = history->Moves();
    if (auto* levelPar = world_.FindFirstObjectOfType<Brisk::SortPuzzle::LevelPar>();
        levelPar && levelPar->Par()) {
        par = *levelPar->Par();
        parOptimal = levelPar->ParIsOptimal();
    }

    // Every key here is written on every call, with null, 0, false or an empty list where there is
    // nothing to tell, so the shape stays the same from scene to scene.
    return {{"frame", world_.GetTime().frameCount},
            {"time", world_.GetTime().time},
            {"scene", world_.ActiveSceneName()},
            {"seed", world_.GetRandom().LastSeed()},
            {"containers", containers},
            {"picking", picking},
            {"clearPopupVisible", popupVisible},
            {"moves", moves},
            {"par", par},
            {"parOptimal", parOptimal},
            {"events", events},
            {"sdk", sdk},
            {"sdkImplementations", implementations},
            {"sdkCallsDropped", record ? record->Dropped() : 0},
            {"snapshots", snapshots_},
            {"snapshotsCut", snapshotsCut_},
            {"errors", errors_},
            {"applicationPaused", world_.ApplicationPaused()},
            {"buttons", buttons},
            {"stage", stage}};
}
