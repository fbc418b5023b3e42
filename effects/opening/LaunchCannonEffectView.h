#pragma once
// The cannon opening effect: a cannon placed in the scene shoots the jars, one after another,
// to their places on the board. When launched every jar (with the pieces inside it) shrinks to
// nothing 3 units below the cannon. Then, jar by jar in board order, the cannon sinks one
// _downSpaceSpan step when the jar's place is not more than that above it, turns toward the
// place while its barrel pumps, and the jar flies from that point to its place, growing to
// its full size (the local scale it had at Setup) with a small overshoot. The effect is over one
// second after the last aim. The cannon keeps the height and turn it reached.
//
// Decisions beyond the bare sequence, so that the board always ends as the model says:
//  - The pieces leave a jar when that jar's own flight has ended, not when the last flight
//    starts: the last jar would otherwise still be at zero size under the cannon and leave its
//    pieces there, and with a long flight earlier jars would drop their pieces mid-air. So
//    the cannon alone ends with a complete board; listed before the drop-in it shows the same
//    as before (the drop-in starts a second later, when every flight is long over). If a
//    flight outlasts the one-second tail, the effect waits for it.
//  - Taps are not blocked. The cannon detaches exactly the pieces it attached, and it holds a
//    piece only while that piece rests in its jar: Setup, and again the hiding at launch, take
//    in the resting pieces each jar's model holds (not pieces in motion, nor pieces another
//    node owns). When a move starts (PieceView::OnMoveStarting), a jar it leaves or enters
//    that is not in place yet is put in place first: a flying jar completes its flight, a jar
//    waiting under the cannon is set at its place at full size (at its turn the cannon still
//    aims at it, but it does not fly). Then the moving piece, if held, is let go at the top of
//    the scene. So a lift starts from the jar where the player sees it, and a drop into a
//    jar that was hidden lands on the board, not under the cannon.
//  - A jar that is closing (PieceContainerView::IsClosing) belongs to its closing effect: the
//    launch does not hide it, and pieces held in it stay there (where the closing effect
//    puts them anyway).
//  - A jar that a move is still using when the launch comes (a piece dropping into it, or a
//    piece lifted from it and still in the air) is not hidden either: it stays at its place,
//    as if that move had started during the shots, and the cannon aims at it without shooting
//    it. Hidden, its piece would land, or hover, where the jar no longer is until the jar
//    flew back.

#include <vector>

#include "board/PieceContainerView.h"
#include "board/PieceView.h"
#include "platform/core/Math.h"
#include "platform/flow/EventStream.h"
#include "platform/scene/SceneNode.h"
#include "platform/serialize/FieldListFwd.h"
#include "platform/tween/TweenRunner.h"
#include "puzzle/BoardViewContract.h"

class LaunchCannonEffectView : public Brisk::SortPuzzle::InGameStartEffectView {
public:
    using ContainerPose = std::pair<eng::Handle<PieceContainerView>, eng::Vec3>;

    /// Takes the container of every pair, in pair order, into SetContainersInside. Throws
    /// BoardConfigurationError for a container that is not a board jar.
    void Setup(const std::vector<Brisk::SortPuzzle::InitPiecePair>& pairs) override;
    /// LaunchContainers, then 1000 ms of game time; completes when also every flight has
    /// ended. An error inside (no cannon, a destroyed jar) fails the task.
    eng::AsyncTask LaunchStartEffect() override;

    /// Every jar with its world position at Setup (its place), in pair order.
    const std::vector<ContainerPose>& ContainerPoses() const { return _containerPoses; }

    static void DeclareFields(eng::FieldList<LaunchCannonEffectView>& f);

protected:
    /// Makes every jar carry its resting pieces (children, world placement kept) and records
    /// the jar's place.
    virtual void SetContainersInside(
        const std::vector<eng::Handle<PieceContainerView>>& containers);
    /// The hiding and the shots; completes right after the last jar's flight has started.
    virtual eng::AsyncTask LaunchContainers();

private:
    /// Where a jar is in the effect's run.
    enum class Stage { InPlace, Waiting, Flying };
    struct JarState {
        Stage stage = Stage::InPlace;
        std::vector<eng::Handle<PieceView>> held;
        eng::TweenHandle flight;
        /// The jar's local scale at Setup: its full size, which the flight grows it back to
        /// (a scene may give jars any size, not only 1).
        eng::Vec3 scale{1, 1, 1};
    };

    static eng::AsyncTask Launch(eng::Ref<LaunchCannonEffectView> self);
    static eng::AsyncTask Shots(eng::Ref<LaunchCannonEffectView> self);
    /// Index of a jar in _containerPoses, or -1.
    int IndexOf(const PieceContainerView* jar) const;
    /// Parents the resting, top-level pieces of jar i's model to the jar and holds them.
    void TakeRestingPieces(size_t i);
    void OnPieceMoveStarting(const PieceMoveStart& move);
    /// Ends jar i's flight or sets it at its place at once; it then lets its pieces go.
    void PutInPlace(size_t i);
    void FlightEnded(size_t i);
    /// Lets every held piece of jar i go (unless the jar is closing: they stay with it).
    void ReleaseAll(size_t i);
    void Release(size_t i, PieceView& piece);
    /// A move is still using jar i: a piece drops into it, or one lifted from it is in the air.
    bool InUse(size_t i) const;

    eng::Handle<eng::SceneNode> _cannon;
    float _launchSpanSeconds = 0.05f;
    float _launchedContainerMoveSeconds = 0.05f;
    float _downSpaceSpan = 0;
    std::vector<ContainerPose> _containerPoses;

    std::vector<JarState> jars_;  ///< parallel to _containerPoses
    std::vector<eng::Subscription> moveSubscriptions_;
    /// Pieces lifted and not yet dropped, with the index of the jar they left.
    std::vector<std::pair<eng::Handle<PieceView>, size_t>> lifted_;
};
