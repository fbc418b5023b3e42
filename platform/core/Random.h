#pragma once
// The seedable random source. Every random draw of the game (shuffles, ranges, UUIDs) comes
// from the World's Random, so a seed replays a run exactly.

#include <cstdint>
#include <string>

namespace eng {

class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    /// The seed given last (by the constructor or Seed), for naming a run so it can be replayed.
    uint64_t LastSeed() const { return seed_; }
    /// A fresh seed from the system's entropy (std::random_device; the steady clock when the
    /// system offers none). Kept below 2^53 so it reads back exactly from a JSON report in
    /// any reader that holds numbers as doubles.
    static uint64_t EntropySeed();
    /// Next 64 random bits (xoshiro256**).
    uint64_t Next();
    /// Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    /// Float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    /// Float in [0, 1).
    float Value();
    /// A random version-4 UUID in its 36-character text form (lower-case hex).
    std::string Uuid4();

private:
    uint64_t s_[4];
    uint64_t seed_ = 1;
};

}  // namespace eng
