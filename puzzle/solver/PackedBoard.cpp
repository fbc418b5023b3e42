#include "puzzle/solver/PackedBoard.h"

#include <algorithm>
#include <bit>
#include <stdexcept>
#include <string>

namespace Brisk::SortPuzzle {

PackedBoard::PackedBoard(const BoardState& board)
    : containers_(board.ContainerCount()), capacity_(board.Capacity()) {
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
    words_ = static_cast<int>((widest + 7) / 8);
    counts_.assign(typeIds_.size(), 0);
    for (const auto& s : board.Stacks())
        for (int id : s) ++counts_[static_cast<size_t>(DenseOf(id) - 1)];
    keep_.resize(counts_.size());
    for (size_t t = 0; t < counts_.size(); ++t)
        keep_[t] = capacity_ > 0 ? counts_[t] / capacity_ : counts_[t];
    start_.assign(static_cast<size_t>(StateWords()), 0);
    Pack(board.Stacks(), start_.data());
}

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
    std::vector<uint64_t> tmp(k);
    for (int i = 1; i < containers_; ++i) {
        std::copy(state + i * k, state + (i + 1) * k, tmp.begin());
        int j = i;
        for (; j > 0 && Compare(state + (j - 1) * k, tmp.data()) > 0; --j)
            std::copy(state + (j - 1) * k, state + j * k, state + j * k);
        std::copy(tmp.begin(), tmp.end(), state + j * k);
    }
}

uint64_t PackedBoard::Hash(const uint64_t* state) const {
    uint64_t h = 0x9e3779b97f4a7c15ull;
    for (int i = 0; i < StateWords(); ++i) {
        h ^= state[i] + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        h *= 0xbf58476d1ce4e5b9ull;
    }
    h ^= h >> 31;
    h *= 0x94d049bb133111ebull;
    return h ^ (h >> 29);
}

PackedBoard::Estimate PackedBoard::Evaluate(const uint64_t* state) const {
    Estimate e;
    e.solved = true;
    // (dense type, bottom run length) of every non-empty container.
    struct Run {
        uint8_t type;
        uint8_t length;
    };
    Run runs[256];
    int runCount = 0;
    int above = 0;
    for (int k = 0; k < containers_; ++k) {
        const uint64_t* c = state + static_cast<size_t>(k) * static_cast<size_t>(words_);
        const int size = Size(c);
        if (size == 0) continue;
        const uint8_t bottom = At(c, 0);
        int run = 1;
        while (run < size && At(c, run) == bottom) ++run;
        above += size - run;
        if (run < size || size < capacity_)
            e.solved = false;
        else
            ++e.clear;
        if (runCount < 256) runs[runCount++] = {bottom, static_cast<uint8_t>(std::min(run, 255))};
    }
    int lost = 0;
    std::sort(runs, runs + runCount, [](const Run& a, const Run& b) {
        return a.type != b.type ? a.type < b.type : a.length < b.length;
    });
    for (int i = 0; i < runCount;) {
        int j = i;
        while (j < runCount && runs[j].type == runs[i].type) ++j;
        const int keep = keep_[static_cast<size_t>(runs[i].type - 1)];
        for (int m = i; m < j - keep; ++m) lost += runs[m].length;
        i = j;
    }
    e.lowerBound = above + lost;
    return e;
}

bool PackedBoard::CountsRuleOut() const {
    if (capacity_ <= 0 || overfull_) return false;
    for (int c : counts_)
        if (c % capacity_ != 0) return true;
    return false;
}

}  // namespace Brisk::SortPuzzle
