#include "customers/CosmeticRandom.h"

#include "platform/scene/World.h"

namespace {
// Any odd constant keeps this stream apart from the World's own for the same seed.
constexpr uint64_t kStreamSalt = 0x9E3779B97F4A7C15ull;
}  // namespace

CosmeticRandom::CosmeticRandom(eng::World& world)
    : random_(world.GetRandom().LastSeed() ^ kStreamSalt) {}

eng::Random& CosmeticRandom::Current() {
    return eng::World::Current().Service<CosmeticRandom>().Get();
}
