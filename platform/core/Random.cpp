/*
 * Generates repeatable random numbers from four 64-bit words of state. Seed fills them from one
 * number, and Next steps them; the ranges, Value and Uuid4 all draw through Next, so adding,
 * dropping or reordering a draw changes every later result for the same seed.
 */
#include "platform/core/Random.h"

#include <chrono>
#include <exception>
#include <random>

namespace eng {

namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) {
    // k must stay within 1 to 63: a shift by 64 is undefined.
    return (x << k) | (x >> (64 - k));
}
}  // namespace

void Random::Seed(uint64_t seed) {
    seed_ = seed;
    // SplitMix advances its argument, so the four words differ and cannot all be zero, a state
    // Next would never leave.
    for (auto& s : s_) s = SplitMix(seed);
}

uint64_t Random::EntropySeed() {
    constexpr uint64_t kBelow2To53 = (1ULL << 53) - 1;
    uint64_t bits = 0;
    try {
        std::random_device device;
        bits = (static_cast<uint64_t>(device()) << 32) ^ static_cast<uint64_t>(device());
    } catch (const std::exception&) {
        // No entropy source (a sandbox without /dev/urandom): the clock still differs per launch.
        uint64_t t =
            static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        bits = SplitMix(t);
    }
    return bits & kBelow2To53;
}

uint64_t Random::Next() {
    uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened to 64 bits because the span of two ints can overflow int. Range(3, 7) has span 4; a
    // draw of 10 leaves 2 and returns 5.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(Next() % span));
}

float Random::Value() {
    // 24 bits fit a float exactly, so the largest result is 16777215 / 16777216, still below 1.
    return static_cast<float>(Next() >> 40) / static_cast<float>(1ULL << 24);
}

float Random::Range(float minInclusive, float maxInclusive) {
    // Dividing by the largest 24-bit value lets v reach exactly 1, which makes the upper bound
    // attainable.
    float v = static_cast<float>(Next() >> 40) / static_cast<float>((1ULL << 24) - 1);
    return minInclusive + (maxInclusive - minInclusive) * v;
}

std::string Random::Uuid4() {
    uint8_t b[16];
    uint64_t a = Next(), c = Next();
    for (int i = 0; i < 8; ++i) {
        b[i] = static_cast<uint8_t>(a >> (i * 8));
        b[8 + i] = static_cast<uint8_t>(c >> (i * 8));
    }
    b[6] = static_cast<uint8_t>((b[6] & 0x0f) | 0x40);  // version 4
    b[8] = static_cast<uint8_t>((b[8] & 0x3f) | 0x80);  // RFC 4122 variant
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (int i = 0; i < 16; ++i) {
        // Hyphens before these bytes give the 8-4-4-4-12 digit groups.
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        out += hex[b[i] >> 4];
        out += hex[b[i] & 15];
    }
    return out;
}

}  // namespace eng
