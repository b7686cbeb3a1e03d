/*
 * Keeps one 64-bit state that advances with each draw; both Range overloads share it, and an empty
 * range draws nothing.
 */
#include "game/ride/RideDecor.h"

namespace RideDecor {
namespace {
uint64_t gState = 0x6465636f72ULL;

// splitmix64: small, and plenty for looks.
uint64_t Next() {
    uint64_t z = (gState += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
} // namespace

void Seed(uint64_t seed) { gState = seed ^ 0x6465636f72ULL; }

int Range(int lo, int hi) {
    if (hi <= lo) return lo;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
    return static_cast<int>(lo + static_cast<int64_t>(Next() % span));
}

float Range(float lo, float hi) {
    if (hi <= lo) return lo;
    // The top 24 bits fit a float exactly, and dividing by their largest value makes hi reachable.
    return lo + (hi - lo) * (static_cast<float>(Next() >> 40) / static_cast<float>((1u << 24) - 1));
}

} // namespace RideDecor
