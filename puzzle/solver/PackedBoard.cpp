/*
 * Packs a board into 64-bit words, one byte per piece, and computes the figures a search needs
 * from that form. The constructor fixes the dense type numbers, the words per container and how
 * many containers each type can finish, and the later methods rely on them. Canonicalize and Hash
 * treat boards alike whatever the order of their containers. Summarize scans a whole state, and
 * EstimateChild uses that summary to price one move by recomputing only what the move touches.
 */
#include "puzzle/solver/PackedBoard.h"

#include <algorithm>
#include <bit>
#include <stdexcept>
#include <string>
#include <vector>

namespace Brisk::SortPuzzle {

// The steps depend on each other: DenseOf needs the sorted ids, and Pack needs words_ as well.
// Only the stacks are read, so a lifted piece is not packed or counted.
PackedBoard::PackedBoard(const BoardState& board)
    : containers_(board.ContainerCount()), capacity_(board.Capacity()) {
    if (containers_ > kMaxContainers)
        throw std::invalid_argument("the solver takes at most " + std::to_string(kMaxContainers) +
                                    " containers, the board has " + std::to_string(containers_));
    // Covers both the capacity and the tallest starting stack. The minimum of 1 keeps words_ from
    // being 0 on an empty board.
    size_t widest = static_cast<size_t>(std::max(capacity_, 1));
    for (const auto& s : board.Stacks()) {
        widest = std::max(widest, s.size());
        if (capacity_ > 0 && s.size() > static_cast<size_t>(capacity_)) overfull_ = true;
        for (int id : s)
            if (std::find(typeIds_.begin(), typeIds_.end(), id) == typeIds_.end())
                typeIds_.push_back(id);
    }
    if (typeIds_.size() > static_cast<size_t>(kMaxTypes))
        throw std::invalid_argument("the solver takes at most " + std::to_string(kMaxTypes) +
                                    " distinct type ids, the board holds " +
                                    std::to_string(typeIds_.size()));
    // Dense numbers in ascending id order, so the same board always packs the same way.
    std::sort(typeIds_.begin(), typeIds_.end());
    // Eight pieces fit a word, rounded up: a widest stack of 8 takes one word, 9 takes two.
    words_ = static_cast<int>((widest + 7) / 8);
    counts_.assign(typeIds_.size(), 0);
    for (const auto& s : board.Stacks())
        for (int id : s) ++counts_[static_cast<size_t>(DenseOf(id) - 1)];
    // How many containers a type can fill: 10 pieces at capacity 4 give 2. Without a capacity
    // there is nothing to divide by, so the piece count stands in.
    keep_.resize(counts_.size());
    for (size_t t = 0; t < counts_.size(); ++t)
        keep_[t] = capacity_ > 0 ? counts_[t] / capacity_ : counts_[t];
    start_.assign(static_cast<size_t>(StateWords()), 0);
    Pack(board.Stacks(), start_.data());
}

// Numbers start at 1 because 0 marks an empty slot, and 0 also answers for an unknown id. With ids
// {3, 7}, 7 gives 2 and 5 gives 0.
int PackedBoard::DenseOf(int typeId) const {
    auto it = std::lower_bound(typeIds_.begin(), typeIds_.end(), typeId);
    return (it != typeIds_.end() && *it == typeId) ? static_cast<int>(it - typeIds_.begin()) + 1
                                                   : 0;
}

void PackedBoard::Pack(const std::vector<std::vector<int>>& stacks, uint64_t* out) const {
    std::fill(out, out + StateWords(), uint64_t{0});
    for (size_t k = 0; k < stacks.size() && k < static_cast<size_t>(containers_); ++k) {
        uint64_t* c = out + k * static_cast<size_t>(words_);
        for (size_t i = 0; i < stacks[k].size(); ++i)
            Set(c, static_cast<int>(i), static_cast<uint8_t>(DenseOf(stacks[k][i])));
    }
}

// The highest non-zero byte gives the height: 0x020101 has 18 significant bits, and (18 + 7) / 8
// is 3 pieces.
int PackedBoard::Size(const uint64_t* c) const {
    // Pieces fill the slots from the bottom without gaps and no dense type is 0.
    for (int w = words_ - 1; w >= 0; --w)
        if (c[w]) return w * 8 + (64 - std::countl_zero(c[w]) + 7) / 8;
    return 0;
}

bool PackedBoard::IsClear(const uint64_t* c, int size) const {
    if (size == 0 || size < capacity_) return false;
    const uint8_t first = At(c, 0);
    for (int i = 1; i < size; ++i)
        if (At(c, i) != first) return false;
    return true;
}

int PackedBoard::Compare(const uint64_t* a, const uint64_t* b) const {
    for (int w = 0; w < words_; ++w)
        if (a[w] != b[w]) return a[w] < b[w] ? -1 : 1;
    return 0;
}

// Sorts the containers in place, so afterwards a position in the state no longer tells which
// container of the original board it was.
void PackedBoard::Canonicalize(uint64_t* state) const {
    // Insertion sort: a child differs from its sorted parent in two containers only.
    if (words_ == 1) {
        for (int i = 1; i < containers_; ++i) {
            const uint64_t v = state[i];
            int j = i;
            for (; j > 0 && state[j - 1] > v; --j) state[j] = state[j - 1];
            state[j] = v;
        }
        return;
    }
    const size_t k = static_cast<size_t>(words_);
    // Holds the block being inserted, since shifting the larger blocks up overwrites its place.
    std::vector<uint64_t> tmp(k);
    for (int i = 1; i < containers_; ++i) {
        std::copy(state + i * k, state + (i + 1) * k, tmp.begin());
        int j = i;
        for (; j > 0 && Compare(state + (j - 1) * k, tmp.data()) > 0; --j)
            std::copy(state + (j - 1) * k, state + j * k, state + j * k);
        std::copy(tmp.begin(), tmp.end(), state + j * k);
    }
}

namespace {

constexpr uint64_t kEveryByte = 0x0101010101010101ull;

uint64_t Mix(uint64_t x) {  // the splitmix64 finaliser
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

/// Sum of the shortest `runs.size() - keep` runs: the pieces of one type's containers that
/// must all move because the type cannot finish in that many containers.
int LostOf(int* runs, int count, int keep) {
    // With no more runs than can finish, none has to move. Otherwise the caller's array gets
    // sorted: runs {3, 1, 2} with keep 2 become {1, 2, 3} and lose 1.
    if (count <= keep) return 0;
    for (int i = 1; i < count; ++i) {
        const int v = runs[i];
        int j = i;
        for (; j > 0 && runs[j - 1] > v; --j) runs[j] = runs[j - 1];
        runs[j] = v;
    }
    int lost = 0;
    for (int i = 0; i < count - keep; ++i) lost += runs[i];
    return lost;
}

// True for a mixed stack or one below capacity. An empty container is neither unfinished nor
// clear, so callers count it in neither group.
bool Unfinished(int size, int run, int capacity) {
    return size > 0 && (run < size || size < capacity);
}

}  // namespace

uint64_t PackedBoard::BlockHash(const uint64_t* block) const {
    uint64_t h = Mix(block[0]);
    for (int w = 1; w < words_; ++w) h = Mix(h ^ block[w]);
    return h;
}

// Adding the block hashes makes the order of containers irrelevant, so a state hashes the same
// before and after Canonicalize.
uint64_t PackedBoard::Hash(const uint64_t* state) const {
    uint64_t h = 0;
    for (int c = 0; c < containers_; ++c)
        h += BlockHash(state + static_cast<size_t>(c) * static_cast<size_t>(words_));
    return h;
}

void PackedBoard::Summarize(const uint64_t* state, Summary& s) const {
    const size_t n = static_cast<size_t>(containers_);
    s.size.resize(n);
    s.run.resize(n);
    s.bottom.resize(n);
    s.next.resize(n);
    // Heads of one linked list per dense type, chained through s.next, of the containers with that
    // type at the bottom; -1 ends a list.
    s.head.assign(typeIds_.size() + 1, -1);
    s.lostOf.assign(typeIds_.size() + 1, 0);
    s.above = s.lost = s.unfinished = s.clear = 0;
    for (int c = containers_ - 1; c >= 0; --c) {
        const uint64_t* block = state + static_cast<size_t>(c) * static_cast<size_t>(words_);
        int size, run;
        uint8_t bottom;
        if (words_ == 1) {
            const uint64_t w = block[0];
            size = w ? (64 - std::countl_zero(w) + 7) >> 3 : 0;
            bottom = static_cast<uint8_t>(w);
            // Bytes equal to the bottom turn 0; empty slots (0) never match a type (>= 1).
            const uint64_t diff = w ^ (bottom * kEveryByte);
            // The lowest differing byte ends the bottom run: for 0x020101 the first difference is
            // in byte 2, so the run is 2. No difference means eight equal pieces.
            run = size == 0 ? 0 : diff ? std::countr_zero(diff) >> 3 : 8;
        } else {
            size = Size(block);
            bottom = size ? At(block, 0) : 0;
            run = size ? 1 : 0;
            while (run < size && At(block, run) == bottom) ++run;
        }
        s.size[static_cast<size_t>(c)] = size;
        s.run[static_cast<size_t>(c)] = run;
        s.bottom[static_cast<size_t>(c)] = bottom;
        s.next[static_cast<size_t>(c)] = -1;
        if (size == 0) continue;
        // Pieces over the bottom run lie on a foreign type's base or above one, so each must move
        // at least once.
        s.above += size - run;
        if (Unfinished(size, run, capacity_))
            ++s.unfinished;
        else
            ++s.clear;
        s.next[static_cast<size_t>(c)] = s.head[bottom];
        s.head[bottom] = c;
    }
    int runs[256];
    for (size_t t = 1; t < s.head.size(); ++t) {
        int count = 0;
        for (int c = s.head[t]; c >= 0 && count < 256; c = s.next[static_cast<size_t>(c)])
            runs[count++] = s.run[static_cast<size_t>(c)];
        // Dense types count from 1 but keep_ from 0, hence the shift.
        s.lostOf[t] = LostOf(runs, count, keep_[t - 1]);
        s.lost += s.lostOf[t];
    }
}

// Blocked pieces and surplus runs are separate pieces that each need a move, so their sum is a
// lower bound. Two containers holding one equal piece each at capacity 2 give above 0 and lost 1,
// a bound of 1.
PackedBoard::Estimate PackedBoard::Evaluate(const uint64_t* state) const {
    Summary s;
    Summarize(state, s);
    return {s.above + s.lost, s.unfinished == 0, s.clear};
}

// Needs the parent's summary, taken before the move, with `from` not empty and different from
// `to`; `piece` is the dense type on top of `from`. Nothing here checks that.
PackedBoard::Estimate PackedBoard::EstimateChild(const Summary& s, int from, int to,
                                                 uint8_t piece) const {
    const size_t f = static_cast<size_t>(from), t = static_cast<size_t>(to);
    const int sizeF = s.size[f], runF = s.run[f], sizeT = s.size[t], runT = s.run[t];
    const uint8_t typeF = s.bottom[f];
    // The source's run shrinks only if it reached the top: size 3 with run 3 becomes 2 and 2,
    // while size 3 with run 1 becomes 2 and 1.
    const int sizeF2 = sizeF - 1, runF2 = std::min(runF, sizeF2);
    const int sizeT2 = sizeT + 1;
    const uint8_t typeT2 = sizeT ? s.bottom[t] : piece;
    // The target's run grows only if the whole stack is of the piece's type: 1 on [1,1] makes it
    // 3, but 1 on [1,2] leaves it at 1.
    const int runT2 = sizeT == 0 ? 1 : (runT == sizeT && piece == typeT2) ? runT + 1 : runT;

    Estimate e;
    const int above =
        s.above - (sizeF - runF) - (sizeT - runT) + (sizeF2 - runF2) + (sizeT2 - runT2);
    const int unfinished =
        s.unfinished - Unfinished(sizeF, runF, capacity_) - Unfinished(sizeT, runT, capacity_) +
        Unfinished(sizeF2, runF2, capacity_) + Unfinished(sizeT2, runT2, capacity_);
    int lost = s.lost;
    // Only the groups whose runs changed: the source's type and the target's.
    auto regroup = [&](uint8_t type) {
        int runs[256];
        int count = 0;
        // Stopping at 254 leaves room for the two changed runs added below.
        for (int c = s.head[type]; c >= 0 && count < 254; c = s.next[static_cast<size_t>(c)])
            if (c != from && c != to) runs[count++] = s.run[static_cast<size_t>(c)];
        // A source emptied by the move drops out of its group.
        if (typeF == type && sizeF2 > 0) runs[count++] = runF2;
        if (typeT2 == type) runs[count++] = runT2;
        lost += LostOf(runs, count, keep_[static_cast<size_t>(type) - 1]) - s.lostOf[type];
    };
    const bool fromChanged = runF2 != runF;
    const bool toChanged = sizeT == 0 || runT2 != runT;
    if (fromChanged) regroup(typeF);
    // One regroup already covers both containers when they share a type; a second would add the
    // same difference twice.
    if (toChanged && !(fromChanged && typeT2 == typeF)) regroup(typeT2);
    e.lowerBound = above + lost;
    e.solved = unfinished == 0;
    auto clear = [this](int size, int run) {
        return size > 0 && !Unfinished(size, run, capacity_);
    };
    e.clear = s.clear - clear(sizeF, runF) - clear(sizeT, runT) + clear(sizeF2, runF2) +
              clear(sizeT2, runT2);
    return e;
}

// True proves the level cannot be cleared: 10 pieces at capacity 4 leave 2 over. False proves
// nothing. Overfull starts are excluded because a clear container may then hold more than the
// capacity, which breaks the divisibility argument.
bool PackedBoard::CountsRuleOut() const {
    if (capacity_ <= 0 || overfull_) return false;
    for (int c : counts_)
        if (c % capacity_ != 0) return true;
    return false;
}

}  // namespace Brisk::SortPuzzle
