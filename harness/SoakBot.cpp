/*
 * Plays the game at random from a seed and stops with a SoakFailure as soon as something breaks.
 * Run picks a weighted action that is possible now, injects it as input and then steps a few
 * frames; each of those steps checks the board and the errors captured from tasks. A scene load
 * raises a shared flag, which ends the stepping loops early and makes Run settle the new level
 * before it acts again. Settling compares the counts of live objects, tweens and tasks with those
 * recorded the first time such a level was seen, which is how leaks across reloads come to light.
 * A failure message carries the seed, the tap count and the latest actions.
 */
#include "harness/SoakBot.h"

#include <algorithm>
#include <exception>
#include <sstream>
#include <unordered_map>

#include "board/InGameRootView.h"
#include "board/PieceContainerView.h"
#include "board/PieceView.h"
#include "framework/ZKPopupManager.h"
#include "platform/ads/AdMediationService.h"
#include "platform/ads/LocalAdMediationSdk.h"
#include "platform/flow/AsyncTask.h"
#include "platform/flow/FramePool.h"
#include "platform/flow/TaskScheduler.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenRunner.h"
#include "puzzle/InGamePresenter.h"
#include "puzzle/assist/OrderSource.h"
#include "puzzle/solver/SolutionTaps.h"
#include "puzzle/solver/Solver.h"

using namespace Brisk::SortPuzzle;

namespace {

constexpr int kJars = 14;                // taps also go past the board's jars (a wrong index)
constexpr size_t kRecent = 24;           // actions named in a failure message
constexpr float kSlotTolerance = 1e-3f;  // world units: a piece at rest sits on its slot
constexpr uint64_t kSolverExpansions = 20000;
constexpr int kIdleFramesForBaseline = 10 * 60;  // a level seen first: its old sequences end
// How often the persistent scene may change size between two reload checks before the bot
// calls it a leak: the ad overlay and managers are built once, not once a level.
constexpr int kMaxPersistentChanges = 4;

// Adds to the caller's totals without clearing them, so several roots can be summed into one pair
// of counters that must start at zero.
void CountTree(const eng::SceneNode& node, int64_t& nodes, int64_t& components) {
    ++nodes;
    components += static_cast<int64_t>(node.Components().size());
    for (const auto& child : node.Children()) CountTree(*child, nodes, components);
}

std::string Where(const PieceView& v) {
    return "piece view \"" + v.Node().Name() + "\"";
}

// A sequence that a reload cut short ends with the error of the destroyed object it touched.
bool EndedByReload(const std::string& message) {
    // The match is on the wording of the message: if that text changed, StepChecked would report
    // these endings as failures.
    return message.find("destroyed") != std::string::npos;
}

}  // namespace

// --- counts -------------------------------------------------------------------------------

EngineCounts EngineCounts::Of(eng::World& world) {
    // Two views of the same objects are taken: the global live counts, and what a walk through the
    // scenes can reach. A node that is alive but hangs in no scene appears only in the first.
    EngineCounts c;
    c.nodes = eng::SceneNode::LiveCount();
    c.components = eng::Component::LiveCount();
    for (const auto& root : world.ActiveScene().Roots())
        CountTree(*root, c.sceneNodes, c.sceneComponents);
    int64_t persistentComponents = 0;
    for (const auto& root : world.PersistentScene().Roots())
        CountTree(*root, c.persistentNodes, persistentComponents);
    // From here the scene totals include the persistent scene. With 200 nodes in the active scene
    // and 40 persistent ones, sceneNodes is 240 and persistentNodes stays 40.
    c.sceneNodes += c.persistentNodes;
    c.sceneComponents += persistentComponents;
    c.tweens = world.Service<eng::TweenRunner>().ActiveCount();
    c.taskBlocks = eng::FramePool::Outstanding();
    c.taskWaits = world.Service<eng::TaskScheduler>().WaitingCount();
    return c;
}

// Equality is exact, with no tolerance: one leftover tween or waiting task keeps SettleAfterReload
// waiting.
bool EngineCounts::SameAs(const EngineCounts& o) const {
    return nodes == o.nodes && components == o.components && sceneNodes == o.sceneNodes &&
           sceneComponents == o.sceneComponents && persistentNodes == o.persistentNodes &&
           tweens == o.tweens && taskBlocks == o.taskBlocks && taskWaits == o.taskWaits;
}

std::string EngineCounts::Describe() const {
    std::ostringstream s;
    s << nodes << " nodes (" << sceneNodes << " in scenes, " << persistentNodes << " persistent), "
      << components << " components (" << sceneComponents << " in scenes), " << tweens
      << " tweens, " << taskBlocks << " task blocks, " << taskWaits << " waiting tasks";
    return s.str();
}

// --- the board check ----------------------------------------------------------------------

std::string SoakBot::CheckBoard(eng::World& world) {
    // Compares the model with the views on screen and returns the first mismatch as text; an empty
    // string means no fault. It runs after each checked frame, so it must also accept boards in
    // the middle of a move.
    auto* presenter = world.FindFirstObjectOfType<InGamePresenter>();
    auto* root = world.FindFirstObjectOfType<InGameRootView>();
    if (!presenter || !root || !presenter->Model()) return {};  // not set up yet
    const IInGameModel& model = *presenter->Model();
    std::unordered_map<const IPieceModel*, int> seen;

    const auto& containers = model.PieceContainers();
    for (size_t c = 0; c < containers.size(); ++c) {
        auto* jar = dynamic_cast<PieceContainerView*>(containers[c]->View().TryGet());
        if (!jar) return "jar " + std::to_string(c + 1) + " has no view";
        const auto& pieces = containers[c]->ContainPieces();
        for (size_t k = 0; k < pieces.size(); ++k) {
            const std::string where =
                "jar " + std::to_string(c + 1) + " slot " + std::to_string(k + 1);
            // The first visit to a piece finds 0 and passes, a second finds 1 and fails. The same
            // map later shows whether the jars and the lifted piece together account for the whole
            // board.
            if (seen[pieces[k].get()]++) return "the piece in " + where + " is in two places";
            auto* view = dynamic_cast<PieceView*>(pieces[k]->View().TryGet());
            if (!view) return "the piece in " + where + " has no view";
            if (view->ContainedContainer() != jar)
                return Where(*view) + " in " + where + " belongs to another jar";
            // A piece in flight or in its opening animation is excused from the position check
            // only; it must already have a view that names the right jar.
            if (view->IsMoving() || view->InOpening()) continue;
            if (k >= jar->PiecePutPositions.size() || !jar->PiecePutPositions[k])
                return where + " has no put position";
            const eng::Vec3 at = view->Node().Position();
            const eng::Vec3 slot = jar->PiecePutPositions[k]->Position();
            // Positions are floats, so they are compared within a tolerance: 0.0005 units off the
            // slot passes, 0.002 fails. The message adds the parent, the scale and the state of
            // the jar, since any of them can shift a slot or a piece.
            if (glm::distance(at, slot) > kSlotTolerance) {
                std::ostringstream s;
                const eng::SceneNode* parent = view->Node().Parent();
                const eng::Vec3 scale = jar->Node().LossyScale();
                s << Where(*view) << " rests off " << where << ": at (" << at.x << ", " << at.y
                  << ", " << at.z << "), the slot at (" << slot.x << ", " << slot.y << ", "
                  << slot.z << "); its parent " << (parent ? "\"" + parent->Name() + "\"" : "none")
                  << ", the jar at scale (" << scale.x << ", " << scale.y << ", " << scale.z << ")"
                  << (jar->IsClosing() ? ", closing" : "")
                  << (jar->Node().ActiveInHierarchy() ? "" : ", hidden");
                return s.str();
            }
        }
    }
    // A lifted piece has left its jar, so it must not have been met in the loop above, and its
    // view may not name a jar. Its position is checked only when the jar it came from has a way
    // point and the piece is at rest.
    if (model.IsPicking()) {
        const PieceModelPtr& lifted = model.PickingPiece();
        if (!lifted) return "the board is lifting, but no piece";
        if (seen[lifted.get()]++) return "the lifted piece is also in a jar";
        auto* view = dynamic_cast<PieceView*>(lifted->View().TryGet());
        if (!view) return "the lifted piece has no view";
        if (view->ContainedTarget) return Where(*view) + " is lifted but names a jar";
        auto* from = model.FromContainer()
                         ? dynamic_cast<PieceContainerView*>(model.FromContainer()->View().TryGet())
                         : nullptr;
        if (from && from->PieceMoveWayPoint && !view->IsMoving() && !view->InOpening() &&
            glm::distance(view->Node().Position(), from->PieceMoveWayPoint->Position()) >
                kSlotTolerance)
            return Where(*view) + " is lifted but not over its jar";
    }
    // This finds pieces that were lost; the size comparison after it finds extra ones. With 12
    // pieces listed and 13 met, each listed piece is found, yet the sizes differ.
    for (const auto& piece : model.Pieces())
        if (!seen.count(piece.get())) return "a piece is in no jar and not lifted";
    if (seen.size() != model.Pieces().size()) return "a jar holds a piece the board does not list";
    return {};
}

// --- the action table ---------------------------------------------------------------------

const std::vector<SoakBot::Action>& SoakBot::Actions() {
    // Weights are relative. Keys and buttons go through the same paths as a player's.
    static const std::vector<Action> actions = {
        {"tap a jar", 30, &SoakBot::LevelSetUp, &SoakBot::TapRandomJar},
        {"tap beside the jars", 2, nullptr, &SoakBot::TapBesideJars},
        {"play the solver's move", 90, &SoakBot::LevelSetUp, &SoakBot::PlaySolverMove},
        {"start", 80, &SoakBot::NotStarted, &SoakBot::PressStart},
        {"undo (U)", 6, nullptr, &SoakBot::PressUndo},
        {"hint (H)", 4, nullptr, &SoakBot::PressHint},
        {"restart", 1, nullptr, &SoakBot::Restart},
        {"click Next", 400, &SoakBot::ClearPopupShows, &SoakBot::ClickNext},
        {"close the ad", 400, &SoakBot::AdCardShows, &SoakBot::CloseAd},
        {"pause the app", 2, nullptr, &SoakBot::PauseApp},
        {"open the settings", 2, &SoakBot::SettingsClosed, &SoakBot::OpenSettings},
        {"flip a switch", 30, &SoakBot::SettingsOpen, &SoakBot::FlipSwitch},
        {"close the settings", 40, &SoakBot::SettingsOpen, &SoakBot::CloseSettings},
        {"ask to reset progress", 3, &SoakBot::SettingsOpen, &SoakBot::AskReset},
        {"answer the reset", 200, &SoakBot::ResetAsked, &SoakBot::AnswerReset},
        {"wait", 3, nullptr, &SoakBot::Wait},
    };
    return actions;
}

// The presenter can exist before it has a model, so both are tested. Actions guarded by this
// predicate use the presenter without a null check of their own.
bool SoakBot::LevelSetUp() const {
    auto* presenter = session_.World().FindFirstObjectOfType<InGamePresenter>();
    return presenter && presenter->Model();
}

bool SoakBot::NotStarted() const {
    auto* presenter = session_.World().FindFirstObjectOfType<InGamePresenter>();
    return presenter && presenter->Model() && !presenter->IsInitializedView();
}

bool SoakBot::ClearPopupShows() const {
    ZKPopupManager* popups = ZKPopupManager::I();
    ClearPopup* popup = popups ? popups->GetClearPopup().TryGet() : nullptr;
    return popup && popup->Node().ActiveInHierarchy();
}

bool SoakBot::AdCardShows() const {
    auto* ads = session_.World().FindService<eng::AdMediationService>();
    eng::LocalAdMediationSdk* local = ads ? ads->Local() : nullptr;
    return local && local->Overlay().FullScreenVisible();
}

// Takes an index from 0 while script events number containers from 1, so index 0 becomes container
// 1. The event is stamped with the frame after the current one.
void SoakBot::TapJar(int index) {
    ScriptEvent tap;
    tap.kind = ScriptEvent::Kind::Tap;
    tap.frame = static_cast<int>(session_.World().GetTime().frameCount + 1);
    tap.container = index + 1;
    session_.Inject(tap);
    ++figures_.taps;
}

void SoakBot::TapRandomJar() {
    auto* root = session_.World().FindFirstObjectOfType<InGameRootView>();
    const int jars = root ? static_cast<int>(root->Containers.size()) : kJars;
    const int index = random_.Range(0, std::max(jars, 1));
    Note("tap jar " + std::to_string(index + 1));
    TapJar(index);
}

void SoakBot::TapBesideJars() {
    const eng::Vec2 p{random_.Range(0.0f, HeadlessSession::kDesignWidth),
                      random_.Range(0.0f, HeadlessSession::kDesignHeight)};
    Note("tap at (" + std::to_string(static_cast<int>(p.x)) + ", " +
         std::to_string(static_cast<int>(p.y)) + ")");
    session_.Driver().Tap(p);
    ++figures_.taps;
}

// Follows a stored solution one tap per call. planBoard_ holds the board expected after the taps
// already made; if an undo, a random tap or a restart has led elsewhere, the real board differs
// and a new plan is made. When no plan can be had, a random jar is tapped so that the action still
// does something.
void SoakBot::PlaySolverMove() {
    eng::World& world = session_.World();
    auto* presenter = world.FindFirstObjectOfType<InGamePresenter>();
    const BoardState board = presenter->RulesBoard();
    if (presenter != planPresenter_ || !havePlan_ || planNext_ >= plan_.size() ||
        !(board == planBoard_)) {
        // Dropped before the early returns below, so that a failed search can't leave an outdated
        // plan marked as usable.
        havePlan_ = false;
        planPresenter_ = presenter;
        if (!board.IsLifting() && board.IsLevelClear()) return TapRandomJar();
        SolveOptions options;
        options.order = PendingOrdersIn(world);
        options.maxExpansions = kSolverExpansions;
        SolveResult r = Solve(board, options);
        // A solution that also meets the pending orders is preferred. If none is found within the
        // expansion limit, a second search ignores the orders and aims only at clearing the board.
        if (r.status != SolveStatus::Solved && !options.order.empty()) {
            options.order.clear();
            r = Solve(board, options);
        }
        if (r.status != SolveStatus::Solved) return TapRandomJar();
        plan_ = SolutionTaps(board, r.moves);
        planNext_ = 0;
        planBoard_ = board;
        havePlan_ = !plan_.empty();
        if (!havePlan_) return TapRandomJar();
    }
    const int index = plan_[planNext_++];
    // The expected board moves on together with the plan. For a plan of jars 2 and 5, this call
    // taps 2 and stores the board after it; the next call taps 5 only if the real board matches.
    planBoard_.Tap(index);
    Note("solver taps jar " + std::to_string(index + 1));
    ++figures_.solverTaps;
    TapJar(index);
}

void SoakBot::Key(eng::Key key, const char* what) {
    Note(what);
    session_.Driver().PressKey(key);
    ++figures_.taps;
}

// The action is noted before the attempt, so a refused click still shows among the recent actions.
// Only a click that goes through raises the tap count, which keeps refused ones from using up the
// run.
void SoakBot::Click(const std::string& button) {
    ScriptEvent click;
    click.kind = ScriptEvent::Kind::Button;
    click.frame = static_cast<int>(session_.World().GetTime().frameCount + 1);
    click.button = button;
    Note("click " + button);
    try {
        session_.Inject(click);
        ++figures_.taps;
    } catch (const SessionError&) {
        // The button is not on screen in this moment (a popup covers it, the level reloads).
    }
}

void SoakBot::PressStart() {
    if (random_.Range(0, 2) == 0)
        Key(eng::Key::S, "press S");
    else
        Click("Start");
}
void SoakBot::PressUndo() {
    Key(eng::Key::U, "press U");
}
void SoakBot::PressHint() {
    Key(eng::Key::H, "press H");
}
void SoakBot::Restart() {
    if (random_.Range(0, 2) == 0)
        Key(eng::Key::R, "press R");
    else
        Click("Restart");
}
void SoakBot::ClickNext() {
    ++figures_.cleared;
    Click("Next");
}

void SoakBot::CloseAd() {
    Click(eng::LocalAdOverlay::kCloseButton);
}

bool SoakBot::ShownNode(const char* name) const {
    eng::SceneNode* node = session_.World().ActiveScene().Find(name);
    return node && node->ActiveInHierarchy();
}
bool SoakBot::SettingsClosed() const {
    return LevelSetUp() && !ShownNode("SettingsPanel");
}
// False while the reset question is up, so the switches and the close button are not picked behind
// it; AnswerReset is the settings action left then.
bool SoakBot::SettingsOpen() const {
    return ShownNode("SettingsPanel") && !ShownNode("ResetConfirm");
}
bool SoakBot::ResetAsked() const {
    return ShownNode("ResetConfirm");
}
void SoakBot::OpenSettings() {
    Click("Settings");
}
void SoakBot::FlipSwitch() {
    static const char* const kSwitches[] = {"Sound", "Music", "Haptics"};
    Click(kSwitches[random_.Range(0, 3)]);
}
void SoakBot::CloseSettings() {
    Click("SettingsClose");
}
void SoakBot::AskReset() {
    Click("ResetProgress");
}
void SoakBot::AnswerReset() {
    // Mostly "Cancel": a reset sends the bot back to stage 1.
    Click(random_.Range(0, 4) == 0 ? "ResetYes" : "ResetNo");
}

void SoakBot::PauseApp() {
    // The app in the background: no input, the frames run on, then it comes back.
    const int frames = random_.Range(1, 30);
    Note("pause the app for " + std::to_string(frames) + " frames");
    session_.World().SetApplicationPaused(true);
    // A reload ends the pause early because the new level has to be settled first. The application
    // is resumed on that path too, or the next level would start paused.
    for (int i = 0; i < frames && !reloaded_; ++i) StepChecked();
    session_.World().SetApplicationPaused(false);
}

void SoakBot::Wait() {
    const int frames = random_.Range(10, 120);
    Note("wait " + std::to_string(frames) + " frames");
    for (int i = 0; i < frames && !reloaded_; ++i) StepChecked();
}

// --- the run ------------------------------------------------------------------------------

SoakBot::SoakBot(HeadlessSession& session, uint64_t seed) : session_(session) {
    // Every random choice of the bot is drawn from this generator. Adding, removing or reordering
    // a draw changes what an existing seed plays.
    random_.Seed(seed);
    figures_.seed = seed;
    // The callback only records that a load happened; the settling is left to Run, which sees the
    // flag once the current action has returned. The plan is dropped because it belongs to the
    // level that was replaced.
    loadListener_ = session_.World().AddSceneLoadedListener([this](eng::Scene&) {
        reloaded_ = true;
        lastReloadFrame_ = session_.World().GetTime().frameCount;
        havePlan_ = false;
    });
}

SoakBot::~SoakBot() {
    // The listener captures this bot, so it must not outlive it. The session in turn has to
    // outlive the bot, as it is used here.
    session_.World().RemoveSceneLoadedListener(loadListener_);
}

void SoakBot::Note(const std::string& what) {
    // Called before the counters move, hence the + 1: the entry shows the number the tap is about
    // to get and the frame to come. A wait or a pause uses no number, so the next tap shows the
    // same one.
    recent_.push_back("tap " + std::to_string(figures_.taps + 1) + ", frame " +
                      std::to_string(session_.World().GetTime().frameCount + 1) + ": " + what);
    if (recent_.size() > kRecent) recent_.pop_front();
}

// Does not return: it throws SoakFailure, and callers rely on that to stop at the first fault.
void SoakBot::Fail(const std::string& fault) {
    std::ostringstream s;
    s << "soak seed " << figures_.seed << " failed at tap " << figures_.taps << " (frame "
      << session_.World().GetTime().frameCount << "): " << fault << "\n  replay: sortpuzzle --soak "
      << figures_.taps << " --seed " << figures_.seed << "\n  last actions:";
    for (const auto& a : recent_) s << "\n    " << a;
    throw SoakFailure(s.str());
}

// The bot's frames go through here, so a throwing frame, a broken board and a failed task all end
// in the same kind of report. The board is checked before the captured errors, so a board fault is
// the one reported if both occur in one frame.
void SoakBot::StepChecked() {
    eng::World& world = session_.World();
    try {
        session_.Step();
    } catch (const std::exception& e) {
        Fail(std::string("the frame threw: ") + e.what());
    }
    ++figures_.frames;
    const std::string fault = CheckBoard(world);
    if (!fault.empty()) Fail(fault);
    if (!errors_) return;
    // errorsSeen_ remembers how far the list has been read, so that each message is judged once.
    for (; errorsSeen_ < errors_->Messages().size(); ++errorsSeen_) {
        const std::string& m = errors_->Messages()[errorsSeen_];
        // Both conditions are needed to forgive an error: it comes within kMaxSettleFrames of a
        // load and it speaks of a destroyed object. The same message later in a level fails the
        // run. Forgiven errors are still counted.
        const bool nearReload = lastReloadFrame_ >= 0 &&
                                world.GetTime().frameCount - lastReloadFrame_ <= kMaxSettleFrames;
        if (!(nearReload && EndedByReload(m))) Fail("a sequence failed: " + m);
        ++figures_.sequenceErrors;
    }
}

void SoakBot::SettleAfterReload() {
    // The new level sits idle, unstarted, while the sequences of the old one end; then every
    // count must be what this level gives when it is loaded fresh.
    reloaded_ = false;
    // The flag was cleared before this first step, so a reload that happens while settling raises
    // it again and is noticed.
    eng::World& world = session_.World();
    StepChecked();
    // Something can cover the next level while the bot waits for its counts: a full-screen ad
    // (the interstitial of Next after a clear, a video asked for just before), whose request's
    // tasks live until it is closed, or the settings panel opened by a tap that landed on the
    // new level, which stops its time. The bot closes either, as a player would.
    const auto stepClosingCovers = [this](int i) {
        // Runs on steps 0, 10, 20 and so on, which leaves a cover some frames to go away before it
        // is clicked again. The reset question is answered before the panel is closed because it
        // lies over the panel.
        if (i % 10 == 0) {
            if (AdCardShows()) CloseAd();
            if (ResetAsked())
                Click("ResetNo");
            else if (ShownNode("SettingsPanel"))
                Click("SettingsClose");
        }
        StepChecked();
    };
    const EngineCounts fresh = EngineCounts::Of(world);
    // Levels are told apart by scene name and by the nodes of the active scene alone. With 240
    // nodes of which 40 are persistent, the key ends in "200 nodes", and it stays the same if the
    // persistent scene grows.
    const std::string level = world.ActiveSceneName() + " with " +
                              std::to_string(fresh.sceneNodes - fresh.persistentNodes) + " nodes";
    auto it = baselines_.find(level);
    if (it == baselines_.end()) {
        // A level seen for the first time has nothing to be compared with, so it idles for at
        // least 600 frames before its counts are recorded. An ad or the settings panel still
        // showing then extends the wait, by up to kMaxSettleFrames, since its tasks and nodes
        // would end up in the baseline.
        for (int i = 0; i < kIdleFramesForBaseline + kMaxSettleFrames && !reloaded_ &&
                        (i < kIdleFramesForBaseline || AdCardShows() || ShownNode("SettingsPanel"));
             ++i)
            stepClosingCovers(i);
        // Leaves the flag raised, so Run calls this method again for the level that has just
        // loaded, and no baseline is stored for the one that was cut short.
        if (reloaded_) return;
        EngineCounts base = EngineCounts::Of(world);
        // A leak that is already present here would become part of the baseline and pass every
        // later comparison, so it has to be caught before the counts are stored.
        if (base.OrphanNodes() != 0 || base.OrphanComponents() != 0)
            Fail("the level before left objects outside every scene: " + base.Describe());
        baselines_.emplace(level, base);
        return;
    }
    // Polls once per frame and returns at the first exact match; a level that matches at once has
    // waited 0 frames. The longest wait is kept in the figures.
    for (int waited = 0;; ++waited) {
        EngineCounts now = EngineCounts::Of(world);
        if (now.SameAs(it->second)) {
            figures_.settleFramesMost = std::max(figures_.settleFramesMost, waited);
            return;
        }
        if (waited >= kMaxSettleFrames) {
            // True when the persistent scene changed size while orphans, tweens and tasks all
            // match. The node and component totals are left out of the test because they move with
            // the persistent scene.
            const bool onlyPersistent = now.persistentNodes != it->second.persistentNodes &&
                                        now.OrphanNodes() == it->second.OrphanNodes() &&
                                        now.OrphanComponents() == it->second.OrphanComponents() &&
                                        now.tweens == it->second.tweens &&
                                        now.taskBlocks == it->second.taskBlocks &&
                                        now.taskWaits == it->second.taskWaits;
            // The new counts replace the baseline of this level only; other levels keep theirs
            // until they are loaded again. The counter runs for the bot's whole life, so the first
            // four such changes are accepted and the fifth falls through to the failure below.
            if (onlyPersistent && ++persistentChanges_ <= kMaxPersistentChanges) {
                it->second = now;  // something was built once for the rest of the run
                return;
            }
            Fail("after a reload the counts did not return within " +
                 std::to_string(kMaxSettleFrames) + " frames:\n    now   " + now.Describe() +
                 "\n    fresh " + it->second.Describe());
        }
        stepClosingCovers(waited);
        // Another load makes the baseline at hand the wrong one, so settling starts over for the
        // new level.
        if (reloaded_) return SettleAfterReload();
    }
}

SoakFigures SoakBot::Run(int taps) {
    // The capture starts before the load so that errors from the first level's start are seen as
    // well.
    errors_ = std::make_unique<eng::TaskErrorCapture>();
    errorsSeen_ = 0;
    session_.Load("Ingame");
    // Sends the first level through settling too, which records its baseline before any input is
    // given.
    reloaded_ = true;
    int reloadsSeen = -1;  // the first load is not a reload
    // Only input that was delivered counts towards the target; waits, pauses and refused clicks do
    // not. The target is a lower limit for time, not for taps: the loop ends after the action that
    // reaches it and the gap that follows.
    while (figures_.taps < taps) {
        if (reloaded_) {
            ++reloadsSeen;
            SettleAfterReload();
            continue;
        }
        // Pick an action that can run now, by weight.
        const auto& actions = Actions();
        // Actions without a condition always take part, and their weights add up to 18, so the
        // total can't be 0. The large weights, such as 400 for "click Next", make the bot leave a
        // popup soon once it shows.
        int total = 0;
        for (const Action& a : actions)
            if (!a.can || (this->*a.can)()) total += a.weight;
        int pick = random_.Range(0, total);
        for (const Action& a : actions) {
            if (a.can && !(this->*a.can)()) continue;
            // Walks the possible actions, taking each weight off until the number drops below 0.
            // With weights 30, 2 and 90, a pick of 31 becomes 1, then -1, so the second action
            // runs. No frame is stepped between the sum and this walk, so both see the same set of
            // actions.
            if ((pick -= a.weight) < 0) {
                ++figures_.actions[a.name];
                (this->*a.run)();
                break;
            }
        }
        // Mostly quick taps, sometimes a pause that lets the animations end.
        const int gap = random_.Range(0, 20) == 0 ? random_.Range(10, 40) : random_.Range(1, 4);
        // Stops at a reload so that the new level is settled before further frames are spent on
        // it.
        for (int i = 0; i < gap && !reloaded_; ++i) StepChecked();
    }
    // Starting from -1, the first load brings the number to 0. With a target of 0 taps the loop
    // never runs, and the -1 is raised to 0 here.
    figures_.reloads = std::max(reloadsSeen, 0);
    errors_.reset();
    return figures_;
}
