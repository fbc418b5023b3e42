#pragma once
// The line of customers beside the board: it lines them up facing a point of interest, lets
// the customer being served point at the order, cheer or get angry, and moves the whole line
// up by one place once an order has been judged (the served customer walks to the exit,
// everyone else turns, walks one place forward and turns back to idle).
//
// Decisions (the rules the bare queue leaves open):
//  - More customers served than the line holds, or any index of _people out of range: the
//    index keeps counting, but an index that names no customer (or an unset entry) serves
//    nobody: appeal, cheer and anger do nothing, the angry burst stays off, and a move only
//    walks the customers that exist (the served ones stay at the exit). Nothing is recycled.
//  - Two moves overlapping (a second order judged while the line still walks): the later move
//    takes over at once. Each customer's running turn-and-walk is cut where it stands (its
//    end-of-walk animation does not play) and the customer turns and walks to the later
//    move's place from there. Every move's task completes when the line has settled, so the
//    earlier one completes together with the later one.
//  - A turn toward the customer's own position (a served customer sent to the exit it already
//    stands on, a line of direction (0, 0, 0)) keeps the customer's facing for the turn's
//    time instead of snapping to a default rotation; lining up does the same.
//  - The S and A key watches are development aids for a line that no order presenter drives.
//    In a level, the press of S that starts the level would also walk the first customer off
//    and leave the line one place ahead of the orders for the rest of the level, so the order
//    presenter calls DriveFromOrders() and the S watch then does nothing. A keeps working: it
//    only changes how the customer being served looks and leaves, never which order or which
//    customer is current. A is watched only where the development keys are on (debug builds,
//    or the deployment setting DEV_KEYS_ENABLED; customers/DevelopmentKeys.h): the release
//    and web builds a player gets ignore it.
//  - Missing scene references: an unset stand, look-at or exit node reads as this component's
//    own node; unset customers are skipped.

#include <cstdint>
#include <vector>

#include "customers/PersonModelView.h"
#include "platform/flow/AsyncTask.h"
#include "platform/flow/EventStream.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/Component.h"
#include "platform/serialize/FieldListFwd.h"
#include "platform/tween/TweenRunner.h"

class PeopleAnimationEffectView : public eng::Component {
public:
    /// Customers closer than this to the exit (all three coordinates counted) have walked out.
    static constexpr float kAtExitSquaredDistance = 9.99999944e-11f;
    /// Points this close (or closer) count as the same place for the line direction.
    static constexpr float kSamePlaceDistance = 0.00001f;

    /// Lines the customers up at the stand node, one behind the other, facing the look-at
    /// point, starts the key watches (for this component's lifetime) and the animations: the
    /// first customer points, the others stand. Called once, by the order presenter when it is
    /// created (or by whatever drives a line without orders).
    void Setup();
    /// The order presenter drives this line: from now on the S key watch stays quiet.
    void DriveFromOrders() { drivenByOrders_ = true; }
    /// The customer being served plays the appeal animation.
    void SetAppealAnimation();
    /// The customer being served becomes angry (and shows it); then the angry burst plays.
    void SetAngry();
    /// The customer being served cheers and jumps.
    void SetSuccess();
    /// Moves the line up by one place. With the defaults every moving customer turns for
    /// 0.5 s and walks for 1.5 s; the task completes when the line has settled.
    eng::AsyncTask MoveToNextIndexPos();

    /// Horizontal unit vector from the point the line faces to the stand node, or (0, 0, 0)
    /// when the two are kSamePlaceDistance or less apart.
    eng::Vec3 GetLineVec() const;
    /// `to` at the height of `from`: (to.x, from.y, to.z).
    static eng::Vec3 GetSameHeightDestPos(const eng::Vec3& from, const eng::Vec3& to);

    /// Index in _people of the customer being served (grows by one per move).
    int CurrentTargetIndex() const { return _currentTargetIndex; }
    /// The customer being served, or nullptr when the index names none.
    PersonModelView* CurrentPerson() const { return PersonAt(_currentTargetIndex); }
    /// Customer i, or nullptr (out of range, unset or destroyed).
    PersonModelView* PersonAt(int i) const;
    int PeopleCount() const { return static_cast<int>(_people.size()); }
    /// Some customer is still turning or walking.
    bool IsMoving() const;

    /// For tools and tests: the line index a move set, once that move has completed.
    eng::EventStream<int>& OnQueueMoved() { return onQueueMoved_; }

    static void DeclareFields(eng::FieldList<PeopleAnimationEffectView>& f);

private:
    static eng::AsyncTask SettleMove(eng::Ref<PeopleAnimationEffectView> self, int index,
                                     std::vector<eng::TweenHandle> own);
    eng::Vec3 PositionOf(const eng::Handle<eng::SceneNode>& node) const;

    std::vector<eng::Handle<PersonModelView>> _people;
    float _standBehindSpan = 2;
    eng::Handle<eng::SceneNode> _targetStandPos;
    eng::Handle<eng::SceneNode> _targetLookAtPos;
    eng::Handle<eng::SceneNode> _moveOutPos;
    eng::Handle<eng::ParticleEffect> _angryEffect;
    int _currentTargetIndex = 0;
    float _lookAtSeconds = 0.5f;
    float _moveToSeconds = 1.5f;

    bool drivenByOrders_ = false;
    bool setUp_ = false;
    std::vector<eng::TweenSequence> moves_;  ///< each customer's turn-and-walk, by index
    eng::EventStream<int> onQueueMoved_;
};
