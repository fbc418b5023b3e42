#pragma once
// The plain, engine-free state of one level: pieces with a type id, containers holding an
// ordered stack of pieces up to a capacity, and the board that lists them and remembers the
// lifted piece. Only the presenter changes it; views read it. Models hold non-owning links
// to their views (Handles), and views hold non-owning links back (weak_ptrs).
//
// Ownership: the presenter owns the InGameModel, which owns its two lists; a container's
// ContainPieces refers to pieces the board's Pieces list also holds.
//
// What is full and what is clear is decided by the rules core (puzzle/rules/BoardState.h),
// which these classes ask, so the rules exist once.

#include <memory>
#include <vector>

#include "platform/core/Object.h"

namespace Brisk::SortPuzzle {

class IPieceView;
class IPieceContainerView;

class IPieceModel;
class IPieceContainerModel;
using PieceModelPtr = std::shared_ptr<IPieceModel>;
using PieceContainerModelPtr = std::shared_ptr<IPieceContainerModel>;

class IPieceModel {
public:
    virtual ~IPieceModel() = default;
    virtual int TypeId() const = 0;
    virtual eng::Handle<IPieceView> View() const = 0;
    virtual void SetView(eng::Handle<IPieceView> view) = 0;
    virtual void Setup(int typeId) = 0;
};

class PieceModel : public IPieceModel, public std::enable_shared_from_this<PieceModel> {
public:
    int TypeId() const override { return typeId_; }
    eng::Handle<IPieceView> View() const final { return view_; }
    void SetView(eng::Handle<IPieceView> view) final { view_ = std::move(view); }
    /// Sets the type id, then asks the view to build the piece's look (when there is a view).
    void Setup(int typeId) override;

protected:
    virtual void SetTypeId(int typeId) { typeId_ = typeId; }

private:
    int typeId_ = 0;
    eng::Handle<IPieceView> view_;
};

class IPieceContainerModel {
public:
    virtual ~IPieceContainerModel() = default;
    /// Bottom piece first, top piece last.
    virtual const std::vector<PieceModelPtr>& ContainPieces() const = 0;
    virtual bool IsMax() const = 0;
    virtual bool IsClear() const = 0;
    virtual eng::Handle<IPieceContainerView> View() const = 0;
    virtual void SetView(eng::Handle<IPieceContainerView> view) = 0;
    virtual void Setup(int maxPieceCount) = 0;
    /// Removes and returns the top piece; nullptr (and no change) when empty.
    virtual PieceModelPtr RemoveTop() = 0;
    /// Appends a piece unless the container already holds its capacity (then nothing happens).
    virtual void PutPiece(PieceModelPtr piece) = 0;
    /// Plain append without the capacity check: the level's starting pieces, and a piece the
    /// rules sent home (its source may have started over its capacity).
    virtual void AppendInitialPiece(PieceModelPtr piece) = 0;
};

class PieceContainerModel : public IPieceContainerModel,
                            public std::enable_shared_from_this<PieceContainerModel> {
public:
    const std::vector<PieceModelPtr>& ContainPieces() const override { return containPieces_; }
    /// Full when it holds at least its capacity (count >= capacity).
    bool IsMax() const final;
    /// Full and holding exactly one type id.
    bool IsClear() const override;
    eng::Handle<IPieceContainerView> View() const final { return view_; }
    void SetView(eng::Handle<IPieceContainerView> view) final { view_ = std::move(view); }
    /// Stores the capacity and, for as long as the view lives, starts the view's closing effect
    /// whenever a piece lands in it while the container is clear. Set the view first: without
    /// one only the capacity is stored.
    void Setup(int maxPieceCount) override;
    PieceModelPtr RemoveTop() override;
    void PutPiece(PieceModelPtr piece) final;
    void AppendInitialPiece(PieceModelPtr piece) final {
        containPieces_.push_back(std::move(piece));
    }
    int MaxPieceCount() const { return maxPieceCount_; }

protected:
    virtual void SetContainPieces(std::vector<PieceModelPtr> pieces) {
        containPieces_ = std::move(pieces);
    }

private:
    std::vector<PieceModelPtr> containPieces_;
    int maxPieceCount_ = 0;
    eng::Handle<IPieceContainerView> view_;
};

class IInGameModel {
public:
    virtual ~IInGameModel() = default;
    /// Every container in board order.
    virtual const std::vector<PieceContainerModelPtr>& PieceContainers() const = 0;
    virtual void SetPieceContainers(std::vector<PieceContainerModelPtr> list) = 0;
    /// Every piece in creation order (a registry; no rule reads it).
    virtual const std::vector<PieceModelPtr>& Pieces() const = 0;
    virtual void SetPieces(std::vector<PieceModelPtr> list) = 0;
    virtual bool IsPicking() const = 0;
    virtual PieceModelPtr PickingPiece() const = 0;
    /// Source of the last lift; still set after the piece was put down.
    virtual PieceContainerModelPtr FromContainer() const = 0;
    virtual void Setup() = 0;
    /// Lifts `piece` from `container` unless a piece is already lifted.
    virtual void SetPickPiece(PieceModelPtr piece, PieceContainerModelPtr container) = 0;
    /// Nothing lifted any more; FromContainer stays.
    virtual void SetNotPickingPiece() = 0;
    // Appends used while the presenter builds the board.
    virtual void AddPieceContainer(PieceContainerModelPtr c) = 0;
    virtual void AddPiece(PieceModelPtr p) = 0;
};

class InGameModel : public IInGameModel {
public:
    const std::vector<PieceContainerModelPtr>& PieceContainers() const override {
        return pieceContainers_;
    }
    void SetPieceContainers(std::vector<PieceContainerModelPtr> list) override {
        pieceContainers_ = std::move(list);
    }
    const std::vector<PieceModelPtr>& Pieces() const override { return pieces_; }
    void SetPieces(std::vector<PieceModelPtr> list) override { pieces_ = std::move(list); }
    bool IsPicking() const final { return isPicking_; }
    PieceModelPtr PickingPiece() const final { return pickingPiece_; }
    PieceContainerModelPtr FromContainer() const final { return fromContainer_; }
    /// Gives the board two new empty lists.
    void Setup() override;
    void SetPickPiece(PieceModelPtr piece, PieceContainerModelPtr container) override;
    void SetNotPickingPiece() override;
    void AddPieceContainer(PieceContainerModelPtr c) final {
        pieceContainers_.push_back(std::move(c));
    }
    void AddPiece(PieceModelPtr p) final { pieces_.push_back(std::move(p)); }

protected:
    void SetIsPicking(bool v) { isPicking_ = v; }
    void SetPickingPiece(PieceModelPtr p) { pickingPiece_ = std::move(p); }
    void SetFromContainer(PieceContainerModelPtr c) { fromContainer_ = std::move(c); }

private:
    std::vector<PieceContainerModelPtr> pieceContainers_;
    std::vector<PieceModelPtr> pieces_;
    bool isPicking_ = false;
    PieceModelPtr pickingPiece_;
    PieceContainerModelPtr fromContainer_;
};

}  // namespace Brisk::SortPuzzle
