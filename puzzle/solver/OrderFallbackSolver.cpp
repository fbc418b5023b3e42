#include "puzzle/solver/OrderFallbackSolver.h"

#include <algorithm>
#include <limits>

namespace Brisk::SortPuzzle {

const char* OrderKeptName(OrderKept k) {
    switch (k) {
        case OrderKept::Whole:
            return "whole";
        case OrderKept::Next:
            return "next";
        case OrderKept::None:
            return "none";
    }
    return "?";
}

OrderFallbackSolver::OrderFallbackSolver(const BoardState& board, OrderFallbackOptions options)
    : board_(board), options_(std::move(options)) {
    StartStage(OrderKept::Whole);
}

OrderFallbackSolver::~OrderFallbackSolver() = default;

uint64_t OrderFallbackSolver::StageBudget(OrderKept stage) const {
    const uint64_t total = options_.solve.maxExpansions;
    // What the stages together may still spend; 0 stands for no limit, so never hand out 0.
    const uint64_t left = total == 0 ? std::numeric_limits<uint64_t>::max()
                                     : std::max<uint64_t>(total - std::min(total, spentBefore_), 1);
    const bool lastStage = stage == OrderKept::None || options_.order.empty();
    if (lastStage) return total == 0 ? 0 : left;
    const uint64_t own =
        stage == OrderKept::Whole ? options_.wholeOrderExpansions : options_.nextOrderExpansions;
    return std::max<uint64_t>(std::min(own, left), 1);
}

void OrderFallbackSolver::StartStage(OrderKept stage) {
    kept_ = stage;
    solvingRest_ = false;
    SolveOptions o = options_.solve;
    o.order.clear();
    if (stage == OrderKept::Whole) {
        o.order = options_.order;
    } else if (stage == OrderKept::Next) {
        // First the way to the wanted type alone; Absorb then solves the rest from there.
        o.order.push_back(options_.order.front());
        o.untilOrderServed = true;
        o.optimal = false;
        o.weight = 2;  // measured: fewer expansions than 1.5 or 3 on the 14-jar board
    }
    o.maxExpansions = StageBudget(stage);
    if (o.budgetMs > 0) o.budgetMs = std::max(o.budgetMs - msBefore_, 0.001);
    solver_ = std::make_unique<Solver>(board_, std::move(o));
    Absorb();
}

void OrderFallbackSolver::StartRest(const std::vector<Move>& served) {
    served_ = served;
    BoardState after = board_;
    if (after.IsLifting()) after.Tap(after.LiftedFrom());  // the solver plans without it
    for (const Move& m : served_) after.Apply(m);
    SolveOptions o = options_.solve;
    o.order.clear();
    o.maxExpansions = StageBudget(OrderKept::None);
    if (o.budgetMs > 0) o.budgetMs = std::max(o.budgetMs - msBefore_, 0.001);
    solvingRest_ = true;
    solver_ = std::make_unique<Solver>(after, std::move(o));
    Absorb();
}

void OrderFallbackSolver::Absorb() {
    const SolveResult& r = solver_->Result();
    const uint64_t spent = spentBefore_ + r.expanded;
    const double ms = msBefore_ + r.ms;
    if (solver_->Done() && r.status == SolveStatus::Solved && kept_ == OrderKept::Next &&
        !solvingRest_) {
        // The wanted type is finished: the rest of the board, without an order.
        spentBefore_ = spent;
        msBefore_ = ms;
        result_.expanded = spent;
        result_.ms = ms;
        StartRest(r.moves);
        return;
    }
    if (solver_->Done() && r.status == SolveStatus::Solved) {
        result_ = r;
        if (solvingRest_) {
            result_.moves.insert(result_.moves.begin(), served_.begin(), served_.end());
            result_.optimal = false;
        }
    } else if (solver_->Done() && kept_ != OrderKept::None && !options_.order.empty()) {
        // The order (or this much of it) cannot be met, or not within the stage's budget.
        spentBefore_ = spent;
        msBefore_ = ms;
        result_.expanded = spent;
        result_.ms = ms;
        StartStage(kept_ == OrderKept::Whole ? OrderKept::Next : OrderKept::None);
        return;
    } else {
        result_.status = r.status;  // still searching, or the last stage's failure
    }
    result_.expanded = spent;
    result_.ms = ms;
}

SolveStatus OrderFallbackSolver::Step(uint64_t expansions) {
    uint64_t left = expansions;
    while (!Done() && left > 0) {
        const Solver* stage = solver_.get();
        const uint64_t before = stage->Result().expanded;
        solver_->Step(left);
        const uint64_t used = stage->Result().expanded - before;
        left -= std::min(left, used);
        const bool ended = stage->Done();
        Absorb();                        // may start the next stage
        if (used == 0 && !ended) break;  // nothing moved: come back next time
    }
    return Status();
}

SolveResult SolveWithOrderFallback(const BoardState& board, OrderFallbackOptions options,
                                   OrderKept* kept) {
    OrderFallbackSolver solver(board, std::move(options));
    while (!solver.Done()) solver.Step(std::numeric_limits<uint64_t>::max());
    if (kept) *kept = solver.Kept();
    return solver.Result();
}

}  // namespace Brisk::SortPuzzle
