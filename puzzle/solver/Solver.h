#pragma once
// Finds moves that clear a board: a weighted A* over boards taken up to the order of their
// containers, guided by an admissible lower bound (PackedBoard::Evaluate). Engine-free.
//
// Two modes:
//  - fast (default): the heuristic weighs `weight` times the moves made, so the search dives
//    towards the goal; the solution is short but not proven shortest (it is marked optimal
//    only when its length meets the lower bound of the start board).
//  - optimal: the fast search first gives a solution; searches of falling weight (2, 1.5, 1.25),
//    each pruned by the best length so far, shorten it; then a plain A* (weight 1, consistent
//    bound) proves the minimum. If a budget ends first the best solution found so far comes
//    back, marked not optimal (on the 14-jar board, within 10 000 expansions the refining
//    searches bring a first answer of ~52 moves down to ~47, within 60 000 to ~46).
// With a customer order the i-th container the solution finishes holds the i-th type id of the
// order (as the queue wants them); an entry whose type has no unfinished piece left can no
// longer be served and takes whatever is finished next, as the queue would.
//
// Resumable: Step(n) runs at most n expansions and returns, so a frame can give the search a
// slice and come back next frame; Solve() runs it to the end. Budgets: expansions, nodes kept
// (memory), and milliseconds spent inside Step (by `clockMs`, or std::chrono::steady_clock).

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "puzzle/rules/BoardState.h"

namespace Brisk::SortPuzzle {

enum class SolveStatus {
    Searching,    ///< Step has more work to do
    Solved,       ///< Moves() clears the board
    Unsolvable,   ///< proven: no sequence of moves clears it (under the order, when one is given)
    OutOfBudget,  ///< a budget ran out before any solution or proof
};
const char* SolveStatusName(SolveStatus s);

struct SolveOptions {
    /// Prove the minimum number of moves (small boards).
    bool optimal = false;
    /// Customer order: type ids in the order their containers should be finished. Empty: none.
    std::vector<int> order;
    /// With an order: the search ends at the first board where every entry of the order is
    /// served (its container finished), not at a clear board, and Moves() lead there; guided
    /// by the board's bound plus twice what finishing the wanted type takes. Cheaper than an
    /// ordered solution of the whole board (with weight 2 on the 14-jar board: 95 % of deals
    /// within 2000 expansions); the rest of the board is another search's. The fast mode
    /// only (`optimal` is not read).
    bool untilOrderServed = false;
    /// Weight of the lower bound in the fast search (1 is plain A*, larger dives faster).
    double weight = 3.0;
    /// Expansions in all; 0: no limit.
    uint64_t maxExpansions = 0;
    /// Milliseconds spent inside Step in all; 0: no limit. Checked every few expansions.
    double budgetMs = 0;
    /// Boards kept in memory at most (about 100 bytes each on a 14-jar board).
    size_t maxNodes = size_t{1} << 22;
    /// Milliseconds on any steady clock; unset: std::chrono::steady_clock.
    std::function<double()> clockMs;
};

struct SolveResult {
    SolveStatus status = SolveStatus::Searching;
    /// The moves, in the board's container indices, played from the board with a lifted piece
    /// put back on its source (see SolutionTaps for the taps that play them).
    std::vector<Move> moves;
    /// The length is proven minimal (under the order, when one is given).
    bool optimal = false;
    /// Nodes expanded (both phases of the optimal mode).
    uint64_t expanded = 0;
    /// Milliseconds spent inside Step.
    double ms = 0;
    /// Lower bound of the start board on the number of moves.
    int lowerBound = 0;
};

class Solver {
public:
    /// Takes a copy of `board`. Throws std::invalid_argument for a board the solver cannot
    /// hold (more than 255 distinct type ids or 255 containers).
    explicit Solver(const BoardState& board, SolveOptions options = {});
    ~Solver();
    Solver(const Solver&) = delete;
    Solver& operator=(const Solver&) = delete;

    /// Runs at most `expansions` more expansions (fewer when it finishes or a budget ends).
    SolveStatus Step(uint64_t expansions);
    SolveStatus Status() const;
    bool Done() const { return Status() != SolveStatus::Searching; }
    /// The answer so far; final once Done().
    const SolveResult& Result() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// Runs a Solver to the end.
SolveResult Solve(const BoardState& board, SolveOptions options = {});

}  // namespace Brisk::SortPuzzle
