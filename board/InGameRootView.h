#pragma once
// The visible board: the container views the scene places and the piece views made for
// them when the level is set up. The presenter's way into the views: it creates and places
// the starting pieces, hands the containers with their pieces to the opening effects and
// runs those one after another, and finds the views of a piece or container model.

#include <memory>
#include <vector>

#include "board/PieceContainerView.h"
#include "board/PieceView.h"
#include "platform/scene/Scene.h"
#include "puzzle/BoardViewContract.h"

using Brisk::SortPuzzle::BoardConfigurationError;
using Brisk::SortPuzzle::InGameStartEffectView;
using Brisk::SortPuzzle::InitPiecePair;

class InGameRootView : public Brisk::SortPuzzle::IInGameRootView {
public:
    // Containers (every container view in board order) is declared by the contract.
    /// Every piece view made by Setup.
    std::vector<eng::Handle<PieceView>> Pieces;

    /// Container i as this board's own view type, or nullptr when it is unset, destroyed or
    /// of another type.
    PieceContainerView* ContainerView(size_t i) const;

    /// Creates one piece view per entry of every container's InitPieceIds (named Piece1,
    /// Piece2, ... in board order), places each at its container's put position of the same
    /// index and fills InitPiecePairsCache. Throws
    /// BoardConfigurationError (placing nothing) on a broken board: the one board check of
    /// puzzle/rules/BoardCheck.h, which the harness's --deal check shares.
    void Setup() override;
    const std::vector<InitPiecePair>& InitPiecePairsCache() const override {
        return _initPiecePairsCache;
    }
    /// Setup(InitPiecePairsCache) on every opening effect, in list order.
    void SetupEffects() override;
    /// The opening effects, in the order they run.
    const std::vector<eng::Handle<InGameStartEffectView>>& StartEffectViews() const {
        return _startEffectViews;
    }
    /// Replaces the opening effects; counts only before SetupEffects (a level picks its opening).
    void SetStartEffectViews(std::vector<eng::Handle<InGameStartEffectView>> effects) {
        _startEffectViews = std::move(effects);
    }
    /// Runs the opening effects one after another; completes after the last.
    eng::AsyncTask LaunchInitEffects() override;
    /// From LaunchInitEffects until the last effect has ended (an effect that fails leaves it
    /// set: the level never finished opening). What waits for a quiet board reads it.
    bool OpeningPlaying() const { return openingPlaying_; }
    /// Starts the drop of the piece's view into the container's view; nothing when either
    /// has no view.
    void PutPieceToContainer(const Brisk::SortPuzzle::PieceModelPtr& piece,
                             const Brisk::SortPuzzle::PieceContainerModelPtr& container,
                             bool isSameContainer) override;
    /// The facts the board check reads, with the current start lists.
    Brisk::SortPuzzle::BoardFacts Facts() const;
    /// Starts the lift of the piece's view; nothing when it has none.
    void PickFromContainer(const Brisk::SortPuzzle::PieceModelPtr& piece);
    /// Container view -> its pieces, in pair order. Throws std::invalid_argument when a
    /// container occurs twice.
    static std::vector<std::pair<eng::Handle<Brisk::SortPuzzle::IPieceContainerView>,
                                 std::vector<eng::Handle<Brisk::SortPuzzle::IPieceView>>>>
    GenerateFromInitPairs(const std::vector<InitPiecePair>& pairs);

    static void DeclareFields(eng::FieldList<InGameRootView>& f);

protected:
    PieceView* FetchPieceView(const Brisk::SortPuzzle::PieceModelPtr& model) const;
    PieceContainerView* FetchPieceContainerView(
        const Brisk::SortPuzzle::PieceContainerModelPtr& model) const;

private:
    static eng::AsyncTask RunEffects(eng::Handle<InGameRootView> self,
                                     std::vector<eng::Handle<InGameStartEffectView>> effects);

    std::shared_ptr<eng::NodeTemplate> _pieceViewOriginal;
    std::vector<eng::Handle<InGameStartEffectView>> _startEffectViews;
    std::vector<InitPiecePair> _initPiecePairsCache;
    bool openingPlaying_ = false;
};
