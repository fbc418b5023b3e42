#pragma once
// The visible board: the container views the scene places and the piece views made for
// them when the level is set up. The presenter's way into the views: it creates and places
// the starting pieces, hands the containers with their pieces to the opening effects and
// runs those one after another, and finds the views of a piece or container model.

#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

#include "board/InGameStartEffectView.h"
#include "board/PieceContainerView.h"
#include "board/PieceView.h"
#include "platform/scene/Scene.h"

/// A scene's data breaks a stated limit of the board (too few put positions, too few ids
/// for the random deal). The message names the scene and the numbers.
class BoardConfigurationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class InGameRootView : public eng::Component {
public:
    /// Every container view of the level in board order (set in the scene).
    std::vector<eng::Handle<PieceContainerView>> Containers;
    /// Every piece view made by Setup.
    std::vector<eng::Handle<PieceView>> Pieces;

    /// Creates one piece view per entry of every container's InitPieceIds, places each at its
    /// container's put position of the same index and fills InitPiecePairsCache. Throws
    /// BoardConfigurationError (placing nothing) when a container has fewer put positions
    /// than starting pieces.
    void Setup();
    const std::vector<InitPiecePair>& InitPiecePairsCache() const { return _initPiecePairsCache; }
    /// Setup(InitPiecePairsCache) on every opening effect, in list order.
    void SetupEffects();
    /// Runs the opening effects one after another; completes after the last.
    eng::AsyncTask LaunchInitEffects();
    /// Starts the drop of the piece's view into the container's view; nothing when either
    /// has no view.
    void PutPieceToContainer(const Brisk::SortPuzzle::PieceModelPtr& piece,
                             const Brisk::SortPuzzle::PieceContainerModelPtr& container, bool isSameContainer);
    /// Starts the lift of the piece's view; nothing when it has none.
    void PickFromContainer(const Brisk::SortPuzzle::PieceModelPtr& piece);
    /// Container view -> its pieces, in pair order. Throws std::invalid_argument when a
    /// container occurs twice.
    static std::vector<std::pair<eng::Handle<PieceContainerView>, std::vector<eng::Handle<PieceView>>>>
    GenerateFromInitPairs(const std::vector<InitPiecePair>& pairs);

    static void DeclareFields(eng::FieldList<InGameRootView>& f);

protected:
    PieceView* FetchPieceView(const Brisk::SortPuzzle::PieceModelPtr& model) const;
    PieceContainerView* FetchPieceContainerView(const Brisk::SortPuzzle::PieceContainerModelPtr& model) const;

private:
    static eng::AsyncTask RunEffects(std::vector<eng::Handle<InGameStartEffectView>> effects);

    std::shared_ptr<eng::NodeTemplate> _pieceViewOriginal;
    std::vector<eng::Handle<InGameStartEffectView>> _startEffectViews;
    std::vector<InitPiecePair> _initPiecePairsCache;
};
