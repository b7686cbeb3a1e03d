#pragma once
#include <cstdint>

namespace tv {

// The one seedable generator of the game. The mapping from raw draws to ranges is our own,
// so a seed gives the same sequence on every platform.
class Random {
public:
    static void Seed(uint64_t seed);
    static uint64_t GetSeed();
    // [lo, hi): lo when the range is empty.
    static int Range(int lo, int hi);
    // [lo, hi] inclusive.
    static float Range(float lo, float hi);
    // [0, 1] inclusive.
    static float Value();
    static uint64_t Next();
};

} // namespace tv
