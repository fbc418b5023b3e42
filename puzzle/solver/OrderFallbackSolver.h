#pragma once
// The solver for a board with customers waiting, within a bounded cost: it searches for the
// whole order first; if that does not end within its budget, for the next order alone (a short
// search for the way to finish the wanted type first, then the rest of the board from there
// without an order: the next answer asks again for the order after it); last without any
// order. Every answer is a full solution of the board, so a move it starts with never loses
// the level. Engine-free.
//
// The whole order is costly on the full board (12 types, each wanted in turn: 2 600 expansions
// on average, tens of thousands on some deals); the way to the next order takes under 2 000 on
// 95 % of deals, at up to 4 ms a slice of 300 (release; its expansions weigh each child board).
// With the hint's budgets (1 500 and 6 000) the whole order answers on 59 % of 200 deals, the
// next order on 40 %, none on 1.5 %; bench/solver_bench.cpp (OrderedFallback) has the figures.

#include <cstdint>
#include <memory>
#include <vector>

#include "puzzle/solver/Solver.h"

namespace Brisk::SortPuzzle {

/// How much of the customers' order the answer keeps to.
enum class OrderKept {
    Whole,  ///< every entry, in turn (also when there was no order)
    Next,   ///< the first entry only
    None,   ///< none: neither search ended within its budget, or the order cannot be served
};
const char* OrderKeptName(OrderKept k);

struct OrderFallbackOptions {
    /// Type ids in the order their containers should be finished; empty: none.
    std::vector<int> order;
    /// Mode and budgets of every stage (its `order` is not read); its maxExpansions bounds
    /// the expansions of all stages together (0: no limit).
    SolveOptions solve;
    /// Expansions the search for the whole order gets.
    uint64_t wholeOrderExpansions = 1500;
    /// Expansions the way to the next order gets (the rest of the board after it has the
    /// stages' common budget).
    uint64_t nextOrderExpansions = 6000;
};

class OrderFallbackSolver {
public:
    /// Takes a copy of `board`; throws as Solver does for a board it cannot hold.
    explicit OrderFallbackSolver(const BoardState& board, OrderFallbackOptions options = {});
    ~OrderFallbackSolver();
    OrderFallbackSolver(const OrderFallbackSolver&) = delete;
    OrderFallbackSolver& operator=(const OrderFallbackSolver&) = delete;

    /// Runs at most `expansions` more expansions over the stages.
    SolveStatus Step(uint64_t expansions);
    SolveStatus Status() const { return result_.status; }
    bool Done() const { return Status() != SolveStatus::Searching; }
    /// The answering stage's result (moves, optimal, ms), with `expanded` summed over the
    /// stages; final once Done().
    const SolveResult& Result() const { return result_; }
    /// How much of the order the answer keeps to; final once Done().
    OrderKept Kept() const { return kept_; }

private:
    void StartStage(OrderKept stage);
    /// Takes the running stage's progress into the result; moves on when it failed.
    void Absorb();
    /// The second half of the next-order stage: the board after `served`, without an order.
    void StartRest(const std::vector<Move>& served);
    uint64_t StageBudget(OrderKept stage) const;

    BoardState board_;
    OrderFallbackOptions options_;
    std::unique_ptr<Solver> solver_;
    OrderKept kept_ = OrderKept::Whole;
    uint64_t spentBefore_ = 0;  ///< expansions of the stages that ended
    double msBefore_ = 0;       ///< their milliseconds
    bool solvingRest_ = false;  ///< the next-order stage is past the wanted type
    std::vector<Move> served_;  ///< its moves up to the wanted type's finish
    SolveResult result_;
};

/// Runs an OrderFallbackSolver to the end.
SolveResult SolveWithOrderFallback(const BoardState& board, OrderFallbackOptions options,
                                   OrderKept* kept = nullptr);

}  // namespace Brisk::SortPuzzle
