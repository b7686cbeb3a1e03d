/*
 * Provides an axis-aligned box kept as centre and half size, and a ray with a unit direction.
 * Corners are computed on demand, and the tests include the borders, so boxes that merely touch do
 * intersect.
 */
#pragma once
#include "engine/math/Math.h"

namespace tv {

// Axis-aligned box in world space.
struct Bounds {
    Vec3 center{0.0f};
    Vec3 extents{0.0f}; // half size

    Bounds() = default;
    Bounds(const Vec3& c, const Vec3& size) : center(c), extents(size * 0.5f) {}
    static Bounds FromMinMax(const Vec3& mn, const Vec3& mx) { return Bounds((mn + mx) * 0.5f, mx - mn); }

    Vec3 size() const { return extents * 2.0f; }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    bool Contains(const Vec3& p) const {
        const Vec3 a = min(), b = max();
        return p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y && p.z >= a.z && p.z <= b.z;
    }
    bool Intersects(const Bounds& o) const {
        const Vec3 a = min(), b = max(), oa = o.min(), ob = o.max();
        return a.x <= ob.x && b.x >= oa.x && a.y <= ob.y && b.y >= oa.y && a.z <= ob.z && b.z >= oa.z;
    }
    // A default box is the point at the origin and keeps that point when it grows; start from the
    // first point instead.
    void Encapsulate(const Vec3& p) { *this = FromMinMax(glm::min(min(), p), glm::max(max(), p)); }
    // The box of a local box under a transform.
    static Bounds Transformed(const Mat4& m, const Vec3& localMin, const Vec3& localMax) {
        const Vec3 c = Vec3(m * Vec4((localMin + localMax) * 0.5f, 1.0f));
        const Vec3 e = (localMax - localMin) * 0.5f;
        Vec3 ext(0.0f);
        // Summing absolute matrix entries gives the tightest box around the turned one: half sizes
        // (1, 2, 3) turned 90 degrees about Z become (2, 1, 3).
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) ext[i] += std::abs(m[j][i]) * e[j];
        Bounds b;
        b.center = c;
        b.extents = ext;
        return b;
    }
};

// A half-line: origin and unit direction.
struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};
    Ray() = default;
    // d must not have zero length, as it is divided by its length.
    Ray(const Vec3& o, const Vec3& d) : origin(o), direction(glm::normalize(d)) {}
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace tv
