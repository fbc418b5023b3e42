// The solver on random deals with fixed seeds, beside a plain breadth-first search on the same
// deals. Each benchmark solves a whole set of deals once per iteration and reports, per deal:
// the median and the worst time, the mean length and expansions, how many the breadth-first
// search finished within its cap, and the goal of the case (goal_met 1 or 0).
//
// The cases:
//   Ingame      12 types x 4 with 2 spare jars (the "Ingame" board): median < 2 ms, worst < 20 ms
//   OneSpare    12 types x 4 with 1 spare jar: median < 10 ms, worst < 100 ms
//   Optimal6    6 types x 4 with 2 spare jars, proven minimum: worst < 1 s
//   Ordered     the Ingame board with a customer order (a fixed shuffle of the 12 types),
//               to set beside Ingame: the cost of respecting an order
//   OrderedNext the same deals and orders, only the order's first entry respected
//   OrderedFallback  the same, through OrderFallbackSolver with the hint's budgets (the whole
//               order within 1500 expansions, else the way to the next order within 6000 and
//               the rest without an order, else none): what a hint costs at most;
//               kept_whole / kept_next / kept_none count the deals each stage answered;
//               worst_slice_ms is the longest of its 300-expansion slices (a frame's share)
//   Small       4 types x 3 with 1 spare jar, proven minimum: a board breadth-first search
//               finishes, for a ratio of two finished searches
// The breadth-first baseline runs on the first deals of each case, capped in boards so the
// program ends in reasonable time and memory: on the big boards it never finishes, and it
// reports the time it took to give up (bfs_finished 0).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <numeric>
#include <vector>

#include "puzzle/solver/BreadthFirstSearch.h"
#include "puzzle/solver/OrderFallbackSolver.h"
#include "puzzle/solver/RandomDeal.h"
#include "puzzle/solver/Solver.h"

using namespace Brisk::SortPuzzle;

namespace {

/// How a case respects its customer order.
enum class Ordering { None, Whole, NextOnly, Fallback };

struct Case {
    int types, perType, spares;
    bool optimal;
    Ordering ordered;
    int deals;
    double medianGoalMs, worstGoalMs;  ///< 0: no goal of that kind
};

const Case kIngame{12, 4, 2, false, Ordering::None, 200, 2, 20};
const Case kOneSpare{12, 4, 1, false, Ordering::None, 200, 10, 100};
const Case kOptimal6{6, 4, 2, true, Ordering::None, 50, 0, 1000};
const Case kOrdered{12, 4, 2, false, Ordering::Whole, 200, 0, 0};
const Case kOrderedNext{12, 4, 2, false, Ordering::NextOnly, 200, 0, 0};
const Case kOrderedFallback{12, 4, 2, false, Ordering::Fallback, 200, 0, 0};
const Case kSmall{4, 3, 1, true, Ordering::None, 20, 0, 0};

/// Deals and boards for breadth-first search: a few capped runs on the big boards.
struct BfsPlan {
    int deals;
    size_t maxBoards;
};
constexpr BfsPlan kBfsBig{2, 200'000};
constexpr BfsPlan kBfsSmall{20, 2'000'000};

double NowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

std::vector<int> OrderFor(const Case& c, uint64_t seed) {
    std::vector<int> order(static_cast<size_t>(c.types));
    std::iota(order.begin(), order.end(), 1);
    // A fixed shuffle per deal (the same generator as the deals, shifted seed).
    const BoardState shuffled = RandomDeal(c.types, 1, 0, seed + 1000);
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = shuffled.Stack(static_cast<int>(i)).front();
    return order;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void RunSolver(benchmark::State& state, const Case& c) {
    std::vector<BoardState> boards;
    for (int s = 1; s <= c.deals; ++s)
        boards.push_back(RandomDeal(c.types, c.perType, c.spares, s));
    std::vector<double> ms;
    double length = 0, expanded = 0, solved = 0, optimal = 0;
    double kept[3] = {0, 0, 0};  // deals answered keeping the whole order, the next, none
    double worstSlice = 0;
    for (auto _ : state) {
        ms.clear();
        length = expanded = solved = optimal = 0;
        std::fill(std::begin(kept), std::end(kept), 0);
        for (size_t i = 0; i < boards.size(); ++i) {
            SolveOptions o;
            o.optimal = c.optimal;
            std::vector<int> order;
            if (c.ordered != Ordering::None) order = OrderFor(c, i + 1);
            if (c.ordered == Ordering::Whole) o.order = order;
            if (c.ordered == Ordering::NextOnly) o.order = {order.front()};
            const double t0 = NowMs();
            SolveResult r;
            if (c.ordered == Ordering::Fallback) {
                OrderFallbackOptions f;
                f.order = order;
                f.solve = o;
                // In the hint's slices of 300 expansions: the longest one is what a frame pays.
                OrderFallbackSolver solver(boards[i], f);
                while (!solver.Done()) {
                    const double s0 = NowMs();
                    solver.Step(300);
                    worstSlice = std::max(worstSlice, NowMs() - s0);
                }
                r = solver.Result();
                ++kept[static_cast<int>(solver.Kept())];
            } else {
                r = Solve(boards[i], o);
            }
            ms.push_back(NowMs() - t0);
            solved += r.status == SolveStatus::Solved;
            optimal += r.optimal;
            length += static_cast<double>(r.moves.size());
            expanded += static_cast<double>(r.expanded);
            benchmark::DoNotOptimize(r.moves.data());
        }
    }
    const double n = static_cast<double>(boards.size());
    const double median = Median(ms), worst = *std::max_element(ms.begin(), ms.end());
    state.counters["deals"] = n;
    state.counters["median_ms"] = median;
    state.counters["worst_ms"] = worst;
    state.counters["solved"] = solved;
    state.counters["proven_optimal"] = optimal;
    state.counters["mean_length"] = length / n;
    state.counters["mean_expanded"] = expanded / n;
    bool met = solved == n;
    if (c.medianGoalMs > 0) met = met && median < c.medianGoalMs;
    if (c.worstGoalMs > 0) met = met && worst < c.worstGoalMs;
    if (c.optimal) met = met && optimal == n;
    state.counters["goal_met"] = met;
    if (c.ordered == Ordering::Fallback) {
        state.counters["kept_whole"] = kept[0];
        state.counters["kept_next"] = kept[1];
        state.counters["kept_none"] = kept[2];
        state.counters["worst_slice_ms"] = worstSlice;
    }
}

/// The same first deals through plain breadth-first search, with the solver's time on them
/// for the ratio.
void RunBreadthFirst(benchmark::State& state, const Case& c, BfsPlan plan) {
    std::vector<double> bfsMs, solverMs;
    double finished = 0, bfsLength = 0, solverLength = 0;
    for (auto _ : state) {
        bfsMs.clear();
        solverMs.clear();
        finished = bfsLength = solverLength = 0;
        for (int s = 1; s <= plan.deals; ++s) {
            const BoardState board =
                RandomDeal(c.types, c.perType, c.spares, static_cast<uint64_t>(s));
            double t0 = NowMs();
            const BreadthFirstResult b = BreadthFirstSolve(board, plan.maxBoards);
            bfsMs.push_back(NowMs() - t0);
            finished += b.finished;
            bfsLength += static_cast<double>(b.moves.size());
            SolveOptions o;
            o.optimal = c.optimal;
            t0 = NowMs();
            const SolveResult r = Solve(board, o);
            solverMs.push_back(NowMs() - t0);
            solverLength += static_cast<double>(r.moves.size());
        }
    }
    state.counters["deals"] = plan.deals;
    state.counters["bfs_finished"] = finished;
    state.counters["bfs_median_ms"] = Median(bfsMs);
    state.counters["bfs_worst_ms"] = *std::max_element(bfsMs.begin(), bfsMs.end());
    state.counters["solver_median_ms"] = Median(solverMs);
    state.counters["bfs_over_solver"] = Median(bfsMs) / std::max(Median(solverMs), 1e-6);
    if (finished == plan.deals) {
        state.counters["bfs_mean_length"] = bfsLength / plan.deals;
        state.counters["solver_mean_length"] = solverLength / plan.deals;
    }
}

void BM_Solver_Ingame(benchmark::State& s) {
    RunSolver(s, kIngame);
}
void BM_Solver_OneSpare(benchmark::State& s) {
    RunSolver(s, kOneSpare);
}
void BM_Solver_Optimal6(benchmark::State& s) {
    RunSolver(s, kOptimal6);
}
void BM_Solver_Ordered(benchmark::State& s) {
    RunSolver(s, kOrdered);
}
void BM_Solver_OrderedNext(benchmark::State& s) {
    RunSolver(s, kOrderedNext);
}
void BM_Solver_OrderedFallback(benchmark::State& s) {
    RunSolver(s, kOrderedFallback);
}
void BM_Solver_Small(benchmark::State& s) {
    RunSolver(s, kSmall);
}
void BM_BreadthFirst_Small(benchmark::State& s) {
    RunBreadthFirst(s, kSmall, kBfsSmall);
}
void BM_BreadthFirst_Ingame(benchmark::State& s) {
    RunBreadthFirst(s, kIngame, kBfsBig);
}
void BM_BreadthFirst_OneSpare(benchmark::State& s) {
    RunBreadthFirst(s, kOneSpare, kBfsBig);
}
void BM_BreadthFirst_Optimal6(benchmark::State& s) {
    RunBreadthFirst(s, kOptimal6, kBfsBig);
}

}  // namespace

BENCHMARK(BM_Solver_Ingame)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Solver_OneSpare)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Solver_Optimal6)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Solver_Ordered)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Solver_OrderedNext)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Solver_OrderedFallback)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Solver_Small)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BreadthFirst_Ingame)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BreadthFirst_OneSpare)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BreadthFirst_Optimal6)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BreadthFirst_Small)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
