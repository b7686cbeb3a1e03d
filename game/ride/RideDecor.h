#pragma once
#include <cstdint>

// Numbers for what only decorates the ride (the idle wobble, sounds, gauges, coins, songs, boats,
// scenery looks): a generator of their own, so the game's generator gives the ride's play (look
// preset, traffic, road) the same draws from a seed whatever is drawn or shown.
namespace RideDecor {

void Seed(uint64_t seed);
// [lo, hi): lo when the range is empty.
int Range(int lo, int hi);
// [lo, hi] inclusive.
float Range(float lo, float hi);

} // namespace RideDecor
