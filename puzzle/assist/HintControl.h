#pragma once
// Hint: the H key (and the on-screen button that presses it) asks the solver for the next move
// from the board as it is now, respecting the customers' orders when they exist (see
// OrderSource.h and OrderFallbackSolver.h: the whole order within five slices, else the way to
// the next order within twenty more, else none).
// The search runs a slice of expansions per frame, so it never stalls a frame; on the 14-jar
// board it ends within a few frames. Then the jar to tap glows (a pulsing sleeve around it) and
// an arrow bobs over the jar the piece should go to. A lifted piece: the arrow shows where it
// goes (its own jar when it should be put back first). Lifting the glowing jar's piece keeps
// the arrow up; any other change of the board takes the hint down (and restarts a search
// still running).
//
// Who may limit hints (a count per level, a reward for more) sets an ask gate: the H key and
// the button then ask it first, and only a yes starts a search. Request() itself is never
// gated: the gate's owner calls it to grant a hint later.

#include <functional>
#include <memory>
#include <optional>

#include "platform/scene/Component.h"
#include "platform/scene/SceneNode.h"
#include "platform/serialize/FieldListFwd.h"
#include "puzzle/rules/BoardState.h"

namespace Brisk::SortPuzzle {

class MoveHistory;
class OrderFallbackSolver;

class HintControl : public eng::Component {
public:
    /// What the hint shows, in board indices.
    struct Hint {
        int glow = -1;   ///< the jar to tap first; -1 when the piece is already in the air
        int arrow = -1;  ///< where the piece goes
    };

    HintControl();
    ~HintControl() override;

    /// Hides the markers; follows the board's changes.
    void Start() override;
    /// The H key asks; a running search gets its slice; the markers follow their jars.
    void Update() override;

    /// Starts a search for the board as it is now (again, if one runs).
    void Request();
    /// What the H key and the Hint button do: asks the gate (if set), then Request() on a yes.
    void Ask();
    /// Called by Ask() before every search the player asks for; false keeps it from searching.
    /// The gate may outlive its owner (capture a handle, not `this`).
    void SetAskGate(std::function<bool()> gate) { askGate_ = std::move(gate); }
    bool Searching() const { return solver_ != nullptr; }
    /// The hint on show, if any.
    std::optional<Hint> Shown() const { return shown_; }
    /// Expansions the search made in the last frame (at most the slice).
    uint64_t LastSliceExpansions() const { return lastSlice_; }

    static void DeclareFields(eng::FieldList<HintControl>& f);

private:
    void BoardChanged();
    void StartSearch();
    void Show(const std::vector<Move>& moves);
    void Hide();
    void PlaceMarkers();

    eng::Handle<MoveHistory> _moveHistory;  ///< unset: the first one in the World
    eng::Handle<eng::SceneNode> _glow;      ///< shown around the jar to tap
    eng::Handle<eng::SceneNode> _arrow;     ///< shown over the jar the piece goes to
    int _expansionsPerFrame = 300;  ///< a slice: about 2 ms a frame on the 14-jar board (release)
    int _maxExpansions = 30000;     ///< a search that needs more shows nothing
    float _arrowHeight =
        1.75f;                 ///< above the jar's centre, world units: the tip just over the mouth
    float _bobHeight = 0.15f;  ///< world units up and down
    float _bobSeconds = 0.8f;  ///< one bob (and one pulse of the glow), game time

    std::function<bool()> askGate_;
    std::unique_ptr<OrderFallbackSolver> solver_;
    BoardState board_;  ///< the board the running search plans for
    std::optional<Hint> shown_;
    uint64_t lastSlice_ = 0;
};

}  // namespace Brisk::SortPuzzle
