#pragma once
// The first level teaches its first move: once the board has opened, a finger (the promo
// tools' hand picture) glides to a jar and taps it, glides to the jar its piece should go to
// and taps that one, rests, and shows the two taps again, until the player's first tap does
// something (a lift). The move is the solver's first move of the dealt board; a board the
// solver cannot answer within _maxExpansions shows no finger. Only on stage _stage.
//
// The finger is a UI image anchored at the lower-left corner of its canvas, pivot at the
// fingertip: a screen point times the canvas's scale is its anchored position. It takes no
// clicks. Timing is game time: the finger stops with the game.

#include <memory>
#include <optional>

#include "platform/scene/Component.h"
#include "platform/serialize/FieldListFwd.h"
#include "platform/ui/UiRect.h"
#include "puzzle/rules/BoardState.h"

namespace Brisk::SortPuzzle {
class InGamePresenter;
class Solver;
}  // namespace Brisk::SortPuzzle

class FirstLevelFinger : public eng::Component {
public:
    FirstLevelFinger();
    ~FirstLevelFinger() override;

    /// Hides the finger; on the stage it teaches, follows the presenter's taps.
    void Start() override;
    /// Waits for the opened board, plans the move (a slice a frame), then moves the finger.
    void Update() override;

    /// The move on show (board indices), once planned.
    std::optional<Brisk::SortPuzzle::Move> ShownMove() const { return move_; }
    /// The finger is on screen.
    bool Showing() const;
    /// Gone for this level: the player tapped, the stage is another, or there is no move.
    bool Dismissed() const { return done_; }
    /// Which of the move's jars the finger is at or heading for now: 0 the first, 1 the second.
    int Target() const { return target_; }

    static void DeclareFields(eng::FieldList<FirstLevelFinger>& f);

private:
    void Dismiss();
    void Place();
    eng::Vec2 CanvasPoint(int container) const;

    eng::Handle<eng::UiRect> _finger;
    int _stage = 1;
    float _glideSeconds = 0.3f;  ///< as the promo pilot's finger
    float _pressSeconds = 0.3f;
    float _restSeconds = 0.7f;
    int _expansionsPerFrame = 300;
    int _maxExpansions = 30000;

    eng::Handle<Brisk::SortPuzzle::InGamePresenter> presenter_;
    std::unique_ptr<Brisk::SortPuzzle::Solver> solver_;
    std::optional<Brisk::SortPuzzle::Move> move_;
    double shownSince_ = 0;
    int target_ = 0;
    bool done_ = false;
};
