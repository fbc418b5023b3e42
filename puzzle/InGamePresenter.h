#pragma once
// Runs one puzzle level: asks the level's deal source for its board (DealSource.h),
// optionally deals shuffled type ids into the containers, builds the model from the board
// view, hands the board to the opening effects, turns every container tap into a lift or a
// drop, announces each container a drop makes clear, and answers the cleared level with the
// clear popup one second after the landing that completed it.
// Keys: S starts the level (once), R reloads the scene (any time).
//
// One board, one transition: the presenter keeps the level's BoardState (the rules core), and
// only BoardState::Tap changes it. Each tap is played on that state first; the piece and
// container models and the views then follow its outcome through the virtual steps, so a
// derived presenter can still change how a lift or a drop is shown. Debug builds check after
// every landing that the models read back as that state.
//
// The level is cleared when no piece is lifted and every container is clear or empty. A board
// that starts so (every container clear or empty, or no container at all) is cleared at its
// start: the clear sequence starts in the level start and the popup shows one second later, as
// after any clear, so such a level can always be left by Next. A board holding a type in no
// whole number of containers is not refused (small QA and test boards are like that): it
// plays as any other, can never be cleared, and is left by R or Restart.

#include <memory>

#include "platform/flow/AsyncTask.h"
#include "platform/flow/EventStream.h"
#include "platform/scene/Component.h"
#include "platform/serialize/FieldListFwd.h"
#include "puzzle/BoardViewContract.h"
#include "puzzle/PuzzleModel.h"
#include "puzzle/rules/BoardState.h"

namespace Brisk::SortPuzzle {

class InGamePresenter : public eng::Component {
public:
    /// One value each time a drop makes its target container clear, at the tap (before the
    /// piece's move starts). A subscriber that throws does not stop the drop: the drop
    /// finishes and the error goes to the task error hook (subscribers after it miss the
    /// value, as with any stream).
    eng::EventStream<PieceContainerModelPtr>& OnPutClearedContainer() {
        return _onPutClearedContainer;
    }
    /// What a tap did, for tools and tests (the QA harness's report).
    struct PieceMove {
        enum class Kind { Lift, Drop, Home } kind;
        PieceContainerModelPtr container;  ///< source of a lift, target of a drop or a send-home
    };
    eng::EventStream<PieceMove>& OnPieceMoved() { return onPieceMoved_; }
    /// Turns the random deal on or off; counts only before the level's start step.
    void SetRandomize(bool on) { _isRandomize = on; }
    bool IsRandomize() const { return _isRandomize; }
    /// For tools and tests: one value each time the clear sequence starts.
    eng::EventStream<void>& OnClearStarted() { return onClearStarted_; }

    /// The board model (after set-up), or nullptr.
    const std::shared_ptr<IInGameModel>& Model() const { return _inGameModel; }
    /// The level's board: every container's type ids in board order, the capacity read at
    /// set-up and the lifted piece. Empty before set-up. The reference stays valid for the
    /// presenter's lifetime; its value changes at every tap that does something.
    const BoardState& RulesBoard() const { return board_; }
    /// Board index of a container model, or -1 when it is not on this board.
    int IndexOf(const PieceContainerModelPtr& container) const;
    bool IsInitializedView() const { return _isInitializedView; }

    /// Level start: the deal source's board (when the scene has a source), the random deal
    /// when enabled, then Setup(); a board that starts cleared starts the clear sequence.
    void Start() override;
    /// R reloads the active scene; S starts the level once.
    void Update() override;
    /// Builds the model, subscribes to taps, places the board and prepares the opening effects.
    virtual void Setup();

    static void DeclareFields(eng::FieldList<InGamePresenter>& f);

protected:
    bool _canInput() const { return !_isGameClear; }
    virtual void OnTouchPieceContainer(PieceContainerModelPtr container);
    virtual void OnPutPickingPiece(PieceContainerModelPtr container);
    virtual void OnPickPieceFromContainer(PieceContainerModelPtr container);
    virtual void PutPiece(PieceContainerModelPtr container);
    /// Starts Clear() when nothing is lifted and every container is clear or empty.
    void CheckIsGameClear();
    /// Waits 1000 ms of game time, then shows the clear popup. A presenter destroyed during
    /// the wait (the scene was reloaded) ends the sequence quietly: its level is gone.
    eng::AsyncTask Clear();

    bool _isGameClear = false;

private:
    void StartGame();
    void SetupModelsFromView();
    void RandomizeInitPieceIds();
    static eng::AsyncTask ClearSequence(eng::Handle<InGamePresenter> self);
    /// The board as the models hold it (what the level's board must read back as).
    BoardState ModelBoard() const;
    /// Debug builds: stops the program with both boards when the models drifted from board_.
    void CheckModelsFollowTheBoard() const;

    eng::Handle<IInGameRootView> _rootView;
    std::shared_ptr<IInGameModel> _inGameModel;
    bool _isInitializedView = false;
    eng::EventStream<PieceContainerModelPtr> _onPutClearedContainer;
    eng::EventStream<void> onClearStarted_;
    eng::EventStream<PieceMove> onPieceMoved_;
    bool _isRandomize = false;
    int _randomizePieceColorCount = 12;
    int _randomizePieceCount = 4;
    BoardState board_;              ///< the level's board; only its Tap changes it after set-up
    bool playingTap_ = false;       ///< a tap's outcome is being played on the models and views
    bool landedDuringTap_ = false;  ///< a landing came meanwhile: its check waits for the end
};

}  // namespace Brisk::SortPuzzle
