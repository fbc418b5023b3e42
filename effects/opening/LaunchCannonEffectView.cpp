/*
 * Opens a level by hiding the jars below a cannon and shooting them one after another to the
 * places recorded in Setup. While a jar is hidden or flying, its resting pieces are children of
 * its node so that they travel with it; on arrival they are let go again. Each jar's stage tells
 * the launch coroutine and the move handler who acts next: a player's move on a jar or one of its
 * pieces puts that jar in place at once, and the coroutine then skips its shot. Setup must run
 * before the launch.
 */
#include "effects/opening/LaunchCannonEffectView.h"

#include <algorithm>

#include "platform/flow/AsyncTask.h"
#include "platform/serialize/ComponentRegistry.h"
#include "platform/tween/Tween.h"

using Brisk::SortPuzzle::BoardConfigurationError;
using Brisk::SortPuzzle::InitPiecePair;

namespace {
// The jars wait this far below where the cannon stood when the launch began.
const eng::Vec3 kBelowCannon{0, -3, 0};
// The cannon's top faces the camera while it turns in the board's plane.
const eng::Vec3 kCannonUp{0, 0, -1};
// Shots returns as soon as the last jar has taken off, so this pause runs alongside that last
// flight.
constexpr int64_t kTailMilliseconds = 1000;
}  // namespace

void LaunchCannonEffectView::Setup(const std::vector<InitPiecePair>& pairs) {
    // Undoes an earlier Setup first. Pieces must be released while the old poses and jar states
    // still exist, since ReleaseAll indexes both; old subscriptions are dropped so that a move
    // isn't handled twice.
    for (size_t i = 0; i < jars_.size(); ++i) ReleaseAll(i);
    for (auto& s : moveSubscriptions_) s.Dispose();
    moveSubscriptions_.clear();
    lifted_.clear();

    std::vector<eng::Handle<PieceContainerView>> containers;
    eng::Handle<LaunchCannonEffectView> self(this);
    for (const InitPiecePair& pair : pairs) {
        auto jar = eng::HandleCast<PieceContainerView>(pair.Container);
        if (!jar)
            throw BoardConfigurationError(
                "LaunchCannonEffectView: a container of the board is not a PieceContainerView");
        containers.push_back(jar);
        for (const auto& handle : pair.Pieces)
            if (auto* piece = dynamic_cast<PieceView*>(handle.TryGet()))
                moveSubscriptions_.push_back(
                    piece->OnMoveStarting.Subscribe(*this, [self](const PieceMoveStart& m) {
                        if (LaunchCannonEffectView* cannon = self.TryGet())
                            cannon->OnPieceMoveStarting(m);
                    }));
    }
    SetContainersInside(containers);
}

void LaunchCannonEffectView::SetContainersInside(
    const std::vector<eng::Handle<PieceContainerView>>& containers) {
    // The two lists grow in step: index i names the same jar in both, and lifted_ stores that
    // index too. Place and scale are recorded here, before the launch shrinks and moves the jar.
    _containerPoses.clear();
    jars_.clear();
    for (const auto& jar : containers) {
        _containerPoses.emplace_back(jar, jar->Node().Position());
        jars_.emplace_back();
        jars_.back().scale = jar->Node().LocalScale();
        TakeRestingPieces(_containerPoses.size() - 1);
    }
}

// Makes the jar's resting pieces children of its node and remembers them in held. It can be called
// again safely for the list: a piece taken earlier already has a parent and is passed over, so it
// isn't listed twice.
void LaunchCannonEffectView::TakeRestingPieces(size_t i) {
    PieceContainerView& jar = *_containerPoses[i].first;
    auto model = jar.Model();
    if (!model || jar.IsClosing()) return;
    for (const auto& pieceModel : model->ContainPieces()) {
        auto* piece = dynamic_cast<PieceView*>(pieceModel->View().TryGet());
        // Only pieces at rest in this jar and owned by no other node: a piece in motion keeps
        // its move, a piece a closing jar took in stays there.
        if (!piece || piece->ContainedContainer() != &jar || piece->RestingSlot() < 0 ||
            piece->Node().Parent())
            continue;
        piece->CompleteOpeningTween();
        piece->Node().SetParent(&jar.Node(), true);
        jars_[i].held.emplace_back(piece);
    }
}

int LaunchCannonEffectView::IndexOf(const PieceContainerView* jar) const {
    // Null is refused first, because the handle of a vanished jar also yields null and would match
    // it.
    if (!jar) return -1;
    for (size_t i = 0; i < _containerPoses.size(); ++i)
        if (_containerPoses[i].first.TryGet() == jar) return static_cast<int>(i);
    return -1;
}

eng::AsyncTask LaunchCannonEffectView::LaunchStartEffect() {
    return Launch(eng::Ref<LaunchCannonEffectView>(this));
}

eng::AsyncTask LaunchCannonEffectView::Launch(eng::Ref<LaunchCannonEffectView> self) {
    co_await self->LaunchContainers();
    co_await eng::Delay(kTailMilliseconds);
    // Flights longer than the tail: the next effect starts once every jar has let its pieces go.
    for (size_t i = 0; i < self->jars_.size(); ++i)
        if (self->jars_[i].stage == Stage::Flying) co_await self->jars_[i].flight;
}

eng::AsyncTask LaunchCannonEffectView::LaunchContainers() {
    return Shots(eng::Ref<LaunchCannonEffectView>(this));
}

eng::AsyncTask LaunchCannonEffectView::Shots(eng::Ref<LaunchCannonEffectView> self) {
    const size_t count = self->_containerPoses.size();
    // With no jars the cannon isn't touched at all.
    if (count == 0) co_return;

    // Hiding, all in this frame: every open jar, with the pieces at rest in it, shrinks to
    // nothing below the cannon.
    const eng::Vec3 hidePoint = self->_cannon->Position() + kBelowCannon;
    for (size_t i = 0; i < count; ++i) {
        PieceContainerView& jar = *self->_containerPoses[i].first;
        if (jar.IsClosing()) continue;
        if (self->InUse(i)) {
            self->ReleaseAll(i);  // in place already: it lets its pieces go at once
            continue;
        }
        // Taken again because pieces may have come to rest since Setup. This has to precede the
        // move below, or those pieces would stay behind on the board.
        self->TakeRestingPieces(i);
        jar.Node().SetPosition(hidePoint);
        jar.Node().SetLocalScale({0, 0, 0});
        self->jars_[i].stage = Stage::Waiting;
    }

    eng::TweenHandle current;
    for (size_t i = 0; i < count; ++i) {
        const eng::Vec3 place = self->_containerPoses[i].second;
        const float span = self->_launchSpanSeconds;
        const float moveSeconds = self->_launchedContainerMoveSeconds;
        const float down = self->_downSpaceSpan;

        eng::SceneNode* cannon = self->_cannon.Get();
        const eng::Vec3 c = cannon->Position();
        // The cannon steps down when the place isn't more than down above it. With the cannon at y
        // 0 and down 2, a place at y 3 needs no step, while one at y 1 sends the cannon to y -2.
        // There is at most one step per jar.
        if (!(place.y - c.y > down))
            co_await eng::Tween::MoveY(cannon, c.y - down, moveSeconds).SetEase(eng::Ease::Linear);

        if (current.IsActive()) current.Complete();
        cannon = self->_cannon.Get();
        // Taking the cannon's own z keeps the aim in its plane, so it turns without tilting toward
        // or away from the camera.
        const eng::Vec3 aimAt{place.x, place.y, cannon->Position().z};
        eng::TweenSequence aim = eng::Tween::Sequence();
        aim.Append(eng::Tween::LookAt(cannon, aimAt, span, kCannonUp));
        // Joined, so the turn and the recoil run together and aiming takes one span, not two.
        aim.Join(eng::Tween::PunchScale(cannon, {0, 0, 0.5f}, span, 1, 1.0f).SetRelative(true));
        current = aim;
        co_await current;

        // A jar a move already put in place (or a closing one) is aimed at but not shot again.
        JarState& state = self->jars_[i];
        // Checked only after the waits above, during which OnPieceMoveStarting may have put this
        // jar in place.
        if (state.stage != Stage::Waiting) continue;
        eng::SceneNode& node = self->_containerPoses[i].first->Node();
        eng::TweenSequence flight = eng::Tween::Sequence();
        flight.Append(eng::Tween::Move(&node, place, moveSeconds).SetEase(eng::Ease::Linear));
        flight.Join(eng::Tween::Scale(&node, state.scale, moveSeconds).SetEase(eng::Ease::OutBack));
        eng::Handle<LaunchCannonEffectView> handle(self.Get());
        // The callback carries a handle and an index rather than a reference to the state, because
        // another Setup can rebuild jars_ before the flight ends.
        flight.OnComplete([handle, i] {
            if (LaunchCannonEffectView* effect = handle.TryGet()) effect->FlightEnded(i);
        });
        // Kept so that PutInPlace can finish the flight early and Launch can wait for it. It isn't
        // awaited here: the cannon turns to the next jar while this one is in the air.
        state.flight = flight;
        state.stage = Stage::Flying;
    }
    current = {};
}

// A jar is in use when one of its pieces is moving, or when a piece lifted from it has no target
// container yet. Hiding such a jar would pull it away in the middle of a move.
bool LaunchCannonEffectView::InUse(size_t i) const {
    PieceContainerView* jar = _containerPoses[i].first.TryGet();
    auto model = jar ? jar->Model() : nullptr;
    if (model)
        for (const auto& pieceModel : model->ContainPieces())
            if (auto* piece = dynamic_cast<PieceView*>(pieceModel->View().TryGet());
                piece && piece->ContainedContainer() == jar && piece->IsMoving())
                return true;
    return std::any_of(lifted_.begin(), lifted_.end(), [&](const auto& entry) {
        const PieceView* piece = entry.first.TryGet();
        return entry.second == i && piece && !piece->ContainedTarget;
    });
}

void LaunchCannonEffectView::OnPieceMoveStarting(const PieceMoveStart& move) {
    // Drops entries of vanished pieces and any earlier entry of this piece, so a piece is listed
    // at most once, and only while its latest move is a lift.
    lifted_.erase(std::remove_if(lifted_.begin(), lifted_.end(),
                                 [&](const auto& entry) {
                                     return !entry.first || entry.first.TryGet() == move.piece;
                                 }),
                  lifted_.end());
    if (int from = IndexOf(move.container); move.isLift && move.piece && from >= 0)
        lifted_.emplace_back(move.piece, static_cast<size_t>(from));
    // The jar named by the move and the jar holding the piece can differ, so both are looked up
    // and put in place.
    if (int j = IndexOf(move.container); j >= 0) PutInPlace(static_cast<size_t>(j));
    for (size_t i = 0; i < jars_.size(); ++i) {
        auto& held = jars_[i].held;
        bool holds = std::any_of(held.begin(), held.end(),
                                 [&](const auto& h) { return h.TryGet() == move.piece; });
        if (!holds) continue;
        PutInPlace(i);
        // Needed when the jar was already in place: PutInPlace then returns without releasing, and
        // the moving piece would still be tied to the jar. The other pieces stay held.
        if (move.piece) Release(i, *move.piece);
        return;
    }
}

void LaunchCannonEffectView::PutInPlace(size_t i) {
    JarState& state = jars_[i];
    switch (state.stage) {
        case Stage::InPlace:
            return;
        case Stage::Flying:
            if (state.flight.IsActive()) state.flight.Complete();
            // Completing the flight normally runs its callback, which sets the stage to InPlace.
            // The stage is read again so that FlightEnded isn't run a second time.
            if (state.stage == Stage::Flying)
                FlightEnded(i);  // the flight ended without its callback
            return;
        case Stage::Waiting:
            if (PieceContainerView* jar = _containerPoses[i].first.TryGet()) {
                // Place and scale are restored before the pieces are let go; released earlier,
                // they would be left at the hiding point. Leaving the Waiting stage also makes
                // Shots skip this jar.
                jar->Node().SetPosition(_containerPoses[i].second);
                jar->Node().SetLocalScale(state.scale);
            }
            state.stage = Stage::InPlace;
            ReleaseAll(i);
            return;
    }
}

void LaunchCannonEffectView::FlightEnded(size_t i) {
    // The index may come from a flight started before a later Setup with fewer jars.
    if (i >= jars_.size()) return;
    jars_[i].stage = Stage::InPlace;
    jars_[i].flight = {};
    ReleaseAll(i);
}

void LaunchCannonEffectView::ReleaseAll(size_t i) {
    PieceContainerView* jar = _containerPoses[i].first.TryGet();
    // The list is emptied even when the jar is gone or closing, so the pieces are no longer
    // tracked here in either case.
    std::vector<eng::Handle<PieceView>> held = std::move(jars_[i].held);
    jars_[i].held.clear();
    if (!jar || jar->IsClosing()) return;  // the closing jar keeps them
    // Only pieces still under this jar are detached; one that has since been given another parent
    // keeps it.
    for (const auto& h : held)
        if (PieceView* piece = h.TryGet(); piece && piece->Node().Parent() == &jar->Node())
            piece->Node().SetParent(nullptr, true);
}

// Frees a single piece and leaves the rest of the jar's list alone, unlike ReleaseAll.
void LaunchCannonEffectView::Release(size_t i, PieceView& piece) {
    auto& held = jars_[i].held;
    held.erase(std::remove_if(held.begin(), held.end(),
                              [&](const auto& h) { return h.TryGet() == &piece; }),
               held.end());
    PieceContainerView* jar = _containerPoses[i].first.TryGet();
    if (jar && piece.Node().Parent() == &jar->Node()) piece.Node().SetParent(nullptr, true);
}

void LaunchCannonEffectView::DeclareFields(eng::FieldList<LaunchCannonEffectView>& f) {
    // Only the cannon and the timing and distance settings are declared; poses, stages and lifted
    // pieces are rebuilt by Setup.
    f.Add("_cannon", &LaunchCannonEffectView::_cannon);
    f.Add("_launchSpanSeconds", &LaunchCannonEffectView::_launchSpanSeconds);
    f.Add("_launchedContainerMoveSeconds", &LaunchCannonEffectView::_launchedContainerMoveSeconds);
    f.Add("_downSpaceSpan", &LaunchCannonEffectView::_downSpaceSpan);
}
