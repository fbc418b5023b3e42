/*
 * Exercises the container and board models directly, with no scene and no views. Helpers build
 * pieces that carry just a type id and stack them bottom to top. The tests then move pieces with
 * RemoveTop and PutPiece, or record a lift with SetPickPiece, and read the state back. Pieces are
 * shared pointers, so several checks compare the very object and not merely its type.
 */
#include <gtest/gtest.h>

#include "puzzle/PuzzleModel.h"

using namespace Brisk::SortPuzzle;

namespace {
PieceModelPtr Piece(int typeId) {
    auto p = std::make_shared<PieceModel>();
    p->Setup(typeId);  // no view: only the type id is set
    return p;
}

std::shared_ptr<PieceContainerModel> Container(int capacity, std::initializer_list<int> ids) {
    auto c = std::make_shared<PieceContainerModel>();
    c->Setup(capacity);
    // AppendInitialPiece accepts pieces past the capacity, which PutPiece refuses. The row with
    // five pieces in a container of 4 depends on that.
    for (int id : ids) c->AppendInitialPiece(Piece(id));
    return c;
}
}  // namespace

TEST(PuzzleModel, FullAndClearFollowCapacityAndTypes) {
    struct Case {
        const char* name;
        int capacity;
        std::initializer_list<int> ids;
        bool isMax, isClear;
    };
    // Clear needs a full, non-empty container of one type: three 3s of 4 are not full, and
    // capacity 0 is full but has nothing to clear.
    const Case cases[] = {
        {"four of one type", 4, {3, 3, 3, 3}, true, true},
        {"full but mixed", 4, {3, 3, 3, 5}, true, false},
        {"three of one type", 4, {3, 3, 3}, false, false},
        {"over capacity, one type", 4, {2, 2, 2, 2, 2}, true, true},
        {"capacity 0, empty", 0, {}, true, false},
        {"empty", 4, {}, false, false},
    };
    for (const auto& c : cases) {
        auto container = Container(c.capacity, c.ids);
        EXPECT_EQ(container->IsMax(), c.isMax) << c.name;
        EXPECT_EQ(container->IsClear(), c.isClear) << c.name;
    }
}

TEST(PuzzleModel, RemoveTopAndPutPieceKeepTheStackOrder) {
    auto empty = Container(4, {});
    EXPECT_EQ(empty->RemoveTop(), nullptr);
    EXPECT_TRUE(empty->ContainPieces().empty());

    auto c = Container(4, {1, 2, 3});
    PieceModelPtr top = c->RemoveTop();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->TypeId(), 3);
    c->PutPiece(Piece(7));  // any type goes on any type
    c->PutPiece(top);
    // Bottom to top the stack is now 1, 2, 7, 3, exactly at capacity, so the next put changes
    // nothing.
    ASSERT_EQ(c->ContainPieces().size(), 4u);
    EXPECT_EQ(c->ContainPieces()[2]->TypeId(), 7);
    EXPECT_EQ(c->ContainPieces()[3], top);
    c->PutPiece(Piece(9));  // full: ignored
    EXPECT_EQ(c->ContainPieces().size(), 4u);
    EXPECT_EQ(c->ContainPieces().back(), top);
}

TEST(PuzzleModel, PickingStateKeepsTheFirstLiftAndTheLastSource) {
    InGameModel board;
    board.Setup();
    auto a = Container(4, {1});
    auto b = Container(4, {2});
    board.AddPieceContainer(a);
    board.AddPieceContainer(b);
    PieceModelPtr p = a->RemoveTop();
    PieceModelPtr q = b->RemoveTop();

    board.SetPickPiece(p, a);
    board.SetPickPiece(q, b);  // ignored while p is lifted
    EXPECT_TRUE(board.IsPicking());
    EXPECT_EQ(board.PickingPiece(), p);
    EXPECT_EQ(board.FromContainer(), a);

    board.SetNotPickingPiece();
    EXPECT_FALSE(board.IsPicking());
    EXPECT_EQ(board.PickingPiece(), nullptr);
    // The source stays recorded after the piece is released, so a non-null FromContainer does not
    // mean that a piece is lifted. IsPicking tells that.
    EXPECT_EQ(board.FromContainer(), a);

    board.Setup();  // fresh lists
    EXPECT_TRUE(board.PieceContainers().empty());
    EXPECT_TRUE(board.Pieces().empty());
}
