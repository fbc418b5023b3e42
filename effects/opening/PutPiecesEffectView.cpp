/*
 * Drops the starting pieces into their jars in waves, one slot level at a time. Setup checks the
 * whole board, stores a start pose for each piece and shrinks the pieces to nothing; Waves then
 * places them above their jars and starts a tween that grows, drops and bounces them. The wait
 * between waves is scaled by a factor after each one. Pieces the player has moved meanwhile are
 * not dropped, only scaled back. Setup must come first, and its pair list is read again at launch.
 */
#include "effects/opening/PutPiecesEffectView.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "board/InGameRootView.h"
#include "board/PieceContainerView.h"
#include "platform/scene/World.h"
#include "platform/tween/Tween.h"
#include "puzzle/GlobalInspector.h"

namespace Brisk::SortPuzzle {

namespace {

PieceContainerView& JarOf(const eng::Handle<IPieceContainerView>& handle) {
    auto* jar = dynamic_cast<PieceContainerView*>(handle.Get());
    if (!jar)
        throw BoardConfigurationError(
            "PutPiecesEffectView: a container of the board is not a PieceContainerView");
    return *jar;
}

PieceView& PieceOf(const eng::Handle<IPieceView>& handle) {
    auto* piece = dynamic_cast<PieceView*>(handle.Get());
    if (!piece)
        throw BoardConfigurationError(
            "PutPiecesEffectView: a piece of the board is not a PieceView");
    return *piece;
}

// The next wave's delay: the 32-bit product of the factor and the last delay, truncated to
// whole milliseconds (a factor that is not a number, or negative, ends the waits).
int64_t NextSpan(float factor, int64_t span) {
    // With factor 0.5 a wait of 75 ms becomes 37.5 and is cut to 37.
    float next = factor * static_cast<float>(span);
    if (!(next > 0)) return 0;
    // A value this close to the 64-bit limit may not fit the cast, so the last wait is kept.
    if (next >= 9.2e18f) return span;
    return static_cast<int64_t>(next);
}

}  // namespace

void PutPiecesEffectView::Setup(const std::vector<InitPiecePair>& pairs) {
    // Only the address is kept, so the caller's list must stay alive and in place until Waves has
    // read it.
    _initPiecePairs = &pairs;
    SetPiecesReady(pairs);
}

void PutPiecesEffectView::SetPiecesReady(const std::vector<InitPiecePair>& pairs) {
    const float yDiff = GlobalInspector::Values().InitPosYDiff;
    std::vector<PoseEntry> poses;
    // Check every pair before hiding anything, so a broken board is left as it was.
    for (const InitPiecePair& pair : pairs) {
        if (pair.Pieces.empty()) continue;
        PieceContainerView& jar = JarOf(pair.Container);
        const std::string where = "PutPiecesEffectView: container \"" + jar.Node().Name() + "\"";
        if (!jar.PieceMoveWayPoint)
            throw BoardConfigurationError(where + " has pieces but no PieceMoveWayPoint");
        if (jar.PiecePutPositions.empty() || !jar.PiecePutPositions[0])
            throw BoardConfigurationError(where + " has pieces but no first put position");
        // All pieces of a jar share one pose: above the way point, at the first slot's scale. A
        // way point at y 5 with InitPosYDiff 2 starts them at y 7.
        InitPiecePose pose{jar.PieceMoveWayPoint->Position() + eng::Vec3(0, 1, 0) * yDiff,
                           jar.PiecePutPositions[0]->LocalScale()};
        for (const auto& handle : pair.Pieces) {
            PieceView& piece = PieceOf(handle);
            // PoseOf returns the first match, so a piece listed twice would take its first jar's
            // pose for both.
            for (const auto& [seen, _] : poses)
                if (seen.TryGet() == &piece)
                    throw std::invalid_argument(where + ": a piece is listed in two pairs");
            poses.emplace_back(eng::Handle<PieceView>(&piece), pose);
        }
    }
    // Nothing has been changed up to here, so an exception above leaves both the old poses and the
    // pieces' sizes alone.
    _initPiecePoses = std::move(poses);
    for (const auto& [piece, _] : _initPiecePoses) piece->Node().SetLocalScale({0, 0, 0});
}

const PutPiecesEffectView::InitPiecePose& PutPiecesEffectView::PoseOf(
    const PieceView& piece) const {
    for (const auto& [view, pose] : _initPiecePoses)
        if (view.TryGet() == &piece) return pose;
    throw std::out_of_range("PutPiecesEffectView: a piece was not set up for the drop-in");
}

eng::AsyncTask PutPiecesEffectView::LaunchStartEffect() {
    return PutInitPiecesCR();
}

eng::AsyncTask PutPiecesEffectView::PutInitPiecesCR() {
    // The Ref passed by value stays in the coroutine's frame for as long as the waves run.
    return Waves(eng::Ref<PutPiecesEffectView>(this));
}

eng::AsyncTask PutPiecesEffectView::Waves(eng::Ref<PutPiecesEffectView> self) {
    const GlobalInspector& tuning = GlobalInspector::Values();
    const float speed = tuning.PickOrPutPieceSpeed;
    const float durationThreshold = tuning.PieceReadySpeedThreshold;
    int64_t span = eng::SecondsToMilliseconds(tuning.PieceReadySpan);
    const float spanThreshold = tuning.PieceReadySpanThreshold;

    if (!self->_initPiecePairs)
        throw std::logic_error("PutPiecesEffectView: launched before Setup");
    const auto list = InGameRootView::GenerateFromInitPairs(*self->_initPiecePairs);
    size_t maxPieceCount = 0;
    for (const auto& [_, pieces] : list) maxPieceCount = std::max(maxPieceCount, pieces.size());
    std::vector<int> order = self->CreateRandomIndex(static_cast<int>(list.size()));

    // Wave i handles slot i of each jar. Jars with 3 and 1 pieces make three waves, and the second
    // jar is skipped after the first.
    for (size_t i = 0; i < maxPieceCount; ++i) {
        for (int k : order) {
            const auto& [container, pieces] = list.at(static_cast<size_t>(k));
            if (i >= pieces.size()) continue;
            PieceContainerView& jar = JarOf(container);
            PieceView& piece = PieceOf(pieces[i]);
            const InitPiecePose& pose = self->PoseOf(piece);
            eng::SceneNode& node = piece.Node();
            // A jar finished before its wave (at the tap: its last piece may still fall) leaves
            // the board with its pieces: they stay with it.
            const auto jarModel = jar.Model();
            const bool finished = jar.IsClosing() || (jarModel && jarModel->IsClear());
            // The piece must still rest in the slot it was set up for, since the player can move
            // pieces between waves.
            const bool inStartSlot = !finished && piece.ContainedContainer() == &jar &&
                                     piece.RestingSlot() == static_cast<int>(i);
            if (!inStartSlot) {
                // Lifted or moved by the player, or in a closing jar: it only regains its size,
                // wherever it is.
                eng::Tween::Scale(&node, pose.Scale, 0.5f).SetEase(eng::Ease::Linear);
                continue;
            }
            // The piece is still at zero size here, so its jump to the start pose is not seen.
            node.SetPosition(pose.Pos);
            // Setup checked only the first put position; a jar with too few of them fails the task
            // at the wave that needs the next.
            if (i >= jar.PiecePutPositions.size())
                throw BoardConfigurationError("PutPiecesEffectView: container \"" +
                                              jar.Node().Name() + "\" has no put position " +
                                              std::to_string(i));
            const eng::Vec3 end = jar.PiecePutPositions[i]->Position();
            const float moveTime = PieceView::CalcMoveTime(pose.Pos, end, speed);
            eng::TweenSequence seq = eng::Tween::Sequence();
            seq.Append(eng::Tween::Scale(&node, pose.Scale, 0.5f).SetEase(eng::Ease::Linear));
            // The threshold divides the time, so a larger one drops faster: a move time of 0.6
            // with threshold 2 takes 0.3 s.
            seq.Append(eng::Tween::Move(&node, end, moveTime / durationThreshold)
                           .SetEase(eng::Ease::Linear));
            seq.Append(eng::Tween::PunchPosition(&node, {0, 1, 0}, 0.4f, 1, 1.0f)
                           .SetEase(eng::Ease::Linear));
            // Handed to the piece so that others can end it early through CompleteOpeningTween, as
            // the cannon effect does when it takes the piece in.
            piece.SetOpeningTween(seq);
        }
        // The only wait of a wave, so its drops start together. It also follows the last wave, and
        // the task ends after this span whether or not the pieces have landed.
        co_await eng::Delay(span);
        span = NextSpan(spanThreshold, span);
        order = self->CreateRandomIndex(static_cast<int>(list.size()));
    }
}

// Shuffles 0 to count - 1 by sorting them on random keys: keys starting with 7, 1 and c for
// indices 0, 1 and 2 give the order 1, 0, 2.
std::vector<int> PutPiecesEffectView::CreateRandomIndex(int count) {
    // The text form of a GUID has fixed hex widths, so comparing the strings compares the keys.
    eng::Random& random = GetWorld().GetRandom();
    std::vector<std::pair<std::string, int>> keyed;
    // A negative count cast to size_t would ask for a huge reserve; clamped, it gives an empty
    // order.
    keyed.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int index = 0; index < count; ++index) keyed.emplace_back(random.Uuid4(), index);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int> out;
    out.reserve(keyed.size());
    for (const auto& [_, index] : keyed) out.push_back(index);
    return out;
}

}  // namespace Brisk::SortPuzzle
