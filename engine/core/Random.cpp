/*
 * Turns one 64-bit seed into four words of state and advances them with each draw. Drawing without
 * a prior Seed uses the default seed; the state is global and unlocked.
 */
#include "engine/core/Random.h"

namespace tv {
namespace {
// splitmix64 seeding a xoshiro256**.
uint64_t gSeed = 0x5eed;
uint64_t gS[4];
bool gSeeded = false;

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
void EnsureSeeded() {
    if (!gSeeded) Random::Seed(gSeed);
}
} // namespace

void Random::Seed(uint64_t seed) {
    gSeed = seed;
    uint64_t x = seed;
    for (auto& s : gS) s = SplitMix(x);
    gSeeded = true;
}

uint64_t Random::GetSeed() { return gSeed; }

uint64_t Random::Next() {
    EnsureSeeded();
    const uint64_t result = Rotl(gS[1] * 5, 7) * 9;
    const uint64_t t = gS[1] << 17;
    gS[2] ^= gS[0];
    gS[3] ^= gS[1];
    gS[1] ^= gS[2];
    gS[0] ^= gS[3];
    gS[2] ^= t;
    gS[3] = Rotl(gS[3], 45);
    return result;
}

// The upper end is excluded: Range(-2, 3) has span 5, and a draw of 7 gives 7 % 5 = 2, so 0. An
// empty range takes no draw and leaves the sequence where it was.
int Random::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    // Widened first, because hi - lo can overflow an int.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
    return static_cast<int>(lo + static_cast<int64_t>(Next() % span));
}

float Random::Value() {
    // 24 bits give every float in [0, 1] with 1 reachable.
    return static_cast<float>(Next() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float lo, float hi) {
    if (hi <= lo) return lo;
    return lo + (hi - lo) * Value();
}

} // namespace tv
