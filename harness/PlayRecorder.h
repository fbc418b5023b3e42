#pragma once
// Watches a level while it plays headless and writes the QA report: what every tap did
// (lift, drop, home), cleared containers, landings, the clear sequence and the popup, each
// stamped with its frame and simulated time, the board's state at the end, the moves made and
// the level's par (null until the par search has ended with one). "seed" is the World's
// random seed: `--seed` with it deals the same random board of the scene again (a run without
// it plays the stage's own deal, "stageDeal").
//
// Report shape (containers numbered from 1 in board order, ids and pieces bottom to top):
//   {"frame": 1234, "time": 20.57, "scene": "Ingame", "seed": 8214471908271,
//    "containers": [{"ids": [1,1,1,1], "isMax": true, "isClear": true, "active": false,
//                    "node": "Board/Jar1", "pieces": ["Piece1", ...],
//                    "screen": [212.5, 530.25]}, ...],
//    "picking": null | {"typeId": 2, "from": 1}, "clearPopupVisible": true,
//    "moves": 12, "par": 45 | null, "parOptimal": true,
//    "events": [{"frame": 20, "time": 0.333, "type": "lift", "container": 1}, ...],
//    "sdk": {"attribution": [{"call": "GetClient", "frame": 1, "client": 1,
//                             "key": "set (32 characters)", "outcome": "ok", "answerFrame": 1},
//                            {"call": "Connect", "frame": 1, "client": 1, "outcome": "failed",
//                             "answerFrame": 31, "error": "no API key"}, ...],
//            "haptics": [{"call": "prepare", "frame": 3, "outcome": "pending"}, ...],
//            "ads": [{"call": "LoadInterstitial", "frame": 40, "unit": "set (17 characters)",
//                     "outcome": "failed", "answerFrame": 100, "error": "no fill (204)"},
//                    {"call": "OnInterstitialLoadFailed", ..., "errorCode": 204}, ...],
//            "analytics": [{"call": "NewDesignEvent", "frame": 90, "event": "Ads:Reward",
//                           "outcome": "ok", "answerFrame": 90}, ...]},
//    "sdkImplementations": {"attribution": "local", "haptics": "none"},
//    "sdkCallsDropped": 0, "orderIndex": 2, "coins": 3, "applicationPaused": false, "stage": 1,
//    "buttons": [{"name": "Start", "interactable": true, "screen": [320, 966]}, ...],
//    "snapshots": [{"frame": 30, "time": 0.5, "nodes": [{"path": "Board/Jar3", "active": true,
//                   "position": [x, y, z], "rotation": [x, y, z], "scale": [x, y, z]}, ...]}]}
// "sdk" holds every call of each outside SDK in call order (see platform/sdk/SdkCallRecord.h;
// "outcome" is "pending", "ok" or "failed"); "sdkImplementations" names what ran, for the SDKs
// the game reached. Entries of the ad SDK whose "call" starts with "On" are its events
// (answers and what the player did), the others the game's calls. "node" and "pieces" are
// node paths (harness/NodeSnapshot.h). A snapshot is taken at the end of its frame
// (frame_order::ReportSnapshots: after the late updates, before drawing), so a screenshot of
// that frame shows the same; "snapshots" is empty unless SetSnapshots asked for some. The
// customers' events ("orderShown", "orderJudged", "containerGone", "queueMoved",
// "coinCreated", "coinArrived") and the top-level "orderIndex" and "coins" are described in
// customers/CustomerReport.h; "ads" (the ad flow's full-screen requests) and "hints" in
// adflow/AdFlowReport.h. "settings" (the sound, music and haptics switches) and "feedback"
// (the sounds and pulses played, the music, the pause) are described in feedback/FeedbackReport.h.
// "screen" is where the container's centre is on what the player sees, origin top-left: window
// pixels natively (a headless run: the 640 x 1136 design screen), CSS pixels of the page in a
// browser; a tap or click there reaches the container (null when it cannot be seen).
// "applicationPaused" is the World's pause flag (a hidden tab, a window in the background);
// The level flow adds "levelStage", "stageDeal", "stars", "bestStars" and "totalCoins"
// (levelflow/StageReport.h).
// "stage" the persisted stage number (null in a scene without the game manager); "buttons"
// every button in effect, by its node's name, with its centre in the same units as "screen".
// "errors" holds every task failure of the run, whether or not the log was on:
// [{"frame": 12, "task": "eng::DestroyedObjectError", "message": "..."}, ...] ("task" names
// what ended the task, the error's type: tasks carry no names); each is also one line on
// stderr, and a QA run with any exits 3. "snapshotsCut" is null, or {"frame", "reason"} when
// the snapshots reached kMaxSnapshotNodes and the ones from that frame on were left out.

#include <cstdint>
#include <exception>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/scene/World.h"
#include "puzzle/PuzzleModel.h"
#include "session/HeadlessSession.h"

/// A session's observer (harness/RecordedSession.h gives a session one): it attaches to every
/// scene the session loads from then on.
class PlayRecorder : public SessionObserver {
public:
    /// The most nodes all snapshots of a run hold together (about 37 MB of report on the Ingame
    /// level); a snapshot that would pass it and every later one are left out, and "snapshotsCut"
    /// says so.
    static constexpr size_t kMaxSnapshotNodes = 100000;

    /// Watches `world`'s scenes once a session observes it (HeadlessSession::Observe); records
    /// task failures from its construction on.
    explicit PlayRecorder(eng::World& world);
    ~PlayRecorder() override;
    PlayRecorder(const PlayRecorder&) = delete;
    PlayRecorder& operator=(const PlayRecorder&) = delete;

    /// Hooks into the streams of the active scene's presenter, board and popups.
    void Attach();
    /// Attaches to the scene the session has just loaded.
    void SceneLoaded(eng::Scene&) override { Attach(); }
    /// The report of the run so far.
    nlohmann::json Report() const;
    /// Records the nodes matching `nodePatterns` (globs, see NodeSnapshot) at the end of each of
    /// `frames` (World frame counts from 1), into the report's "snapshots", at most
    /// `maxNodes` nodes in all.
    void SetSnapshots(std::vector<int64_t> frames, std::vector<std::string> nodePatterns,
                      size_t maxNodes = kMaxSnapshotNodes);
    const std::vector<nlohmann::json>& Events() const { return events_; }
    /// The task failures recorded so far (the report's "errors").
    const nlohmann::json& TaskErrors() const { return errors_; }

private:
    void Record(const std::string& type, int container = 0);
    /// An event with fields of its own (the features' parts' events: the customers',
    /// customers/CustomerReport.h).
    void RecordFields(const std::string& type, nlohmann::json fields);
    /// Every field but the features' parts' (platform/report/ReportParts.h).
    nlohmann::json BoardReport() const;
    int IndexOf(const Brisk::SortPuzzle::PieceContainerModelPtr& model) const;
    nlohmann::json ScreenCentre(const Brisk::SortPuzzle::IPieceContainerView* view) const;

    void TakeSnapshotIfDue();
    void RecordTaskError(std::exception_ptr error);

    eng::World& world_;
    int snapshotHook_ = 0;
    std::vector<nlohmann::json> events_;
    std::vector<int64_t> snapshotFrames_;  ///< sorted, unique
    std::vector<std::string> snapshotNodes_;
    nlohmann::json snapshots_ = nlohmann::json::array();
    size_t snapshotNodeCount_ = 0, maxSnapshotNodes_ = kMaxSnapshotNodes;
    nlohmann::json snapshotsCut_ = nullptr;
    int taskErrorListener_ = 0;
    nlohmann::json errors_ = nlohmann::json::array();
};
