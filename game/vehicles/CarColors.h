#pragma once
#include <array>
#include <vector>

#include "engine/math/Math.h"

// The paint pool: colours are drawn without putting back, and the pool is refilled when it runs low.
class CarColors {
public:
    static constexpr int kCount = 14;
    // The palette in the order Set appends it.
    static constexpr std::array<tv::Color, kCount> kPalette = {{
        {33 / 255.0f, 33 / 255.0f, 33 / 255.0f, 1.0f},
        {210 / 255.0f, 210 / 255.0f, 210 / 255.0f, 1.0f},
        {185 / 255.0f, 0 / 255.0f, 0 / 255.0f, 1.0f},
        {73 / 255.0f, 116 / 255.0f, 176 / 255.0f, 1.0f},
        {10 / 255.0f, 50 / 255.0f, 100 / 255.0f, 1.0f},
        {90 / 255.0f, 90 / 255.0f, 90 / 255.0f, 1.0f},
        {170 / 255.0f, 170 / 255.0f, 170 / 255.0f, 1.0f},
        {30 / 255.0f, 100 / 255.0f, 10 / 255.0f, 1.0f},
        {210 / 255.0f, 159 / 255.0f, 0 / 255.0f, 1.0f},
        {0 / 255.0f, 70 / 255.0f, 0 / 255.0f, 1.0f},
        {140 / 255.0f, 100 / 255.0f, 10 / 255.0f, 1.0f},
        {88 / 255.0f, 24 / 255.0f, 35 / 255.0f, 1.0f},
        {80 / 255.0f, 50 / 255.0f, 10 / 255.0f, 1.0f},
        {160 / 255.0f, 60 / 255.0f, 10 / 255.0f, 1.0f},
    }};
    // The colour of the tutorial job.
    static constexpr tv::Color kTutorialColor = kPalette[10];

    // The colours still in the pool.
    static std::vector<tv::Color> mColors;

    // Appends the palette to the pool without clearing it.
    static void Set();
    // Takes one colour out of the pool at random, refilling a pool of one colour or none first.
    static tv::Color Get();
    // Removes the first pool entry equal to `color`; false when there is none.
    static bool Remove(const tv::Color& color);
};
