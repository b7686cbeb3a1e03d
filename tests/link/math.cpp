/*
 * Exits 0 when a box from -1 to 1 contains 0.5 on each axis.
 */
#include "engine/math/Bounds.h"

int main() {
    const tv::Bounds b = tv::Bounds::FromMinMax(tv::Vec3(-1.0f), tv::Vec3(1.0f));
    return b.Contains(tv::Vec3(0.5f)) ? 0 : 1;
}
