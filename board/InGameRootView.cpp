#include "board/InGameRootView.h"

#include <stdexcept>
#include <string>

#include "platform/scene/World.h"
#include "platform/serialize/ComponentRegistry.h"

namespace {
std::string SceneLabel() {
    return "scene \"" + (eng::World::HasCurrent() ? eng::World::Current().ActiveSceneName() : std::string("?")) + "\"";
}
}  // namespace

void InGameRootView::Setup() {
    // Check everything first: a broken board is not placed at all.
    size_t total = 0;
    for (size_t i = 0; i < Containers.size(); ++i) {
        PieceContainerView* c = Containers[i].TryGet();
        if (!c) throw BoardConfigurationError(SceneLabel() + ": InGameRootView.Containers[" + std::to_string(i) + "] is not set");
        if (c->PiecePutPositions.size() < c->InitPieceIds.size())
            throw BoardConfigurationError(SceneLabel() + ": container " + std::to_string(i + 1) + " (\"" +
                                          c->Node().Name() + "\") starts with " +
                                          std::to_string(c->InitPieceIds.size()) + " pieces but has " +
                                          std::to_string(c->PiecePutPositions.size()) + " put positions");
        for (size_t k = 0; k < c->InitPieceIds.size(); ++k)
            if (!c->PiecePutPositions[k])
                throw BoardConfigurationError(SceneLabel() + ": container " + std::to_string(i + 1) + " (\"" +
                                              c->Node().Name() + "\") put position " + std::to_string(k) + " is not set");
        total += c->InitPieceIds.size();
    }
    if (total > 0 && !_pieceViewOriginal)
        throw BoardConfigurationError(SceneLabel() + ": InGameRootView has no _pieceViewOriginal");

    // Make the pairs.
    Pieces.clear();
    std::vector<InitPiecePair> pairs;
    for (const auto& containerHandle : Containers) {
        PieceContainerView* c = containerHandle.Get();
        InitPiecePair pair{containerHandle, {}};
        for (size_t k = 0; k < c->InitPieceIds.size(); ++k) {
            eng::SceneNode* node = GetWorld().Instantiate(*_pieceViewOriginal);
            PieceView* view = node->GetComponent<PieceView>();
            if (!view) throw BoardConfigurationError(SceneLabel() + ": the piece view template has no PieceView component");
            Pieces.emplace_back(view);
            pair.Pieces.emplace_back(view);
        }
        pairs.push_back(std::move(pair));
    }
    _initPiecePairsCache = std::move(pairs);

    // Place them: slot k's world position, local rotation and local scale.
    for (const auto& pair : _initPiecePairsCache) {
        PieceContainerView* c = pair.Container.Get();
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
    for (const auto& effect : _startEffectViews)
        if (InGameStartEffectView* e = effect.TryGet()) e->Setup(_initPiecePairsCache);
}

eng::AsyncTask InGameRootView::LaunchInitEffects() { return RunEffects(_startEffectViews); }

eng::AsyncTask InGameRootView::RunEffects(std::vector<eng::Handle<InGameStartEffectView>> effects) {
    for (const auto& effect : effects)
        if (InGameStartEffectView* e = effect.TryGet()) co_await e->LaunchStartEffect();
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
    if (!model) return nullptr;
    for (const auto& h : Pieces)
        if (PieceView* v = h.TryGet(); v && v->Model() == model) return v;
    return nullptr;
}

PieceContainerView* InGameRootView::FetchPieceContainerView(
    const Brisk::SortPuzzle::PieceContainerModelPtr& model) const {
    if (!model) return nullptr;
    for (const auto& h : Containers)
        if (PieceContainerView* v = h.TryGet(); v && v->Model() == model) return v;
    return nullptr;
}

std::vector<std::pair<eng::Handle<PieceContainerView>, std::vector<eng::Handle<PieceView>>>>
InGameRootView::GenerateFromInitPairs(const std::vector<InitPiecePair>& pairs) {
    std::vector<std::pair<eng::Handle<PieceContainerView>, std::vector<eng::Handle<PieceView>>>> out;
    for (const auto& pair : pairs) {
        for (const auto& existing : out)
            if (existing.first.Is(pair.Container))
                throw std::invalid_argument("a container view occurs twice in the initial pairs");
        out.emplace_back(pair.Container, pair.Pieces);
    }
    return out;
}

void InGameRootView::DeclareFields(eng::FieldList<InGameRootView>& f) {
    f.Add("_pieceViewOriginal", &InGameRootView::_pieceViewOriginal);
    f.Add("_startEffectViews", &InGameRootView::_startEffectViews);
    f.Add("Containers", &InGameRootView::Containers);
}
