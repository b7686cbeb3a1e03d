/*
 * Draws random paint colours from a shared pool that Get both refills and shrinks.
 */
#include "game/vehicles/CarColors.h"

#include <algorithm>

#include "engine/core/Random.h"

std::vector<tv::Color> CarColors::mColors;

void CarColors::Set() { mColors.insert(mColors.end(), kPalette.begin(), kPalette.end()); }

tv::Color CarColors::Get() {
    // One colour left over stays in, so the refilled pool has 15 entries, with that colour twice.
    if (mColors.size() <= 1) Set();
    const int index = tv::Random::Range(0, static_cast<int>(mColors.size()));
    const tv::Color color = mColors[static_cast<std::size_t>(index)];
    Remove(color);
    return color;
}

bool CarColors::Remove(const tv::Color& color) {
    auto it = std::find(mColors.begin(), mColors.end(), color);
    if (it == mColors.end()) return false;
    mColors.erase(it);
    return true;
}
