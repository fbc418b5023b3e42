#pragma once
// Runs one puzzle level: optionally deals shuffled type ids into the containers, builds the
// model from the board view, hands the board to the opening effects, turns every container
// tap into a lift or a drop, announces each container a drop makes clear, and answers the
// cleared level with the clear popup one second after the landing that completed it.
// Keys: S starts the level (once), R reloads the scene (any time).
//
// What a tap does is asked of the rules core (BoardState) on a picture of the model taken at
// the tap; the presenter then plays that answer on the models and the views through its
// virtual steps, so a derived presenter can still change how a lift or a drop is shown.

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
    /// The board as the rules core sees it now: every container's type ids in board order,
    /// the capacity read at set-up and the lifted piece. Empty before set-up.
    BoardState RulesBoard() const;
    /// Board index of a container model, or -1 when it is not on this board.
    int IndexOf(const PieceContainerModelPtr& container) const;
    bool IsInitializedView() const { return _isInitializedView; }

    /// Level start: the random deal when enabled, then Setup().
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
    /// Starts Clear() when every container is clear or empty.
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

    eng::Handle<IInGameRootView> _rootView;
    std::shared_ptr<IInGameModel> _inGameModel;
    bool _isInitializedView = false;
    eng::EventStream<PieceContainerModelPtr> _onPutClearedContainer;
    eng::EventStream<void> onClearStarted_;
    eng::EventStream<PieceMove> onPieceMoved_;
    bool _isRandomize = false;
    int _randomizePieceColorCount = 12;
    int _randomizePieceCount = 4;
    int capacity_ = 0;  ///< read once from the tuning when the model is built
};

}  // namespace Brisk::SortPuzzle
