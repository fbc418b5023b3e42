/*
 * Moves a piece between jars with world-space tweens and tells where it stands. Lift and drop both
 * announce themselves, finish the opening tween and the previous move, and only then read
 * positions and start a sequence kept in _moveTweenCache. That handle also decides IsMoving and
 * through it RestingSlot. ContainedTarget changes as a move starts, not as it ends, so during a
 * drop it already names the destination.
 */
#include "board/PieceView.h"

#include <algorithm>
#include <string>

#include "board/InGameRootView.h"
#include "board/PieceContainerView.h"
#include "platform/scene/World.h"
#include "platform/tween/Tween.h"
#include "puzzle/GlobalInspector.h"

using Brisk::SortPuzzle::GlobalInspector;

void PieceView::Setup(Brisk::SortPuzzle::PieceModelPtr model) {
    model_ = model;
    const GlobalInspector& tuning = GlobalInspector::Values();
    auto look = tuning.PieceViewModelFor(model->TypeId());
    if (!look)
        throw BoardConfigurationError(
            Brisk::SortPuzzle::NoLookMessage(model->TypeId(), tuning.PieceViewModels.size()));
    look_ = eng::Handle<eng::SceneNode>(GetWorld().Instantiate(*look, &Node()));
}

PieceContainerView* PieceView::ContainedContainer() const {
    return dynamic_cast<PieceContainerView*>(ContainedTarget.TryGet());
}

int PieceView::RestingSlot() const {
    // During a drop ContainedTarget already names the destination, so without this test a piece in
    // flight would count as resting there.
    if (IsMoving()) return -1;
    PieceContainerView* container = ContainedContainer();
    auto model = Model();
    auto containerModel = container ? container->Model() : nullptr;
    if (!model || !containerModel) return -1;
    const auto& pieces = containerModel->ContainPieces();
    for (size_t k = 0; k < pieces.size(); ++k)
        if (pieces[k] == model) return static_cast<int>(k);
    return -1;
}

void PieceView::CompleteOpeningTween() {
    if (openingTween_.IsActive()) openingTween_.Complete();
    openingTween_ = {};
}

void PieceView::PickFromContainer() {
    OnMoveStarting.Publish({this, ContainedContainer(), true});
    CompleteOpeningTween();
    // Ends a drop still running, so its landing is published while ContainedTarget still names
    // that jar.
    if (_moveTweenCache.IsActive()) _moveTweenCache.Complete();
    PieceContainerView* from = ContainedContainer();
    if (!from || !from->PieceMoveWayPoint)
        return;  // hovering already, or a jar without a way point
    const GlobalInspector& tuning = GlobalInspector::Values();
    eng::Vec3 w = from->PieceMoveWayPoint->Position();
    // A way point 3 units away at speed 6 gives 0.5 s.
    float duration = CalcMoveTime(Node().Position(), w, tuning.PickOrPutPieceSpeed);
    eng::TweenSequence seq = eng::Tween::Sequence();
    seq.Append(eng::Tween::Move(&Node(), w, duration)
                   .SetEase(eng::Ease::InOutElastic, 1, tuning.ElasticPeriod));
    _moveTweenCache = seq;
    // Cleared as the lift starts, so a second pick finds no jar: it completes this lift at once
    // and returns.
    ContainedTarget = nullptr;
}

void PieceView::PutToContainer(PieceContainerView* container, bool isSameContainer) {
    OnMoveStarting.Publish({this, container, false});
    CompleteOpeningTween();
    if (_moveTweenCache.IsActive()) _moveTweenCache.Complete();
    ContainedTarget = eng::Handle<Brisk::SortPuzzle::IPieceContainerView>(container);
    const GlobalInspector& tuning = GlobalInspector::Values();
    eng::Vec3 here = Node().Position();
    eng::Vec3 w = container->PieceMoveWayPoint ? container->PieceMoveWayPoint->Position() : here;
    // The slot is that of the model's top piece, so the model must already hold this piece: with
    // three pieces inside, it is the put position at index 2. It is read once, so a jar that moves
    // later is not followed.
    eng::Vec3 s = container->GetPiecePutPos();
    float travel = CalcMoveTime(here, w, tuning.MovePieceSpeed);
    float fall = CalcMoveTime(w, s, tuning.PickOrPutPieceSpeed);

    eng::TweenSequence seq = eng::Tween::Sequence();
    // Within the same jar the piece falls from where it is, yet the fall is still timed from the
    // way point.
    if (!isSameContainer)
        seq.Append(eng::Tween::Move(&Node(), w, travel).SetEase(eng::Ease::Linear));
    // The bounce curve takes no amplitude or period; they are passed as the game always did.
    seq.Append(
        eng::Tween::Move(&Node(), s, fall).SetEase(eng::Ease::OutBounce, 1, tuning.ElasticPeriod));
    eng::Handle<PieceView> self(this);
    eng::Handle<PieceContainerView> target(container);
    // Captures handles, not pointers: if either view is destroyed before the end, no landing is
    // published.
    seq.OnComplete([self, target] {
        PieceContainerView* c = target.TryGet();
        PieceView* p = self.TryGet();
        if (c && p) c->OnFinishMoveToContainer.Publish(p);
    });
    _moveTweenCache = seq;
}

PieceContainerView* PieceView::GetClosestContainer(
    const std::vector<eng::Handle<PieceContainerView>>& containers) const {
    std::vector<std::pair<float, PieceContainerView*>> byDistance;
    eng::Vec3 here = Node().Position();
    for (const auto& h : containers)
        if (PieceContainerView* c = h.TryGet())
            byDistance.emplace_back(glm::distance(here, c->Node().Position()), c);
    std::stable_sort(byDistance.begin(), byDistance.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return byDistance.empty() ? nullptr : byDistance.front().second;
}

float PieceView::CalcMoveTime(const eng::Vec3& pos1, const eng::Vec3& pos2, float speed) {
    return glm::distance(pos1, pos2) / speed;
}

float Util::CalcPickOrPutTime(const eng::Vec3& pos1, const eng::Vec3& pos2) {
    return GlobalInspector::Values().PickOrPutPieceSpeed / glm::distance(pos1, pos2);
}
