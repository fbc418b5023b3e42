#pragma once
// The drop-in opening effect: when the level is set up every starting piece is hidden (zero
// scale) in its slot; when launched the pieces fall into their jars in waves. In wave i the
// i-th piece of every jar shows up InitPosYDiff above its jar's way point, grows to the scale
// of the jar's first put position, falls into its slot and bounces once. The delay between
// waves shrinks by PieceReadySpanThreshold (100, 80, 64, 51, 40, 32, 25, 20 ... ms with the
// default tuning), so with four pieces a jar the task completes at 295 ms while the last
// pieces are still falling; it does not wait for them.
//
// Taps while the level opens are not blocked, so the player can lift or move a piece before
// its wave. A piece that no longer rests in its start slot when its wave comes (lifted,
// moving, or moved elsewhere) only grows back to its scale where it is: it is not sent back to
// its start slot, where its move would fight the wave. Nor is a piece of a jar finished before
// its wave: the jar belongs to its closing effect. The wave's tween is the piece's opening
// tween (PieceView::SetOpeningTween), so a lift during the fall first completes it: the piece
// jumps into its slot at full size and the lift starts from there. Every piece thus ends where
// the model says it is, or on its way there.

#include <vector>

#include "board/PieceView.h"
#include "platform/core/Math.h"
#include "puzzle/BoardViewContract.h"

namespace Brisk::SortPuzzle {

class PutPiecesEffectView : public InGameStartEffectView {
public:
    /// Where a piece drops from (world position) and the local scale it grows to.
    struct InitPiecePose {
        eng::Vec3 Pos{0, 0, 0};
        eng::Vec3 Scale{1, 1, 1};
    };
    using PoseEntry = std::pair<eng::Handle<PieceView>, InitPiecePose>;

    /// Keeps a reference to `pairs` (the board view's cache: it must outlive the launch) and
    /// hides the pieces (SetPiecesReady). Throws BoardConfigurationError for a container that
    /// is not a board jar or has pieces but no way point or put position, and
    /// std::invalid_argument for a piece listed twice.
    void Setup(const std::vector<InitPiecePair>& pairs) override;
    /// The wave sequence; completes after the delay that follows the last wave. An error
    /// inside it fails the task.
    eng::AsyncTask LaunchStartEffect() override;

    /// One entry per piece of the last Setup, in pair order.
    const std::vector<PoseEntry>& InitPiecePoses() const { return _initPiecePoses; }

protected:
    /// Records every piece's drop position and scale, then sets its local scale to zero.
    virtual void SetPiecesReady(const std::vector<InitPiecePair>& pairs);
    /// The waves (see the header); returns at its first wait.
    virtual eng::AsyncTask PutInitPiecesCR();
    /// A random order of 0 .. count - 1: each index gets a fresh version-4 GUID from the
    /// World's random source, sorted ascending with a stable sort. Drawn afresh for every wave.
    virtual std::vector<int> CreateRandomIndex(int count);

private:
    static eng::AsyncTask Waves(eng::Ref<PutPiecesEffectView> self);
    /// The pose recorded for a piece; throws std::out_of_range when Setup did not see it.
    const InitPiecePose& PoseOf(const PieceView& piece) const;

    const std::vector<InitPiecePair>* _initPiecePairs = nullptr;
    std::vector<PoseEntry> _initPiecePoses;
};

}  // namespace Brisk::SortPuzzle
