// The stage's deal: the same on every run, different between stages, never starting with a
// finished jar, always clearable, with orders that fit its types.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "levelflow/StageDeal.h"
#include "puzzle/solver/Solver.h"

namespace {
RampStage EntryOf(int types, int spares, int orders) {
    RampStage e;
    e.types = types;
    e.spares = spares;
    e.orders = orders;
    return e;
}
}  // namespace

TEST(StageDeal, TheSeedIsAFixedMixOfTheStage) {
    // Fixed numbers: a change here changes every player's boards.
    EXPECT_EQ(StageSeed(1, 0), StageSeed(1, 0));
    EXPECT_NE(StageSeed(1, 0), StageSeed(2, 0));
    EXPECT_NE(StageSeed(1, 0), StageSeed(1, 1));
    EXPECT_EQ(StageSeed(1, 0), 0x5E41AB087439611EULL) << std::hex << StageSeed(1, 0);
}

TEST(StageDeal, AStageDealsTheSameClearableBoardEveryTime) {
    for (const RampStage& e : {EntryOf(3, 2, 0), EntryOf(7, 2, 5), EntryOf(12, 2, 12)}) {
        for (int stage : {1, 2, 15, 40}) {
            StageDeal a = DealStage(stage, e, 4), b = DealStage(stage, e, 4);
            EXPECT_EQ(a.board, b.board);
            EXPECT_EQ(a.orders, b.orders);
            EXPECT_EQ(a.seed, StageSeed(stage, a.attempt));
            ASSERT_EQ(a.board.ContainerCount(), e.Jars());
            for (int k = 0; k < e.types; ++k) {
                EXPECT_EQ(a.board.Stack(k).size(), 4u);
                EXPECT_FALSE(a.board.IsClear(k)) << "stage " << stage << " jar " << k;
            }
            for (int k = e.types; k < e.Jars(); ++k) EXPECT_TRUE(a.board.IsEmpty(k));
            Brisk::SortPuzzle::SolveOptions o;
            o.maxExpansions = kStageDealSolveExpansions;
            EXPECT_EQ(Brisk::SortPuzzle::Solve(a.board, o).status,
                      Brisk::SortPuzzle::SolveStatus::Solved);
            // Orders: distinct types of this board.
            EXPECT_EQ(static_cast<int>(a.orders.size()), e.orders);
            std::set<int> distinct(a.orders.begin(), a.orders.end());
            EXPECT_EQ(distinct.size(), a.orders.size());
            for (int id : a.orders) EXPECT_TRUE(id >= 1 && id <= e.types) << id;
        }
    }
    EXPECT_NE(DealStage(1, EntryOf(12, 2, 0), 4).board, DealStage(2, EntryOf(12, 2, 0), 4).board);
}

TEST(StageDeal, AnEntryThatCannotBeClearedIsRefusedNamingTheStage) {
    // Two types of four in two full jars and no spare jar: no move at all.
    try {
        DealStage(6, EntryOf(2, 0, 0), 4);
        FAIL() << "expected no deal";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("stage 6"), std::string::npos) << e.what();
    }
}

TEST(StageDeal, TheFirstStageIsPinned) {
    // The board every player meets first; a change here is a change of the game's first level.
    RampStage e;
    e.types = 3;
    e.spares = 2;
    EXPECT_EQ(DealStage(1, e, 4).board.ToDealText(), "1,1,2,3;2,1,3,3;2,2,3,1;;");
}
