#pragma once
// Watches a level while it plays headless and writes the QA report: what every tap did
// (lift, drop, home), cleared containers, landings, the clear sequence and the popup, each
// stamped with its frame and simulated time, the board's state at the end, the moves made and
// the level's par (null until the par search has ended with one).
//
// Report shape (containers numbered from 1 in board order, ids bottom to top):
//   {"frame": 1234, "time": 20.57, "scene": "Ingame",
//    "containers": [{"ids": [1,1,1,1], "isMax": true, "isClear": true, "active": false}, ...],
//    "picking": null | {"typeId": 2, "from": 1}, "clearPopupVisible": true,
//    "moves": 12, "par": 45 | null, "parOptimal": true,
//    "events": [{"frame": 20, "time": 0.333, "type": "lift", "container": 1}, ...],
//    "sdk": {"attribution": [...], "haptics": [{"call": "prepare", "frame": 3}, ...]}}

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/World.h"
#include "puzzle/PuzzleModel.h"

class PlayRecorder {
public:
    /// Starts watching; follows every scene the World loads from now on.
    explicit PlayRecorder(eng::World& world);
    ~PlayRecorder();
    PlayRecorder(const PlayRecorder&) = delete;
    PlayRecorder& operator=(const PlayRecorder&) = delete;

    /// Hooks into the streams of the active scene's presenter, board and popups.
    void Attach();
    /// The report of the run so far.
    nlohmann::json Report() const;
    const std::vector<nlohmann::json>& Events() const { return events_; }

private:
    void Record(const std::string& type, int container = 0);
    int IndexOf(const Brisk::SortPuzzle::PieceContainerModelPtr& model) const;

    eng::World& world_;
    int listener_ = 0;
    std::vector<nlohmann::json> events_;
};
