/*
 * Turns the containers' start lists into placed piece views and keeps the result as a pair cache
 * for the opening effects. Setup fills that cache, SetupEffects hands it to the effects, and
 * LaunchInitEffects then awaits them in turn, so the three are meant to be called in this order.
 * During play, moves arrive as models, and the matching views are found by comparing model
 * pointers; a view can be found only once it has been linked to its model.
 */
#include "board/InGameRootView.h"

#include <stdexcept>
#include <string>

#include "platform/scene/World.h"
#include "platform/serialize/ComponentRegistry.h"
#include "puzzle/GlobalInspector.h"

namespace {
std::string SceneLabel() {
    return "scene \"" +
           (eng::World::HasCurrent() ? eng::World::Current().ActiveSceneName() : std::string("?")) +
           "\"";
}
}  // namespace

PieceContainerView* InGameRootView::ContainerView(size_t i) const {
    return i < Containers.size() ? dynamic_cast<PieceContainerView*>(Containers[i].TryGet())
                                 : nullptr;
}

Brisk::SortPuzzle::BoardFacts InGameRootView::Facts() const {
    Brisk::SortPuzzle::BoardFacts facts;
    facts.scene =
        eng::World::HasCurrent() ? eng::World::Current().ActiveSceneName() : std::string("?");
    facts.hasPieceTemplate = _pieceViewOriginal != nullptr;
    facts.lookCount = Brisk::SortPuzzle::GlobalInspector::Values().PieceViewModels.size();
    for (size_t i = 0; i < Containers.size(); ++i) {
        // An entry is added even for an unset container, so entry i describes container i.
        Brisk::SortPuzzle::ContainerFacts& c = facts.containers.emplace_back();
        PieceContainerView* view = ContainerView(i);
        c.isSet = view != nullptr;
        if (!view) continue;
        c.name = view->Node().Name();
        // The address serves as identity: a container listed twice gives two entries with equal
        // values.
        c.identity = view;
        c.startIds = view->InitPieceIds;
        for (const auto& slot : view->PiecePutPositions)
            c.putPositionSet.push_back(static_cast<bool>(slot));
    }
    return facts;
}

void InGameRootView::Setup() {
    // Check everything first: a broken board is not placed at all.
    Brisk::SortPuzzle::CheckBoard(Facts());

    // Make the pairs.
    Pieces.clear();
    // Filled locally and moved into the cache only when complete, so a throw inside the loop
    // leaves the former cache in place.
    std::vector<InitPiecePair> pairs;
    for (size_t i = 0; i < Containers.size(); ++i) {
        // Used without a null test, as the slots are used without a range test further down: both
        // rely on CheckBoard having thrown for such a board.
        PieceContainerView* c = ContainerView(i);
        InitPiecePair pair{Containers[i], {}};
        for (size_t k = 0; k < c->InitPieceIds.size(); ++k) {
            eng::SceneNode* node = GetWorld().Instantiate(*_pieceViewOriginal);
            PieceView* view = node->GetComponent<PieceView>();
            if (!view)
                throw BoardConfigurationError(
                    SceneLabel() + ": the piece view template has no PieceView component");
            // The new piece is not in the list yet, so size plus one numbers from 1 across all
            // containers: after a first container with 4 pieces, the second begins at Piece5.
            node->SetName("Piece" + std::to_string(Pieces.size() + 1));  // reports tell them apart
            Pieces.emplace_back(view);
            pair.Pieces.emplace_back(view);
        }
        pairs.push_back(std::move(pair));
    }
    _initPiecePairsCache = std::move(pairs);

    // Place them: slot k's world position, local rotation and local scale.
    for (const auto& pair : _initPiecePairsCache) {
        // The first loop already used this container as a PieceContainerView, so the cast needs no
        // test.
        auto* c = static_cast<PieceContainerView*>(pair.Container.Get());
        for (size_t k = 0; k < pair.Pieces.size(); ++k) {
            eng::SceneNode& slot = *c->PiecePutPositions[k];
            eng::SceneNode& piece = pair.Pieces[k]->Node();
            piece.SetPosition(slot.Position());
            piece.SetLocalEulerAngles(slot.LocalEulerAngles());
            piece.SetLocalScale(slot.LocalScale());
        }
    }
}

void InGameRootView::SetupEffects() {
    // Effects receive the cache itself, not a copy, so a later Setup would change what a kept
    // reference sees.
    for (const auto& effect : _startEffectViews)
        if (InGameStartEffectView* e = effect.TryGet()) e->Setup(_initPiecePairsCache);
}

eng::AsyncTask InGameRootView::LaunchInitEffects() {
    // Must precede the call: should RunEffects reach its end inside it, as an empty list allows,
    // setting the flag afterwards would leave it true for good.
    openingPlaying_ = true;
    return RunEffects(eng::Handle<InGameRootView>(this), _startEffectViews);
}

// Static, with both parameters by value, because the coroutine can outlive the board: it owns its
// copy of the list and reaches the board only through the handle.
eng::AsyncTask InGameRootView::RunEffects(eng::Handle<InGameRootView> self,
                                          std::vector<eng::Handle<InGameStartEffectView>> effects) {
    // The effects were set up with this board's pairs (the drop-in holds them by reference):
    // once the board is gone (a reload during an earlier effect) none of them is launched.
    for (const auto& effect : effects) {
        if (!self) co_return;
        if (InGameStartEffectView* e = effect.TryGet()) co_await e->LaunchStartEffect();
    }
    // Looked up once more, since the board may have gone during the last effect, after the loop's
    // final test.
    if (InGameRootView* root = self.TryGet()) root->openingPlaying_ = false;
}

void InGameRootView::PutPieceToContainer(const Brisk::SortPuzzle::PieceModelPtr& piece,
                                         const Brisk::SortPuzzle::PieceContainerModelPtr& container,
                                         bool isSameContainer) {
    PieceView* pieceView = FetchPieceView(piece);
    PieceContainerView* containerView = FetchPieceContainerView(container);
    if (!pieceView || !containerView) return;
    pieceView->PutToContainer(containerView, isSameContainer);
}

void InGameRootView::PickFromContainer(const Brisk::SortPuzzle::PieceModelPtr& piece) {
    if (PieceView* view = FetchPieceView(piece)) view->PickFromContainer();
}

PieceView* InGameRootView::FetchPieceView(const Brisk::SortPuzzle::PieceModelPtr& model) const {
    // A view without a model returns null from Model(), so a null argument would otherwise match
    // it. Comparing pointers rather than type ids keeps pieces of the same look apart.
    if (!model) return nullptr;
    for (const auto& h : Pieces)
        if (PieceView* v = h.TryGet(); v && v->Model() == model) return v;
    return nullptr;
}

PieceContainerView* InGameRootView::FetchPieceContainerView(
    const Brisk::SortPuzzle::PieceContainerModelPtr& model) const {
    // As with pieces, null would otherwise match the first container without a model.
    if (!model) return nullptr;
    for (size_t i = 0; i < Containers.size(); ++i)
        if (PieceContainerView* v = ContainerView(i); v && v->Model() == model) return v;
    return nullptr;
}

std::vector<std::pair<eng::Handle<Brisk::SortPuzzle::IPieceContainerView>,
                      std::vector<eng::Handle<Brisk::SortPuzzle::IPieceView>>>>
InGameRootView::GenerateFromInitPairs(const std::vector<InitPiecePair>& pairs) {
    std::vector<std::pair<eng::Handle<Brisk::SortPuzzle::IPieceContainerView>,
                          std::vector<eng::Handle<Brisk::SortPuzzle::IPieceView>>>>
        out;
    for (const auto& pair : pairs) {
        // Compares with every container taken so far: pairs for A, B, A throw at the third, and
        // the caller gets no partial list.
        for (const auto& existing : out)
            if (existing.first.Is(pair.Container))
                throw std::invalid_argument("a container view occurs twice in the initial pairs");
        out.emplace_back(pair.Container, pair.Pieces);
    }
    return out;
}

// Pieces, the pair cache and the opening flag are left out because they are produced at run time.
void InGameRootView::DeclareFields(eng::FieldList<InGameRootView>& f) {
    f.Add("_pieceViewOriginal", &InGameRootView::_pieceViewOriginal);
    f.Add("_startEffectViews", &InGameRootView::_startEffectViews);
    f.Add("Containers", &InGameRootView::Containers);
}
