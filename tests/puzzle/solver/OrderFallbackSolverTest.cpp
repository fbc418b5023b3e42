// The order-aware solve within budgets: which stage answers, that every answer clears the
// board, that the wanted type comes first when a stage with the order answers, and that a hint's
// slices on the full board stay within their size and end with an answer.

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "puzzle/solver/OrderFallbackSolver.h"
#include "puzzle/solver/RandomDeal.h"
#include "tests/puzzle/solver/SolutionReplay.h"

using namespace Brisk::SortPuzzle;
using testsupport::Play;

namespace {

/// Every type of a 12-type deal in a fixed shuffle.
std::vector<int> ShuffledTypes(int types, uint64_t seed) {
    const BoardState shuffled = RandomDeal(types, 1, 0, seed);
    std::vector<int> order;
    for (int i = 0; i < types; ++i) order.push_back(shuffled.Stack(i).front());
    return order;
}

}  // namespace

TEST(OrderFallbackSolver, EachStageAnswersWithAFullSolutionAndTheWantedTypeFirst) {
    struct Case {
        const char* what;
        BoardState board;
        std::vector<int> order;
        uint64_t whole, next;  ///< the stages' budgets
        OrderKept kept;
    };
    const BoardState woven(4, {{1, 2, 1, 3}, {2, 1, 2, 3}, {3, 3, 1, 2}, {}, {}});
    const Case cases[] = {
        {"no order", woven, {}, 1500, 6000, OrderKept::Whole},
        {"the whole order in budget", woven, {3, 2, 1}, 1500, 6000, OrderKept::Whole},
        {"no room for the whole order: the way to the next",
         woven,
         {2, 3, 1},
         1,
         6000,
         OrderKept::Next},
        {"no room for either: none", woven, {2, 3, 1}, 1, 1, OrderKept::None},
        {"an order of one is the whole order", woven, {2}, 1500, 6000, OrderKept::Whole},
        {"a type on no jar binds nothing", woven, {9, 2}, 1500, 6000, OrderKept::Whole},
        {"the full board", RandomDeal(12, 4, 2, 7), ShuffledTypes(12, 1007), 1500, 6000,
         OrderKept::Next},
    };
    for (const Case& c : cases) {
        OrderFallbackOptions o;
        o.order = c.order;
        o.wholeOrderExpansions = c.whole;
        o.nextOrderExpansions = c.next;
        OrderKept kept = OrderKept::None;
        const SolveResult r = SolveWithOrderFallback(c.board, o, &kept);
        ASSERT_EQ(r.status, SolveStatus::Solved) << c.what;
        EXPECT_EQ(kept, c.kept) << c.what << ": " << OrderKeptName(kept);
        const auto played = Play(c.board, r.moves);
        EXPECT_TRUE(played.everyTapMoved) << c.what;
        EXPECT_TRUE(played.cleared) << c.what;
        const bool bound = !c.order.empty() && c.order.front() != 9 && kept != OrderKept::None;
        if (bound) {
            ASSERT_FALSE(played.finished.empty()) << c.what;
            EXPECT_EQ(played.finished.front(), c.order.front()) << c.what;
        }
        if (kept == OrderKept::Whole && !c.order.empty() && c.order.front() != 9) {
            EXPECT_TRUE(std::equal(c.order.begin(), c.order.end(), played.finished.begin()))
                << c.what;
        }
    }
}

TEST(OrderFallbackSolver, TheWayToTheNextOrderEndsWhereItIsServed) {
    // Until served: the search stops once the wanted type's jar is finished, nothing before it.
    const BoardState board = RandomDeal(12, 4, 2, 11);
    SolveOptions o;
    o.order = {ShuffledTypes(12, 1011).front()};
    o.untilOrderServed = true;
    const SolveResult r = Solve(board, o);
    ASSERT_EQ(r.status, SolveStatus::Solved);
    const auto played = Play(board, r.moves);
    EXPECT_TRUE(played.everyTapMoved);
    ASSERT_EQ(played.finished.size(), 1u);
    EXPECT_EQ(played.finished.front(), o.order.front());
    EXPECT_FALSE(r.optimal);
    // The last move is the one that finishes it.
    BoardState before = board;
    for (size_t i = 0; i + 1 < r.moves.size(); ++i) before.Apply(r.moves[i]);
    EXPECT_FALSE(before.IsClear(r.moves.back().to));
}

TEST(OrderFallbackSolver, SlicesOnTheFullBoardStayWithinTheirSizeAndEndWithAnAnswer) {
    // The hint's slices and budgets, on deals where the whole order fits its budget (2, 3, 5)
    // and where it does not (1, 4, 6).
    int answered = 0;
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        OrderFallbackOptions o;
        o.order = ShuffledTypes(12, seed + 1000);
        o.solve.maxExpansions = 30000;
        OrderFallbackSolver solver(RandomDeal(12, 4, 2, seed), o);
        int slices = 0;
        uint64_t before = 0;
        while (!solver.Done() && slices < 200) {
            solver.Step(300);
            EXPECT_LE(solver.Result().expanded - before, 300u) << "seed " << seed;
            before = solver.Result().expanded;
            ++slices;
        }
        ASSERT_EQ(solver.Status(), SolveStatus::Solved) << "seed " << seed;
        EXPECT_LE(slices, 30) << "seed " << seed << ": within half a second of frames";
        EXPECT_TRUE(Play(RandomDeal(12, 4, 2, seed), solver.Result().moves).cleared);
        answered += solver.Kept() != OrderKept::None;
    }
    EXPECT_EQ(answered, 6) << "the next customer is served on every one of these deals";
}

TEST(OrderFallbackSolver, ALiftedPieceIsPlannedFromItsPutBackInEveryStage) {
    BoardState board(4, {{1, 2, 1, 2}, {2, 1, 2, 1}, {}, {}});
    board.Tap(0);  // a 2 in the air
    for (uint64_t whole : {uint64_t{1500}, uint64_t{1}}) {
        OrderFallbackOptions o;
        o.order = {1, 2};
        o.wholeOrderExpansions = whole;
        OrderKept kept;
        const SolveResult r = SolveWithOrderFallback(board, o, &kept);
        ASSERT_EQ(r.status, SolveStatus::Solved) << OrderKeptName(kept);
        const auto played = Play(board, r.moves);
        EXPECT_TRUE(played.cleared) << OrderKeptName(kept);
        ASSERT_FALSE(played.finished.empty());
        EXPECT_EQ(played.finished.front(), 1) << OrderKeptName(kept);
    }
}
