#pragma once
// The random draws that only change how customers look (where each idle loop starts, which
// reaction variant plays), from a stream of their own. It is seeded from the World's seed,
// so a run still replays exactly, and it never takes a number from the World's own stream:
// a seed deals the same board whether or not the level has customers.

#include "platform/core/Random.h"

namespace eng {
class World;
}

class CosmeticRandom {
public:
    /// Made on first use through World::Service; seeded from the World's seed at that moment.
    explicit CosmeticRandom(eng::World& world);
    eng::Random& Get() { return random_; }

    /// The stream of the current World.
    static eng::Random& Current();

private:
    eng::Random random_;
};
