// The rules core on its own: no World, no scene, no views.

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <set>
#include <stdexcept>

#include "puzzle/rules/BoardCheck.h"
#include "puzzle/rules/BoardState.h"
#include "puzzle/rules/DealText.h"

using namespace Brisk::SortPuzzle;

namespace {

using Stacks = std::vector<std::vector<int>>;

// One row: a board, an optional lifted piece and a tap, then what the tap must do and leave
// behind. Stacks run bottom to top, so the last id is the piece a lift takes, and a lifted piece
// is not listed in `before`.
struct TapCase {
    const char* what;
    int capacity;
    Stacks before;
    int liftedType;  ///< 0: nothing lifted
    // Index from 0 of the container the piece came from; the rows use -1 when nothing is lifted.
    int liftedFrom;
    int tap;
    TapAction action;
    // The container the action works on, which need not be the tapped one: a SendHome row that
    // taps 1 expects 0, the source. It is -1 for Nothing.
    int container;
    bool madeClear;
    Stacks after;
    int liftedAfter;  ///< type lifted after the tap, 0: none
};

// One tap case a line, read as a table.
// clang-format off
const TapCase kTapCases[] = {
    // Nothing lifted.
    {"lift the top piece", 4, {{1, 2, 3}, {}}, 0, -1, 0, TapAction::Lift, 0, false, {{1, 2}, {}}, 3},
    {"an empty container does nothing", 4, {{1}, {}}, 0, -1, 1, TapAction::Nothing, -1, false, {{1}, {}}, 0},
    {"a clear container keeps its pieces", 4, {{2, 2, 2, 2}, {1}}, 0, -1, 0, TapAction::Nothing, -1, false,
     {{2, 2, 2, 2}, {1}}, 0},
    {"a full mixed container gives its top", 4, {{2, 2, 2, 5}}, 0, -1, 0, TapAction::Lift, 0, false, {{2, 2, 2}}, 5},
    {"over capacity of one type is clear", 4, {{3, 3, 3, 3, 3}}, 0, -1, 0, TapAction::Nothing, -1, false,
     {{3, 3, 3, 3, 3}}, 0},
    {"a container not on the board", 4, {{1}}, 0, -1, 7, TapAction::Nothing, -1, false, {{1}}, 0},
    {"a negative index", 4, {{1}}, 0, -1, -1, TapAction::Nothing, -1, false, {{1}}, 0},
    // A piece lifted.
    {"drop on another type", 4, {{1}, {2}}, 3, 0, 1, TapAction::Drop, 1, false, {{1}, {2, 3}}, 0},
    {"drop on an empty container", 4, {{1}, {}}, 3, 0, 1, TapAction::Drop, 1, false, {{1}, {3}}, 0},
    {"drop that fills one type clears", 4, {{1}, {3, 3, 3}}, 3, 0, 1, TapAction::Drop, 1, true, {{1}, {3, 3, 3, 3}},
     0},
    {"drop that fills mixed does not clear", 4, {{1}, {3, 3, 2}}, 3, 0, 1, TapAction::Drop, 1, false,
     {{1}, {3, 3, 2, 3}}, 0},
    {"tapping the source puts back", 4, {{1, 2}, {}}, 3, 0, 0, TapAction::PutBack, 0, false, {{1, 2, 3}, {}}, 0},
    {"a full container of the lifted type sends home", 4, {{1}, {2, 2, 2, 2}}, 2, 0, 1, TapAction::SendHome, 0, false,
     {{1, 2}, {2, 2, 2, 2}}, 0},
    {"a full mixed container sends home", 4, {{1}, {5, 6, 5, 6}}, 5, 0, 1, TapAction::SendHome, 0, false,
     {{1, 5}, {5, 6, 5, 6}}, 0},
    {"a source over capacity takes its piece home", 4, {{1, 2, 3, 4}, {}}, 5, 0, 0, TapAction::SendHome, 0, false,
     {{1, 2, 3, 4, 5}, {}}, 0},
    {"a container not on the board while lifted", 4, {{1}}, 3, 0, 3, TapAction::Nothing, -1, false, {{1}}, 3},
    {"capacity 0: every container is full", 0, {{1}, {}}, 3, 0, 1, TapAction::SendHome, 0, false, {{1, 3}, {}}, 0},
};
// clang-format on

class TapTable : public testing::TestWithParam<TapCase> {};

// Runs each row through the question and the real tap, so the two cannot drift apart in the action
// they report.
TEST_P(TapTable, WhatTapDoesAndTapAgree) {
    const TapCase& c = GetParam();
    BoardState board(c.capacity, c.before);
    // Sets the lifted piece directly instead of tapping for it, so a row can start from a position
    // of its own, such as a 5 in the hand above a source that still holds four pieces at capacity
    // 4.
    if (c.liftedType) board.SetLifted(c.liftedType, c.liftedFrom);
    // Taken after SetLifted, so the comparison below is with the board exactly as the tap finds
    // it.
    const BoardState before = board;

    // Must come before Tap, which changes the board the question is about.
    TapOutcome asked = board.WhatTapDoes(c.tap);
    EXPECT_EQ(board, before) << "asking changes nothing";
    TapOutcome done = board.Tap(c.tap);

    EXPECT_EQ(done.action, c.action) << TapActionName(done.action);
    EXPECT_EQ(asked.action, done.action);
    EXPECT_EQ(done.container, c.container);
    EXPECT_EQ(done.madeClear, c.madeClear);
    EXPECT_EQ(board.Stacks(), c.after);
    EXPECT_EQ(board.LiftedType(), c.liftedAfter);
    EXPECT_EQ(board.IsLifting(), c.liftedAfter != 0);
}

// Names each case after its row. GoogleTest needs parameter names that are unique and made of
// letters, digits and underscores, so two rows may not differ in punctuation alone.
INSTANTIATE_TEST_SUITE_P(Rules, TapTable, testing::ValuesIn(kTapCases),
                         [](const testing::TestParamInfo<TapCase>& param) {
                             std::string name = param.param.what;
                             // "capacity 0: every container is full" becomes
                             // "capacity_0__every_container_is_full". The cast to unsigned char is
                             // needed because isalnum is undefined for negative char values.
                             for (char& ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// Full asks only whether the count has reached the capacity; clear also asks for pieces of a
// single type. An empty container at capacity 0 is therefore full but not clear, and five 3s at
// capacity 4 are both.
TEST(BoardState, FullAndClearFollowTheCapacity) {
    struct {
        // Holds one container in each case, since the checks below ask about index 0 alone.
        Stacks stacks;
        int capacity;
        bool full, clear;
    } cases[] = {
        {{{3, 3, 3, 3}}, 4, true, true}, {{{3, 3, 3, 5}}, 4, true, false},
        {{{3, 3, 3}}, 4, false, false},  {{{3, 3, 3, 3, 3}}, 4, true, true},
        {{{}}, 0, true, false},          {{{}}, 4, false, false},
    };
    for (const auto& c : cases) {
        BoardState b(c.capacity, c.stacks);
        EXPECT_EQ(b.IsFull(0), c.full) << b.ToDealText();
        EXPECT_EQ(b.IsClear(0), c.clear) << b.ToDealText();
    }
}

// One container that is neither clear nor empty is enough to keep the level open, while a board
// with no containers counts as clear.
TEST(BoardState, TheLevelIsClearWhenNothingIsLiftedAndEveryContainerIsClearOrEmpty) {
    EXPECT_TRUE(BoardState(4, {{1, 1, 1, 1}, {}, {2, 2, 2, 2}}).IsLevelClear());
    EXPECT_FALSE(BoardState(4, {{1, 1, 1, 1}, {2}, {2, 2, 2}}).IsLevelClear());
    EXPECT_FALSE(BoardState(4, {{1, 1, 1, 2}, {1}}).IsLevelClear());
    EXPECT_TRUE(BoardState(4, {}).IsLevelClear());
    // Every container clear or empty, but a piece is in the hand: still to be placed.
    BoardState lifted(4, {{1, 1, 1, 1}, {2}});
    lifted.Tap(1);
    EXPECT_FALSE(lifted.IsLevelClear());
    lifted.Tap(1);  // put back: a board that can never be cleared, and is not
    EXPECT_FALSE(lifted.IsLevelClear());
}

// Semicolons separate containers and commas separate pieces, so "1,1,2;3;;" is four containers,
// the last two empty. Trailing semicolons must survive the round trip, or empty containers would
// be lost.
TEST(BoardState, ParseDealReadsWhatToDealTextWrites) {
    std::string error;
    for (const char* text : {"1,1,2;3;;", "", ";", "7", "12,1;;;;;;;;;;;;;2"}) {
        const auto deal = ParseDeal(text, error);
        // ASSERT rather than EXPECT: it ends the test on a failed parse, before the result is
        // dereferenced.
        ASSERT_TRUE(deal) << text << ": " << error;
        EXPECT_EQ(BoardState(4, *deal).ToDealText(), text);
    }
    // An empty container is allowed, but an empty entry between commas is not. Messages count
    // containers from 1, so the 0 in "1;0" is reported in container 2.
    EXPECT_FALSE(ParseDeal("1,,2", error));
    EXPECT_EQ(error, "--deal: container 1: \"\" is not a type id (a whole number from 1)");
    EXPECT_FALSE(ParseDeal("1;0", error));
    EXPECT_EQ(error, "--deal: container 2: \"0\" is not a type id (a whole number from 1)");
    // One byte over the limit and all digits, so the expected message shows that the length is
    // reported rather than a bad type id.
    EXPECT_FALSE(ParseDeal(std::string(kDealTextMaxBytes + 1, '1'), error));
    EXPECT_NE(error.find("more than the 65536-byte limit"), std::string::npos) << error;
}

// At capacity 2, containers 0 and 3 are full and cannot be targets, and 0 is clear so it cannot be
// a source either. That leaves sources 1 and 3 with targets 1 and 2, less the move from 1 to
// itself. The vectors are compared in order: by source, then by target.
TEST(BoardState, LegalMovesLeaveClearAndEmptySourcesAndFullTargets) {
    BoardState b(2, {{1, 1}, {2}, {}, {1, 2}});
    std::vector<Move> expected = {{1, 2}, {3, 1}, {3, 2}};
    EXPECT_EQ(b.LegalMoves(), expected);
    b.Tap(1);
    EXPECT_TRUE(b.LegalMoves().empty()) << "no whole moves while a piece is in the air";
}

TEST(BoardState, ApplyThenUndoRestoresTheBoardAlsoOverCapacity) {
    BoardState b(4, {{1, 2, 3, 4, 5}, {}, {6}});
    const BoardState start = b;
    // The 5 goes to container 1, the 4 to container 2, then the 5 on top of the 4, giving {1,2,3},
    // {}, {6,4,5}.
    std::vector<Move> played = {{0, 1}, {0, 2}, {1, 2}};
    for (Move m : played) b.Apply(m);
    EXPECT_EQ(b.Stacks(), (Stacks{{1, 2, 3}, {}, {6, 4, 5}}));
    // Undo takes the top of the move's target, so moves must be undone last first. The final undo
    // returns the 5 to container 0 when it already holds four pieces, so a full source must not be
    // refused.
    for (auto it = played.rbegin(); it != played.rend(); ++it) b.Undo(*it);
    EXPECT_EQ(b, start);
}

TEST(BoardState, IllegalMovesAndUndosThrowAndChangeNothing) {
    BoardState b(2, {{1, 1}, {2}, {3, 4}});
    const BoardState start = b;
    // In order: a clear source, a full target, a container onto itself, a source off the board and
    // a target off the board.
    for (Move m : {Move{0, 1}, Move{1, 2}, Move{1, 1}, Move{5, 1}, Move{1, -1}}) {
        EXPECT_THROW(b.Apply(m), std::invalid_argument);
        EXPECT_EQ(b, start);
    }
    BoardState empty(2, {{}, {1}});
    // Undoing a move from 1 to 0 would take the piece back out of container 0, which is empty.
    EXPECT_THROW(empty.Undo({1, 0}), std::invalid_argument);
    // With a piece in the hand, neither an undo nor a second SetLifted is accepted.
    b.Tap(1);
    EXPECT_THROW(b.Undo({1, 2}), std::logic_error);
    EXPECT_THROW(b.SetLifted(1, 0), std::logic_error);
    EXPECT_THROW(BoardState(2, {{1}}).SetLifted(1, 3), std::out_of_range);
}

// Two boards that differ only in the order of their containers share a canonical hash, although
// operator== still tells them apart.
TEST(BoardState, CanonicalHashIgnoresContainerOrderOnly) {
    BoardState a(4, {{1, 2}, {3}, {}});
    BoardState b(4, {{}, {3}, {1, 2}});
    EXPECT_EQ(a.CanonicalHash(), b.CanonicalHash());
    EXPECT_TRUE(a.SameCanonical(b));
    EXPECT_NE(a, b);

    // Different positions: stack order, split stacks, capacity, a lifted piece.
    std::set<uint64_t> hashes = {a.CanonicalHash(),
                                 BoardState(4, {{2, 1}, {3}, {}}).CanonicalHash(),
                                 BoardState(4, {{1}, {2}, {3}}).CanonicalHash(),
                                 BoardState(5, {{1, 2}, {3}, {}}).CanonicalHash()};
    BoardState lifted = a;
    lifted.Tap(0);
    hashes.insert(lifted.CanonicalHash());
    // The set drops duplicates, so a size of 5 means that no two of the five positions share a
    // hash.
    EXPECT_EQ(hashes.size(), 5u);
    EXPECT_FALSE(a.SameCanonical(lifted));
}

TEST(BoardState, ATapSequencePlaysAWholeLevel) {
    BoardState b(2, {{1, 2}, {2, 1}, {}});
    // Taps go in pairs, lift then drop: the 2 from container 0 to 2, the 1 from 1 to 0, which
    // clears it, then the 2 from 2 to 1, which clears that and leaves 2 empty.
    for (int k : {0, 2, 1, 0, 2, 1}) b.Tap(k);
    EXPECT_TRUE(b.IsLevelClear()) << b.ToDealText();
    EXPECT_EQ(b.ToDealText(), "1,1;2,2;");
}

// The one board check: each fault in its one wording.
TEST(BoardCheck, NamesEachFaultOnce) {
    // Builds a fresh valid board for each use, so one case's damage cannot reach the next. JarA
    // has two pieces on three put positions, JarB none on two, and looks exist for types 1 to 3.
    auto facts = [] {
        BoardFacts f;
        f.scene = "Level";
        f.lookCount = 3;
        f.containers = {{true, "JarA", {1, 2}, {true, true, true}},
                        {true, "JarB", {}, {true, true}}};
        return f;
    };
    // The untouched board must pass, so that each error below comes from its own change.
    EXPECT_NO_THROW(CheckBoard(facts()));

    // Pairs one change to the valid board, or one deal, with the full message expected. Indexes in
    // brackets and put positions count from 0, while "container 1" is the entry at index 0.
    struct Case {
        const char* expected;
        std::function<void(BoardFacts&)> breakIt;
        Stacks deal;
        bool useDeal;
    } cases[] = {
        {"scene \"Level\": InGameRootView.Containers[1] is not set",
         [](BoardFacts& f) { f.containers[1].isSet = false; },
         {},
         false},
        {"scene \"Level\": container 1 (\"JarA\") starts with 4 pieces but has 3 put positions",
         [](BoardFacts& f) {
             f.containers[0].startIds = {1, 1, 1, 1};
         },
         {},
         false},
        {"scene \"Level\": container 1 (\"JarA\") put position 1 is not set",
         [](BoardFacts& f) { f.containers[0].putPositionSet[1] = false; },
         {},
         false},
        {"scene \"Level\": container 1 (\"JarA\"): piece type id 4 has no look: "
         "GlobalInspector.PieceViewModels "
         "holds 3 templates",
         [](BoardFacts& f) { f.containers[0].startIds = {4}; },
         {},
         false},
        {"scene \"Level\": InGameRootView.Containers[2] lists container 1 (\"JarA\") again",
         [](BoardFacts& f) {
             // Only the address matters. Being static, it stays valid after the lambda returns,
             // when CheckBoard looks at it.
             static const int view = 0;  // what both entries name
             f.containers[0].identity = &view;
             f.containers.push_back(f.containers[0]);
             f.containers.back().name = "JarA";
         },
         {},
         false},
        {"scene \"Level\": InGameRootView has no _pieceViewOriginal",
         [](BoardFacts& f) { f.hasPieceTemplate = false; },
         {},
         false},
        // The same wordings for a deal that replaces the start lists.
        {"scene \"Level\": container 2 (\"JarB\") starts with 3 pieces but has 2 put positions",
         [](BoardFacts&) {},
         {{1}, {1, 2, 3}},
         true},
        {"scene \"Level\": container 1 (\"JarA\"): piece type id 0 has no look: "
         "GlobalInspector.PieceViewModels "
         "holds 3 templates",
         [](BoardFacts&) {},
         {{0}},
         true},
        {"scene \"Level\": the deal names 3 containers but the board has 2",
         [](BoardFacts&) {},
         {{}, {}, {}},
         true},
    };
    for (const Case& c : cases) {
        BoardFacts f = facts();
        c.breakIt(f);
        try {
            // A null deal leaves the containers' own start lists in force.
            CheckBoard(f, c.useDeal ? &c.deal : nullptr);
            // Reached only when CheckBoard returns without throwing.
            ADD_FAILURE() << "no error for: " << c.expected;
        } catch (const BoardConfigurationError& e) {
            EXPECT_STREQ(e.what(), c.expected);
        }
    }
    // A deal of fewer containers than the board leaves the rest as they are.
    Stacks shortDeal = {{3, 3, 3}};
    // Three pieces of type 3 sit exactly on both limits: JarA's three put positions and the
    // highest type with a look.
    EXPECT_NO_THROW(CheckBoard(facts(), &shortDeal));
}

}  // namespace
