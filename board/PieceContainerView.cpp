#include "board/PieceContainerView.h"

#include "board/PieceView.h"
#include "platform/scene/World.h"
#include "platform/serialize/ComponentRegistry.h"
#include "platform/tween/Tween.h"
#include "puzzle/GlobalInspector.h"
#include "puzzle/InGameInputManager.h"

using Brisk::SortPuzzle::Const;
using Brisk::SortPuzzle::GlobalInspector;

void PieceContainerView::Setup(Brisk::SortPuzzle::PieceContainerModelPtr pieceContainerModel) {
    model_ = pieceContainerModel;
    Node().SetTag(Const::TouchTargetTag);
    Node().SetLayerByName(Const::PuzzleLayer);
    if (eng::SceneNode* cork = _cork.TryGet()) {
        cork->SetActive(false);
        _corkEffectPosYDiff = cork->Up() * 0.1f;
        cork->SetLocalPosition(cork->LocalPosition() + _corkEffectPosYDiff);
    }
}

void PieceContainerView::OnTouch() {
    if (auto* input = Brisk::SortPuzzle::InGameInputManager::I())
        input->TouchPieceContainer(Model());
}

eng::Vec3 PieceContainerView::GetPiecePutPos() const {
    auto model = Model();
    size_t n = model ? model->ContainPieces().size() : 0;
    if (n == 0 || n - 1 >= PiecePutPositions.size()) return {0, 0, 0};
    eng::SceneNode* slot = PiecePutPositions[n - 1].TryGet();
    return slot ? slot->Position() : eng::Vec3{0, 0, 0};
}

void PieceContainerView::ClearEffect() {
    isClosing_ = true;
    PlayClearEffect().Forget();
}

namespace {
bool AnyPieceMoving(const PieceContainerView& jar) {
    if (auto model = jar.Model())
        for (const auto& piece : model->ContainPieces())
            if (auto* view = dynamic_cast<PieceView*>(piece->View().TryGet());
                view && view->IsMoving())
                return true;
    return false;
}

// The closing effect as a free coroutine: it owns a Ref to the jar for its whole run, so a
// scene reload mid-effect ends it with DestroyedObjectError instead of touching freed memory.
eng::AsyncTask ClosingEffect(eng::Ref<PieceContainerView> jar,
                             eng::Handle<eng::ParticleEffect> confetti,
                             eng::Handle<eng::SceneNode> corkHandle, eng::Vec3 corkRaise) {
    co_await eng::Delay(
        eng::SecondsToMilliseconds(GlobalInspector::Values().ContainerWaitingForConfettiTime));
    if (eng::ParticleEffect* c = confetti.TryGet()) c->Play();

    co_await eng::Delay(
        eng::SecondsToMilliseconds(GlobalInspector::Values().ContainerWaitingForCorkTime));
    if (eng::SceneNode* cork = corkHandle.TryGet()) {
        cork->SetActive(true);
        float corkOn = GlobalInspector::Values().CorkOnTime;
        eng::TweenSequence seq = eng::Tween::Sequence();
        seq.Append(eng::Tween::LocalMove(cork, cork->LocalPosition() - corkRaise, corkOn));
        seq.Join(eng::Tween::LocalRotate(cork, eng::axis::Up * 360.0f * 3.0f, corkOn));
        co_await seq;
    }

    co_await eng::Delay(
        eng::SecondsToMilliseconds(GlobalInspector::Values().WaitingForFadeOutCorkTime));
    // A piece dropped before the one that finished the jar, from farther away, may still be
    // on its way: it lands first. Its move aims at where the slot was when it started, so
    // shrunk away with the jar in mid-flight it would end off its slot.
    while (AnyPieceMoving(*jar)) co_await eng::NextFrame();
    eng::SceneNode& node = jar->Node();
    if (auto model = jar->Model())
        for (const auto& piece : model->ContainPieces())
            if (auto* view = dynamic_cast<PieceView*>(piece->View().TryGet())) {
                view->CompleteOpeningTween();  // a local-space bounce must not run under the jar
                view->Node().SetParent(&node, true);
            }
    co_await eng::Tween::Scale(&node, {0, 0, 0}, 0.2f);
    jar->Node().SetActive(false);
}
}  // namespace

eng::AsyncTask PieceContainerView::PlayClearEffect() {
    return ClosingEffect(eng::Ref<PieceContainerView>(this), _confetti, _cork, _corkEffectPosYDiff);
}

void PieceContainerView::DeclareFields(eng::FieldList<PieceContainerView>& f) {
    f.Add("PieceMoveWayPoint", &PieceContainerView::PieceMoveWayPoint);
    f.Add("PiecePutPositions", &PieceContainerView::PiecePutPositions);
    f.Add("InitPieceIds", &PieceContainerView::InitPieceIds);
    f.Add("_confetti", &PieceContainerView::_confetti);
    f.Add("_cork", &PieceContainerView::_cork);
}
