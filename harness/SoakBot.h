#pragma once
// The soak bot: plays the level headless for a long time with a seeded mix of what players do
// (taps on jars, wrong taps beside them, the solver's moves, undo, hint, restart, Next on the
// clear popup, closing a full-screen ad, pausing the app, waiting) and checks the game after every
// frame:
//  - every piece is in exactly one jar or lifted, and each piece view agrees with the model
//    (its jar, and its jar's slot once its move and opening have ended);
//  - after each reload, once the level is idle again, no node, component, tween or task of the
//    level before is left: the live counts return to those of the same level freshly loaded.
//    After a reload the bot waits, making no input, until every count equals that level's
//    baseline (at most kMaxSettleFrames: the old level's sequences end when their next step
//    touches what the reload destroyed). The baseline of a level (its scene and its count of
//    nodes when loaded, so levels of other sizes each get their own) is taken the first time
//    it is seen, after ten idle seconds, and only with nothing alive outside the scenes.
//    Persistent objects built once for the rest of the run (the ad overlay) may change the
//    baseline a few times; more often is a leak.
//  - a sequence may fail only near a reload and only by touching a destroyed object; any other
//    task failure is a fault.
// The same seed plays the same run: a failure names its seed and tap number, and
// `sortpuzzle --soak TAPS --seed SEED` plays it again up to there.
//
// The actions are one table (SoakBot.cpp); a new one is one line there and one small function.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Random.h"
#include "platform/flow/AsyncTask.h"
#include "puzzle/rules/BoardState.h"
#include "session/HeadlessSession.h"

/// A check of the soak failed; the message names the seed, the tap and the frame, the fault
/// and the bot's last actions.
class SoakFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// What the engine holds alive, read in O(1) each (the nodes in the scenes are walked).
struct EngineCounts {
    int64_t nodes = 0;       ///< SceneNode objects alive in the process
    int64_t components = 0;  ///< Component objects alive in the process
    int64_t sceneNodes = 0;  ///< nodes in the World's loaded scenes (active and persistent)
    int64_t sceneComponents = 0;
    int64_t persistentNodes = 0;  ///< nodes in the persistent scene alone
    int tweens = 0;               ///< tweens alive in the World's runner
    size_t taskBlocks = 0;        ///< coroutine frames and task states not yet freed
    size_t taskWaits = 0;         ///< tasks waiting on time or frames in the World's scheduler

    /// Nodes / components alive outside every loaded scene (held by a Ref, or leaked).
    int64_t OrphanNodes() const { return nodes - sceneNodes; }
    int64_t OrphanComponents() const { return components - sceneComponents; }
    /// Equal in everything an idle level should give back.
    bool SameAs(const EngineCounts& o) const;
    std::string Describe() const;

    static EngineCounts Of(eng::World& world);
};

/// The soak's figures.
struct SoakFigures {
    uint64_t seed = 0;
    int taps = 0;  ///< inputs the bot made (jar taps, wrong taps, keys, button clicks)
    int64_t frames = 0;
    int reloads = 0;  ///< levels loaded again (restart, Next)
    int cleared = 0;  ///< levels brought to the clear popup
    int solverTaps = 0;
    int settleFramesMost = 0;  ///< the longest wait, after a reload, for the counts to return
    int sequenceErrors = 0;    ///< sequences ended by a reload (their objects were destroyed)
    std::map<std::string, int> actions;  ///< how often each action of the table ran, by name
};

class SoakBot {
public:
    /// Frames the bot waits at most, after a reload, for the old level's objects to go.
    static constexpr int kMaxSettleFrames = 15 * 60;

    /// `session` must have no scene loaded yet; the bot loads "Ingame". `seed` drives both the
    /// bot and the session's deals only through the session (give the session the same seed).
    SoakBot(HeadlessSession& session, uint64_t seed);
    ~SoakBot();

    /// Plays until `taps` inputs were made; throws SoakFailure at the first broken check.
    SoakFigures Run(int taps);

    /// The board check of every frame: "" when every piece is in exactly one place and its
    /// view agrees, else what is wrong. Exposed for tests.
    static std::string CheckBoard(eng::World& world);

private:
    struct Action {
        const char* name;
        int weight;
        bool (SoakBot::*can)() const;  ///< nullptr: always possible
        void (SoakBot::*run)();
    };
    static const std::vector<Action>& Actions();

    // the actions
    void TapRandomJar();
    void TapBesideJars();
    void PlaySolverMove();
    void PressStart();
    void PressUndo();
    void PressHint();
    void OpenSettings();
    void FlipSwitch();
    void CloseSettings();
    void AskReset();
    void AnswerReset();
    void Restart();
    void ClickNext();
    void CloseAd();
    void PauseApp();
    void Wait();
    // when they can run
    bool LevelSetUp() const;
    bool NotStarted() const;
    bool ClearPopupShows() const;
    bool AdCardShows() const;                ///< the ad stand-in's full-screen card is up
    bool ShownNode(const char* name) const;  ///< a node of the level by that name is shown
    bool SettingsClosed() const;
    bool SettingsOpen() const;  ///< the settings panel, without its reset question
    bool ResetAsked() const;    ///< the panel asks whether to reset the progress

    void TapJar(int index);
    void Key(eng::Key key, const char* what);
    void Click(const std::string& button);
    void Note(const std::string& what);
    void StepChecked();
    void SettleAfterReload();
    [[noreturn]] void Fail(const std::string& fault);

    HeadlessSession& session_;
    eng::Random random_;
    SoakFigures figures_;
    std::deque<std::string> recent_;  ///< the last actions, for the failure message
    bool reloaded_ = false;
    int loadListener_ = 0;
    std::map<std::string, EngineCounts> baselines_;  ///< per level (scene and node count)
    int persistentChanges_ = 0;
    std::unique_ptr<eng::TaskErrorCapture> errors_;  ///< task failures during Run
    size_t errorsSeen_ = 0;
    int64_t lastReloadFrame_ = -1;
    // the solver's plan, followed while the board is the one it expects
    std::vector<int> plan_;
    size_t planNext_ = 0;
    Brisk::SortPuzzle::BoardState planBoard_;
    bool havePlan_ = false;
    const void* planPresenter_ = nullptr;
};
