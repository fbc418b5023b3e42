#pragma once
// The harness playing by itself (--autoplay): it presses S once, plans the level's moves with
// the solver (respecting the customers' orders when the scene has an order source, through
// OrderFallbackSolver: the whole order, else the next one, else none) and taps them one every
// `interval` frames through the same touch path as a script's "tap" events.
// On the board as dealt it plays the par's own moves when they serve the customers in turn
// (waiting for the par search when it still runs); otherwise it plans as the par is searched
// (optimal mode within the same budget). A plan that kept only the next order plans again
// once that container is finished. A tap waits while its jar is out of reach (another jar in
// the way of the touch ray: one flying in at the opening, or leaving for a customer).
// It plans again whenever the board is not the one it expects (a scripted tap, a reload), and
// stops once the level is clear, or with a reason when the board cannot be cleared.

#include <string>
#include <vector>

#include "puzzle/assist/LevelPar.h"
#include "puzzle/rules/BoardState.h"
#include "session/HeadlessSession.h"

class AutoPlayer {
public:
    /// `interval`: frames between two taps (at least 1).
    AutoPlayer(HeadlessSession& session, int interval);

    /// Call before each frame: injects the tap due in it, if any.
    void BeforeFrame();
    /// The level is clear, or the autoplayer gave up (see Failure()).
    bool Finished() const { return cleared_ || !failure_.empty(); }
    bool Cleared() const { return cleared_; }
    /// Why it stopped without clearing the level; empty otherwise.
    const std::string& Failure() const { return failure_; }
    /// Taps made so far.
    int Taps() const { return taps_; }

private:
    bool Plan(const Brisk::SortPuzzle::BoardState& board);
    void Follow(const Brisk::SortPuzzle::BoardState& board,
                const std::vector<Brisk::SortPuzzle::Move>& moves);

    HeadlessSession& session_;
    int interval_;
    bool started_ = false;
    int64_t nextFrame_ = 0;
    std::vector<int> plan_;  ///< container taps (from 0) still to make
    size_t next_ = 0;
    Brisk::SortPuzzle::BoardState expected_;
    bool havePlan_ = false;
    bool cleared_ = false;
    std::string failure_;
    int taps_ = 0;
    const void* presenter_ = nullptr;  ///< the level planned for (a reload brings a new one)
    static constexpr int kMaxBlockedFrames = 120;
    int blockedFrames_ = 0;       ///< frames the next tap has waited for its jar to be in reach
    bool keptWholeOrder_ = true;  ///< the plan keeps every pending order, not just the next
    int planClear_ = 0;           ///< containers clear on the board the plan started from
};
