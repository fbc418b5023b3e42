// The solver on its own: every answer is played tap by tap on the rules core, optimal lengths
// are checked against the plain breadth-first search, and the budgets and slices are counted
// in expansions or on a clock the test drives.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <stdexcept>

#include "puzzle/solver/BreadthFirstSearch.h"
#include "puzzle/solver/RandomDeal.h"
#include "puzzle/solver/SolutionTaps.h"
#include "puzzle/solver/Solver.h"
#include "tests/puzzle/solver/SolutionReplay.h"

using namespace Brisk::SortPuzzle;

namespace {

using Stacks = std::vector<std::vector<int>>;
using testsupport::Play;
using testsupport::Replay;

// One row of the table test. The status is expected from both the fast and the optimal mode, so it
// must not depend on which one runs.
struct BoardCase {
    const char* what;
    int capacity;
    Stacks stacks;
    int liftedType;  ///< 0: nothing lifted
    // Read only when liftedType is not 0; the rows with nothing in the air carry -1 here.
    int liftedFrom;
    SolveStatus status;
};

// A piece in the air is not listed in its jar's stack. In "a piece in the air goes back first" jar
// 0 shows one 1 and the lifted piece is a second; with the 1 on top of jar 2 that makes the three
// that capacity 3 asks for.
const BoardCase kBoards[] = {
    {"already solved", 4, {{1, 1, 1, 1}, {}, {2, 2, 2, 2}}, 0, -1, SolveStatus::Solved},
    {"empty board", 4, {{}, {}}, 0, -1, SolveStatus::Solved},
    {"two swaps and a spare", 4, {{1, 2, 1, 2}, {2, 1, 2, 1}, {}}, 0, -1, SolveStatus::Solved},
    {"a piece in the air goes back first", 3, {{1}, {2, 2}, {2, 1}}, 1, 0, SolveStatus::Solved},
    {"a piece in the air goes elsewhere", 3, {{2, 2}, {1, 1}, {2}}, 1, 0, SolveStatus::Solved},
    {"full and mixed with no spare",
     4,
     {{1, 2, 1, 2}, {2, 1, 2, 1}},
     0,
     -1,
     SolveStatus::Unsolvable},
    {"counts that never fill a jar",
     4,
     {{1, 1, 1}, {2, 2, 2, 2}, {}},
     0,
     -1,
     SolveStatus::Unsolvable},
    {"room only to shuffle", 2, {{1, 2}, {2}, {1}}, 0, -1, SolveStatus::Solved},
    {"a jar over its capacity", 3, {{1, 2, 2, 2}, {1, 1}, {}}, 0, -1, SolveStatus::Solved},
    {"twelve kinds, two spares", 4, RandomDeal(12, 4, 2, 5).Stacks(), 0, -1, SolveStatus::Solved},
    {"capacity 0 keeps every jar full", 0, {{1}, {2, 1}}, 0, -1, SolveStatus::Unsolvable},
};

class BoardTable : public testing::TestWithParam<BoardCase> {};

// Runs each row in both modes and replays the answer on the rules core, so the solver's own claim
// to have solved the board is not taken on trust.
TEST_P(BoardTable, EverySolutionPlaysLegallyToAClearBoard) {
    const BoardCase& c = GetParam();
    BoardState board(c.capacity, c.stacks);
    if (c.liftedType) board.SetLifted(c.liftedType, c.liftedFrom);
    for (bool optimal : {false, true}) {
        SolveOptions o;
        o.optimal = optimal;
        o.maxExpansions =
            5000;  // enough for the fast answer; the proof of a big board may stop short
        const SolveResult r = Solve(board, o);
        // An optimal run that uses up its expansions must still report Solved if it holds an
        // answer, so this compares the status only and does not ask for r.optimal.
        ASSERT_EQ(r.status, c.status) << SolveStatusName(r.status) << (optimal ? " (optimal)" : "");
        if (r.status != SolveStatus::Solved) {
            EXPECT_TRUE(r.moves.empty());
            continue;
        }
        const Replay played = Play(board, r.moves);
        EXPECT_TRUE(played.everyTapMoved);
        EXPECT_TRUE(played.cleared);
        // Play counts only taps that land on another container. With a lifted piece returned first
        // and then two moves, the replay has one put-back and two drops, and r.moves must have
        // size 2.
        EXPECT_EQ(played.drops, static_cast<int>(r.moves.size())) << "a put-back is no move";
        // The bound must hold for an unproven answer too: it may never exceed the length of a
        // solution that exists.
        EXPECT_LE(r.lowerBound, static_cast<int>(r.moves.size()));
    }
}

INSTANTIATE_TEST_SUITE_P(Boards, BoardTable, testing::ValuesIn(kBoards),
                         [](const testing::TestParamInfo<BoardCase>& i) {
                             std::string name;
                             // gtest wants parameter names made of letters and digits and unique
                             // within the suite: "two swaps and a spare" becomes
                             // "twoswapsandaspare". Two rows that differ only in spaces or
                             // punctuation would clash. The cast is needed because isalnum is
                             // undefined for negative char values.
                             for (const char* p = i.param.what; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });

TEST(Solver, AnAlreadySolvedBoardNeedsNoMoveAndSaysSoOptimally) {
    const SolveResult r = Solve(BoardState(4, {{3, 3, 3, 3}, {}}));
    EXPECT_EQ(r.status, SolveStatus::Solved);
    EXPECT_TRUE(r.moves.empty());
    EXPECT_TRUE(r.optimal);
    // Zero expansions means the solved start is recognised before the search opens a single board,
    // and even the default mode can then call its answer optimal.
    EXPECT_EQ(r.expanded, 0u);
}

TEST(Solver, ALiftedPieceIsDroppedWhereTheSolutionWantsIt) {
    // 2 is in the air over jar 0; the only sensible drop is on the other 2s.
    BoardState board(3, {{1, 1}, {2, 2}, {1}});
    board.SetLifted(2, 0);
    SolveOptions o;
    o.optimal = true;
    const SolveResult r = Solve(board, o);
    ASSERT_EQ(r.status, SolveStatus::Solved);
    // Dropping the 2 on jar 1 completes the 2s, then the 1 from jar 2 completes jar 0: two moves.
    // The assert also guards the index on the next line.
    ASSERT_EQ(r.moves.size(), 2u);
    EXPECT_EQ(r.moves[0], (Move{0, 1}));
    const std::vector<int> taps = SolutionTaps(board, r.moves);
    EXPECT_EQ(taps.front(), 1) << "the lift is already done: the first tap drops";
    EXPECT_TRUE(Play(board, r.moves).cleared);
}

TEST(Solver, SolutionTapsPutALiftedPieceBackWhenTheFirstMoveStartsElsewhere) {
    BoardState board(4, {{1, 2}, {3}, {}});
    board.SetLifted(3, 1);
    // The 3 hangs over jar 1 but the move starts at jar 0: tap 1 puts it back, tap 0 lifts the 2,
    // tap 2 drops it.
    EXPECT_EQ(SolutionTaps(board, {{0, 2}}), (std::vector<int>{1, 0, 2}));
    // Here the first move starts where the piece already hangs, so its lifting tap is left out: 2
    // drops the 3, then 0 and 1 play the second move in full.
    EXPECT_EQ(SolutionTaps(board, {{1, 2}, {0, 1}}), (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(SolutionTaps(BoardState(4, {{1}, {}}), {{0, 1}}), (std::vector<int>{0, 1}));
}

// Ordered solutions: the containers are finished in the order the customers want them.
struct OrderCase {
    const char* what;
    BoardState board;
    std::vector<int> order;
    // May be shorter than what the replay finishes; only this leading part is compared, and an
    // empty list checks no order at all.
    std::vector<int> finishedFirst;  ///< what the replay must finish first, in order
};

TEST(Solver, OrderedSolutionsFinishContainersInTheWantedOrder) {
    // In the first case the 2 on top of jar 2 could finish jar 1 at once, two moves in all.
    // Wanting 1 first means parking that 2 on the spare, finishing the 1s, then the 2s: three
    // moves.
    const OrderCase cases[] = {
        {"the order costs a move", BoardState(3, {{1, 1}, {2, 2}, {1, 2}, {}}), {1, 2}, {1, 2}},
        {"a random Ingame-sized deal",
         RandomDeal(6, 4, 2, 3),
         {6, 5, 4, 3, 2, 1},
         {6, 5, 4, 3, 2, 1}},
        {"a short order leaves the rest free", RandomDeal(5, 4, 2, 9), {3}, {3}},
        // Type 9 is on no jar: that customer is served by whatever comes next.
        {"an order nobody can serve", BoardState(3, {{1, 1}, {2, 2}, {1, 2}, {}}), {9, 2}, {}},
    };
    for (const OrderCase& c : cases) {
        for (bool optimal : {false, true}) {
            SolveOptions o;
            o.order = c.order;
            // Only the four-container boards are solved optimally. The random deals have 8 and 7
            // containers, so they run in the fast mode on both passes, which keeps the test short.
            o.optimal = optimal && c.board.ContainerCount() <= 5;
            o.maxExpansions = 500000;
            const SolveResult r = Solve(c.board, o);
            ASSERT_EQ(r.status, SolveStatus::Solved) << c.what;
            const Replay played = Play(c.board, r.moves);
            EXPECT_TRUE(played.everyTapMoved) << c.what;
            EXPECT_TRUE(played.cleared) << c.what;
            // std::equal reads as many entries of finished as finishedFirst has, so the length
            // must be checked before it.
            ASSERT_GE(played.finished.size(), c.finishedFirst.size()) << c.what;
            EXPECT_TRUE(
                std::equal(c.finishedFirst.begin(), c.finishedFirst.end(), played.finished.begin()))
                << c.what;
        }
    }
}

/// The same pieces dropped one by one into random containers that have room: boards of
/// uneven heights, as play leaves them.
BoardState Scatter(const BoardState& board, uint64_t seed) {
    Stacks stacks(board.Stacks().size());
    // The xorshift below stays at zero forever once its state is zero, which would pick jar 0
    // every time and never leave the loop when that jar is full. Adding 1 gives even seed 0 a
    // usable start.
    uint64_t x = seed * 0x9e3779b97f4a7c15ull + 1;
    for (const auto& s : board.Stacks())
        for (int id : s) {
            size_t k;
            // Draws again until the jar has room. This can end only if the pieces fit the board's
            // total capacity, as they do when no jar of the input is overfull.
            do {
                x ^= x << 13, x ^= x >> 7, x ^= x << 17;
                k = x % stacks.size();
            } while (static_cast<int>(stacks[k].size()) >= board.Capacity());
            stacks[k].push_back(id);
        }
    return BoardState(board.Capacity(), stacks);
}

/// Small boards of every kind for the comparisons with breadth-first search.
std::vector<BoardState> SmallBoards() {
    struct Shape {
        int types, perType, spares;
    };
    std::vector<BoardState> boards;
    for (Shape s : {Shape{3, 3, 1}, Shape{3, 3, 2}, Shape{2, 4, 1}, Shape{4, 2, 2}, Shape{5, 2, 1},
                    Shape{2, 5, 1}, Shape{3, 2, 0}})
        for (uint64_t seed = 1; seed <= 4; ++seed) {
            boards.push_back(RandomDeal(s.types, s.perType, s.spares, seed));
            // Without spares every jar is full and scattering would only fill them all again, so
            // that shape is left out. Seven shapes with four seeds give 28 deals, and six of them
            // scattered give 24 more: 52 boards.
            if (s.spares > 0) boards.push_back(Scatter(boards.back(), seed));
        }
    return boards;
}

TEST(Solver, OptimalLengthsMatchBreadthFirstSearchOnSmallBoards) {
    int compared = 0;
    for (const BoardState& board : SmallBoards()) {
        const BreadthFirstResult bfs = BreadthFirstSolve(board);
        // A search that stopped early proves neither a minimum nor that there is no solution, so
        // the comparison needs a finished one.
        ASSERT_TRUE(bfs.finished);
        SolveOptions o;
        o.optimal = true;
        const SolveResult r = Solve(board, o);
        const std::string what = board.ToDealText();
        ASSERT_EQ(r.status, bfs.solvable ? SolveStatus::Solved : SolveStatus::Unsolvable) << what;
        if (!bfs.solvable) continue;
        EXPECT_TRUE(r.optimal) << what;
        EXPECT_EQ(r.moves.size(), bfs.moves.size()) << what;
        // Compared with the true minimum, not with the solver's own answer, so a bound that is too
        // high shows up here.
        EXPECT_LE(r.lowerBound, static_cast<int>(bfs.moves.size())) << what;
        EXPECT_TRUE(Play(board, r.moves).cleared) << what;
        // The fast mode is legal too, and never shorter than the minimum.
        const SolveResult fast = Solve(board);
        ASSERT_EQ(fast.status, SolveStatus::Solved) << what;
        EXPECT_GE(fast.moves.size(), bfs.moves.size()) << what;
        EXPECT_TRUE(Play(board, fast.moves).cleared) << what;
        // The fast mode may claim optimality without being asked to prove it; when it does, the
        // claim has to be true.
        if (fast.optimal) {
            EXPECT_EQ(fast.moves.size(), bfs.moves.size()) << what;
        }
        ++compared;
    }
    // Unsolvable boards are skipped above, so this keeps the test from passing with hardly any
    // lengths compared.
    EXPECT_GT(compared, 30);
}

/// Breadth first over taps with the order rule written the plain way: the length of the
/// shortest ordered solution, or -1.
int OrderedBreadthFirst(const BoardState& start, const std::vector<int>& order) {
    // Sorting the jars makes boards that differ only in jar positions one state: {1},{2} and
    // {2},{1} share a key. That loses nothing, since the order rule looks at types and not at
    // positions.
    auto key = [](const BoardState& b) {
        Stacks s = b.Stacks();
        std::sort(s.begin(), s.end());
        return s;
    };
    auto clearCount = [](const BoardState& b) {
        int n = 0;
        for (int k = 0; k < b.ContainerCount(); ++k) n += b.IsClear(k);
        return n;
    };
    // False for a type that is on no jar or only in clear ones, so such a customer does not hold
    // up the others.
    auto unfinished = [](const BoardState& b, int type) {
        for (int k = 0; k < b.ContainerCount(); ++k)
            if (!b.IsClear(k) && std::count(b.Stack(k).begin(), b.Stack(k).end(), type))
                return true;
        return false;
    };
    if (start.IsLevelClear()) return 0;
    // Jars already clear at the start serve no customer, so they are subtracted when the place in
    // the order is worked out.
    const int startClear = clearCount(start);
    // Serves as both the visited set and the distance table. The place in the order follows from
    // the board's own clear count, so the key needs no extra field for it.
    std::map<Stacks, int> depth{{key(start), 0}};
    std::deque<BoardState> queue{start};
    while (!queue.empty()) {
        const BoardState b = queue.front();
        queue.pop_front();
        const int d = depth[key(b)];
        for (Move m : b.LegalMoves()) {
            BoardState next = b;
            next.Tap(m.from);
            if (next.Tap(m.to).madeClear) {
                // Counted on the board before the move, so the first jar finished gets index 0.
                // Finishing a jar past the end of the order is free; before that it is refused if
                // another type is wanted and still unfinished.
                const size_t index = static_cast<size_t>(clearCount(b) - startClear);
                if (index < order.size() && next.Stack(m.to).front() != order[index] &&
                    unfinished(b, order[index]))
                    continue;
            }
            // Comes after the order check on purpose: a refused move must not mark its board as
            // seen, because another path may reach the same board legally.
            if (!depth.emplace(key(next), d + 1).second) continue;
            // Boards leave the queue in order of depth, so the first clear board produced is at
            // the shortest distance and the search can stop there.
            if (next.IsLevelClear()) return d + 1;
            queue.push_back(next);
        }
    }
    return -1;
}

TEST(Solver, OrderedOptimalLengthsMatchAnOrderedBreadthFirstSearch) {
    int compared = 0;
    for (const BoardState& board : SmallBoards()) {
        std::vector<int> order;
        // On a board without types 5 and 4, the first two finishes are free, because nobody can
        // serve those customers; with all five types present every finish is bound.
        for (int t = 5; t >= 1; --t) order.push_back(t);  // the reverse of the easy way, mostly
        const int shortest = OrderedBreadthFirst(board, order);
        SolveOptions o;
        o.optimal = true;
        o.order = order;
        const SolveResult r = Solve(board, o);
        const std::string what = board.ToDealText();
        if (shortest < 0) {
            EXPECT_EQ(r.status, SolveStatus::Unsolvable) << what;
            continue;
        }
        ASSERT_EQ(r.status, SolveStatus::Solved) << what;
        EXPECT_TRUE(r.optimal) << what;
        EXPECT_EQ(static_cast<int>(r.moves.size()), shortest) << what;
        ++compared;
    }
    EXPECT_GT(compared, 30);
}

TEST(Solver, SlicedStepsReachTheSameAnswerAsOneRun) {
    const BoardState board = RandomDeal(8, 4, 1, 21);
    const SolveResult whole = Solve(board);
    ASSERT_EQ(whole.status, SolveStatus::Solved);
    // More than three expansions at three per slice guarantees at least two slices, which the
    // check on slices below relies on.
    ASSERT_GT(whole.expanded, 3u) << "the board should take a few slices";

    Solver sliced(board);
    int slices = 0;
    uint64_t before = 0;
    while (!sliced.Done()) {
        sliced.Step(3);
        // Both counts are unsigned, and before is the total after the previous slice, so the
        // difference is the work of this slice alone.
        EXPECT_LE(sliced.Result().expanded - before, 3u);
        before = sliced.Result().expanded;
        ++slices;
    }
    EXPECT_GT(slices, 1);
    EXPECT_EQ(sliced.Result().moves, whole.moves);
    // Equal expansion counts show that a pause neither repeats nor skips work, which equal moves
    // alone would not.
    EXPECT_EQ(sliced.Result().expanded, whole.expanded);
    EXPECT_EQ(sliced.Step(100), SolveStatus::Solved) << "a finished solver stays finished";
}

TEST(Solver, AnExpansionBudgetEndsTheSearchWithoutAnAnswer) {
    SolveOptions o;
    o.maxExpansions = 2;
    const SolveResult r = Solve(RandomDeal(12, 4, 1, 3), o);
    EXPECT_EQ(r.status, SolveStatus::OutOfBudget);
    EXPECT_TRUE(r.moves.empty());
    EXPECT_EQ(r.expanded, 2u);
}

TEST(Solver, TheTimeBudgetIsReadFromTheClockItIsGiven) {
    // A clock that moves 1 ms each time it is read: the search sees its budget run out after
    // a few reads, whatever the machine's speed.
    double now = 0;
    SolveOptions o;
    o.budgetMs = 5;
    // Captures now by reference, so the variable has to outlive the search; each call returns the
    // time already advanced.
    o.clockMs = [&now] { return now += 1; };
    const SolveResult r = Solve(RandomDeal(12, 4, 1, 3), o);
    EXPECT_EQ(r.status, SolveStatus::OutOfBudget);
    // With 1 ms per read, a 5 ms budget is gone after a handful of reads. The cap of 6 times 64,
    // or 384 expansions, fails a search that reads the clock too rarely.
    EXPECT_LE(r.expanded, 64u * 6);
    // The reported time comes from the same driven clock, so it must have reached the budget.
    EXPECT_GE(r.ms, 5.0);
}

TEST(Solver, AnOptimalSearchCutShortKeepsTheBestFoundAndSaysItIsNotProven) {
    const BoardState board = RandomDeal(8, 4, 2, 4);
    const SolveResult fast = Solve(board);
    ASSERT_EQ(fast.status, SolveStatus::Solved);
    ASSERT_FALSE(fast.optimal) << "pick a board whose fast answer does not meet the bound";
    SolveOptions o;
    o.optimal = true;
    // Ten expansions beyond what the fast answer took: enough to hold a solution, too few to prove
    // it shortest on this board.
    o.maxExpansions = fast.expanded + 10;
    const SolveResult r = Solve(board, o);
    EXPECT_EQ(r.status, SolveStatus::Solved);
    EXPECT_FALSE(r.optimal);
    EXPECT_LE(r.moves.size(), fast.moves.size());
    EXPECT_TRUE(Play(board, r.moves).cleared);
}

TEST(Solver, ANodeLimitEndsTheSearchLikeABudget) {
    SolveOptions o;
    o.maxNodes = 300;
    EXPECT_EQ(Solve(RandomDeal(12, 4, 1, 3), o).status, SolveStatus::OutOfBudget);
}

TEST(Solver, MoreTypeIdsOrContainersThanItCanHoldIsAClearError) {
    Stacks stacks;
    // With capacity 1 each jar holds its own type, so this board has 300 types and 300 containers.
    // The second board has 300 empty jars and no types, so only the container count can make it
    // throw.
    for (int t = 1; t <= 300; ++t) stacks.push_back({t});
    EXPECT_THROW(Solver(BoardState(1, stacks)), std::invalid_argument);
    EXPECT_THROW(Solver(BoardState(4, Stacks(300))), std::invalid_argument)
        << "too many containers";
}

TEST(RandomDeal, TheSameSeedGivesTheSameBoard) {
    EXPECT_EQ(RandomDeal(12, 4, 2, 77), RandomDeal(12, 4, 2, 77));
    EXPECT_NE(RandomDeal(12, 4, 2, 77), RandomDeal(12, 4, 2, 78));
    // Three types and one spare make four containers, two pieces per type give capacity 2, and the
    // spare is the last one, at index 3.
    const BoardState b = RandomDeal(3, 2, 1, 1);
    EXPECT_EQ(b.ContainerCount(), 4);
    EXPECT_EQ(b.Capacity(), 2);
    EXPECT_TRUE(b.Stack(3).empty());
}

}  // namespace
