#pragma once
// What the puzzle model and the presenter need of the board's views, and what crosses from
// the board view to the opening effects. board/ implements these components and registers
// them for scene files; puzzle/ knows only this header, so the rules never link the views.
//
// Each member here is relied on by the model or the presenter exactly as written; the
// implementations add their own members (way points, put positions, corks) beside them.

#include <vector>

#include "platform/flow/AsyncTask.h"
#include "platform/flow/EventStream.h"
#include "platform/scene/Component.h"
#include "puzzle/PuzzleModel.h"
#include "puzzle/rules/BoardCheck.h"

namespace Brisk::SortPuzzle {
class IPieceContainerView;

/// The view of one piece.
class IPieceView : public eng::Component {
public:
    /// The container the piece stands in or is moving into; none while it is lifted.
    eng::Handle<IPieceContainerView> ContainedTarget;

    /// Links the view to its model and builds the piece's look from the model's TypeId;
    /// called once, after the type id is set.
    virtual void Setup(PieceModelPtr model) = 0;
    /// Starts the lift to the way point of the container the piece stands in and returns at
    /// once; a lift reports no landing.
    virtual void PickFromContainer() = 0;
};

/// The view of one container.
class IPieceContainerView : public eng::Component {
public:
    /// Type ids of the starting pieces, bottom first. The scene fixes the length (how many
    /// pieces the container starts with); the random deal overwrites the values only.
    std::vector<int> InitPieceIds;
    /// Publishes a piece view each time that piece's move into this container ends (also when
    /// the next move of the same piece cuts it short); subscribers run in subscription order.
    eng::EventStream<IPieceView*> OnFinishMoveToContainer;

    /// Links the view to its model and prepares the container for play; called once, after
    /// the model's own Setup.
    virtual void Setup(PieceContainerModelPtr model) = 0;
    /// The model given to Setup (non-owning), or nullptr.
    virtual PieceContainerModelPtr Model() const = 0;
    /// Starts the closing effect fire-and-forget and returns at once.
    virtual void ClearEffect() = 0;
};

/// One container and the pieces it holds when the level starts (element k in slot k, 0 at
/// the bottom). The board view makes one per container, in board order.
struct InitPiecePair {
    eng::Handle<IPieceContainerView> Container;
    std::vector<eng::Handle<IPieceView>> Pieces;
};

/// The opening-effect contract. Setup is called once per level, after every starting piece
/// stands at its put position and the model is built: an effect may hide, re-parent or
/// record, but starts no animation. LaunchStartEffect is called once, after Setup, when the
/// game starts; the board view awaits it before launching the next effect of its list.
/// Nothing here blocks taps.
class IInGameStartEffectView {
public:
    virtual ~IInGameStartEffectView() = default;
    /// `pairs` is the board view's own cache and lives as long as the board view.
    virtual void Setup(const std::vector<InitPiecePair>& pairs) = 0;
    /// Runs the effect; the task completes when it is over.
    virtual eng::AsyncTask LaunchStartEffect() = 0;
};

/// Scene component base of every opening effect; the board view lists effects through it.
class InGameStartEffectView : public eng::Component, public IInGameStartEffectView {};

/// The board view: the presenter's way into the views.
class IInGameRootView : public eng::Component {
public:
    /// Every container view of the level, in board order; that order is used everywhere
    /// (random deal, model, pairs).
    std::vector<eng::Handle<IPieceContainerView>> Containers;

    /// Creates one piece view for every entry of every container's InitPieceIds, in board
    /// order, places each at its container's put position of the same index and fills
    /// InitPiecePairsCache. Throws BoardConfigurationError, placing nothing, on a broken board.
    virtual void Setup() = 0;
    /// The pairs made by Setup, one per container, in board order.
    virtual const std::vector<InitPiecePair>& InitPiecePairsCache() const = 0;
    /// Setup(InitPiecePairsCache) on every opening effect, in list order.
    virtual void SetupEffects() = 0;
    /// Runs the opening effects one after another; completes after the last one.
    virtual eng::AsyncTask LaunchInitEffects() = 0;
    /// Starts the drop of the piece's view into the container's view and returns at once;
    /// isSameContainer: straight back into its own slot, without the travel leg. The target
    /// publishes the piece once on OnFinishMoveToContainer when the drop ends or is cut short.
    /// Nothing happens when no view shows the piece or the container.
    virtual void PutPieceToContainer(const PieceModelPtr& piece,
                                     const PieceContainerModelPtr& container,
                                     bool isSameContainer) = 0;
};

}  // namespace Brisk::SortPuzzle
