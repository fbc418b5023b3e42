/*
 * Lines customers up behind a stand node, then moves the line along as the current index grows.
 * Setup comes first: it sets the positions, the key watches and the opening animations. Each move
 * gives the customers that have not left a tween sequence of their own, stored in moves_ by index,
 * and a coroutine waits for those sequences before it publishes the index. The same index picks
 * who points, cheers or turns angry, and it changes when a move begins, before anyone has walked.
 */
#include "customers/PeopleAnimationEffectView.h"

#include <utility>

#include "customers/DevelopmentKeys.h"
#include "platform/flow/FrameStreams.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/World.h"
#include "platform/serialize/ComponentRegistry.h"
#include "platform/tween/Tween.h"

namespace {

// Height is left out because customers keep their own y, which may differ from that of the marker
// nodes.
float HorizontalDistance(const eng::Vec3& a, const eng::Vec3& b) {
    return glm::length(eng::Vec2(a.x - b.x, a.z - b.z));
}

}  // namespace

eng::Vec3 PeopleAnimationEffectView::PositionOf(const eng::Handle<eng::SceneNode>& node) const {
    if (eng::SceneNode* n = node.TryGet()) return n->Position();
    return Node().Position();
}

PersonModelView* PeopleAnimationEffectView::PersonAt(int i) const {
    if (i < 0 || static_cast<size_t>(i) >= _people.size()) return nullptr;
    return _people[static_cast<size_t>(i)].TryGet();
}

eng::Vec3 PeopleAnimationEffectView::GetSameHeightDestPos(const eng::Vec3& from,
                                                          const eng::Vec3& to) {
    return {to.x, from.y, to.z};
}

eng::Vec3 PeopleAnimationEffectView::GetLineVec() const {
    eng::Vec3 stand = PositionOf(_targetStandPos);
    // Flattening the look-at point first keeps the line level: a stand at (0, 0, 5) and a look-at
    // point at (0, 3, 1) differ by (0, 0, 4), which gives (0, 0, 1), so the queue extends away
    // from what it faces.
    eng::Vec3 v = stand - GetSameHeightDestPos(stand, PositionOf(_targetLookAtPos));
    float length = glm::length(v);
    // Dividing by a length near zero would give a meaningless direction. With the zero vector
    // every place in the line falls on the stand point.
    if (length <= kSamePlaceDistance) return {0, 0, 0};
    return v / length;
}

void PeopleAnimationEffectView::Setup() {
    if (setUp_) return;  // one set of watches, one line-up
    setUp_ = true;
    const eng::Vec3 stand = PositionOf(_targetStandPos);
    const eng::Vec3 direction = GetLineVec();
    const eng::Vec3 facing = GetSameHeightDestPos(stand, PositionOf(_targetLookAtPos));
    for (size_t i = 0; i < _people.size(); ++i) {
        PersonModelView* person = _people[i].TryGet();
        if (!person) continue;
        eng::SceneNode& node = person->Node();
        // With the default span of 2, customer 0 is on the stand point and customer 3 is 6 units
        // behind it. The place comes from the index, so an unset entry leaves a gap.
        node.SetPosition(stand + direction * (_standBehindSpan * static_cast<float>(i)));
        // Standing on the facing point itself: keep the facing the scene gave.
        if (HorizontalDistance(facing, node.Position()) > kSamePlaceDistance)
            node.LookAt(GetSameHeightDestPos(node.Position(), facing), eng::axis::Up);
    }
    // One slot per entry, unset ones included, so that moves_ and _people share their indices.
    moves_.assign(_people.size(), eng::TweenSequence());

    eng::World& world = GetWorld();
    eng::EveryUpdate()
        .Where([&world] { return world.GetInput().GetKeyDown(eng::Key::S); })
        .Subscribe(*this, [this] {
            // The flag is read at each press, so DriveFromOrders() takes effect whether it is
            // called before or after Setup.
            if (!drivenByOrders_) MoveToNextIndexPos().Forget();
        });
    // A development key: players never get it (customers/DevelopmentKeys.h).
    if (DevelopmentKeys::Enabled())
        eng::EveryUpdate()
            .Where([&world] { return world.GetInput().GetKeyDown(eng::Key::A); })
            .Subscribe(*this, [this] { SetAngry(); });

    for (size_t i = 0; i < _people.size(); ++i) {
        PersonModelView* person = _people[i].TryGet();
        HumanoidAnimationController* animation = person ? person->Animation() : nullptr;
        if (!animation) continue;
        // The role goes with the index: if entry 0 is unset, nobody points.
        if (i == 0)
            animation->SetAppealAnimation();
        else
            animation->SetStandAnimation();
    }
}

void PeopleAnimationEffectView::SetAppealAnimation() {
    if (PersonModelView* person = CurrentPerson()) person->SetAppeal();
}

void PeopleAnimationEffectView::SetAngry() {
    PersonModelView* person = CurrentPerson();
    if (!person) return;  // nobody is being served: nobody to be angry
    person->SetState(EmotionState::Angry);
    if (eng::ParticleEffect* burst = _angryEffect.TryGet()) burst->Play();
}

void PeopleAnimationEffectView::SetSuccess() {
    if (PersonModelView* person = CurrentPerson()) person->SetSuccess();
}

bool PeopleAnimationEffectView::IsMoving() const {
    for (const auto& m : moves_)
        if (m.IsActive()) return true;
    return false;
}

eng::AsyncTask PeopleAnimationEffectView::MoveToNextIndexPos() {
    // Raised before anything else, so CurrentPerson() already names the next customer while the
    // line is still walking.
    ++_currentTargetIndex;
    const eng::Vec3 direction = GetLineVec();
    const eng::Vec3 stand = PositionOf(_targetStandPos);
    const eng::Vec3 exit = PositionOf(_moveOutPos);
    // Covers a move made before Setup, when moves_ is still empty and moves_[i] below would be out
    // of range.
    if (moves_.size() != _people.size()) moves_.resize(_people.size());

    std::vector<eng::TweenHandle> own;
    for (size_t i = 0; i < _people.size(); ++i) {
        PersonModelView* person = _people[i].TryGet();
        if (!person) continue;
        eng::SceneNode* node = &person->Node();
        const eng::Vec3 here = node->Position();
        eng::Vec3 offset = here - exit;
        // Squares are compared, so the limit of about 1e-10 stands for a distance of about 1e-5.
        if (glm::dot(offset, offset) < kAtExitSquaredDistance) continue;  // walked out already

        // When the index goes from 0 to 1, customer 0 gets place -1 and heads for the exit,
        // customer 1 gets 0 and takes the stand point, and customer 2 gets 1, one span behind it.
        const int place = static_cast<int>(i) - _currentTargetIndex;
        eng::Vec3 dest =
            place < 0 ? exit : stand + direction * (_standBehindSpan * static_cast<float>(place));
        // Keeping the customer's own height makes the walk level and stops the turn from tilting
        // the model.
        dest.y = here.y;

        eng::TweenSequence seq = eng::Tween::Sequence();
        // Either branch lasts _lookAtSeconds, so the whole line starts walking at the same moment.
        if (HorizontalDistance(dest, here) > kSamePlaceDistance)
            seq.Append(eng::Tween::LookAt(node, dest, _lookAtSeconds, eng::axis::Up)
                           .SetEase(eng::Ease::Linear));
        else
            seq.AppendInterval(_lookAtSeconds);  // nowhere to turn to: keep the facing
        // Handles rather than pointers: with the defaults the callbacks run 0.5 s and 2 s from
        // now, and the customer may be destroyed before then.
        eng::Handle<PersonModelView> walker(person);
        eng::Handle<HumanoidAnimationController> animation(person->Animation());
        seq.Append(eng::Tween::Move(node, dest, _moveToSeconds)
                       .SetEase(eng::Ease::Linear)
                       .OnStart([walker] {
                           if (PersonModelView* p = walker.TryGet()) p->SetWalk();
                       })
                       .OnComplete([animation, place] {
                           HumanoidAnimationController* a = animation.TryGet();
                           if (!a) return;
                           if (place == 0)
                               a->SetAppealAnimation();
                           else
                               a->SetStandAnimation();
                       }));
        // The new walk goes in before the old one is cut, so an earlier move that resumes
        // when its walk is killed already sees this one and waits for it.
        eng::TweenSequence previous = std::exchange(moves_[i], seq);
        previous.Kill();
        own.push_back(seq);
    }
    // The index is passed by value, so a later move that raises the member does not change what
    // this one publishes.
    return SettleMove(eng::Ref<PeopleAnimationEffectView>(this), _currentTargetIndex,
                      std::move(own));
}

// Static, with the view passed as a Ref, because the coroutine may still be suspended when the
// component goes away; self is therefore tested again after a wait before it is used.
eng::AsyncTask PeopleAnimationEffectView::SettleMove(eng::Ref<PeopleAnimationEffectView> self,
                                                     int index, std::vector<eng::TweenHandle> own) {
    // A walk that is killed also ends its wait, so a move that was overtaken falls through to the
    // loop below.
    for (const eng::TweenHandle& walk : own) co_await walk;
    // A later move may have taken some customers over: the line has settled once no
    // customer walks any more.
    for (bool waited = true; waited;) {
        waited = false;
        if (!self) co_return;  // the level went away
        for (size_t i = 0; i < self->moves_.size(); ++i) {
            // Copied out of moves_, since another move may replace the slot while this coroutine
            // is suspended.
            eng::TweenHandle walk = self->moves_[i];
            if (!walk.IsActive()) continue;
            co_await walk;
            // The scan starts over after each wait, because slots already passed may hold new
            // walks by now.
            waited = true;
            break;
        }
    }
    if (!self) co_return;
    // Overlapping moves each publish their own index: moves to 1 and 2 give both values, once the
    // line is still.
    self->onQueueMoved_.Publish(index);
}

void PeopleAnimationEffectView::DeclareFields(eng::FieldList<PeopleAnimationEffectView>& f) {
    // Only the scene's references and timings are declared; the current index and the running
    // moves are runtime state and start afresh.
    f.Add("_people", &PeopleAnimationEffectView::_people);
    f.Add("_standBehindSpan", &PeopleAnimationEffectView::_standBehindSpan).Min(0);
    f.Add("_targetStandPos", &PeopleAnimationEffectView::_targetStandPos);
    f.Add("_targetLookAtPos", &PeopleAnimationEffectView::_targetLookAtPos);
    f.Add("_moveOutPos", &PeopleAnimationEffectView::_moveOutPos);
    f.Add("_angryEffect", &PeopleAnimationEffectView::_angryEffect);
    f.Add("_lookAtSeconds", &PeopleAnimationEffectView::_lookAtSeconds).Min(0);
    f.Add("_moveToSeconds", &PeopleAnimationEffectView::_moveToSeconds).Min(0);
}
