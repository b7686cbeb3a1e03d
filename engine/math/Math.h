#pragma once
// Conventions: left-handed, Y up, Z forward, angles in degrees,
// Euler angles applied Z then X then Y, read back in 0..360.
#define GLM_FORCE_DEPTH_ZERO_TO_ONE_OFF
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>

namespace tv {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
    Vec4 ToVec4() const { return {r, g, b, a}; }
    static Color Lerp(const Color& x, const Color& y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
};

namespace math {
constexpr float kPi = 3.14159265358979f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

inline float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float Repeat(float t, float len) { return t - std::floor(t / len) * len; }
// 0..360
inline float WrapAngle(float deg) {
    float r = Repeat(deg, 360.0f);
    return r >= 360.0f ? 0.0f : r;
}
inline float DeltaAngle(float a, float b) {
    float d = Repeat(b - a, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}

// Rotation about an axis; a positive turn about Y takes +Z towards +X.
inline Quat AngleAxis(float deg, const Vec3& axis) {
    return glm::angleAxis(deg * kDeg2Rad, glm::normalize(axis));
}
// Euler degrees, applied Z then X then Y.
inline Quat Euler(const Vec3& deg) {
    return AngleAxis(deg.y, {0, 1, 0}) * AngleAxis(deg.x, {1, 0, 0}) * AngleAxis(deg.z, {0, 0, 1});
}
inline Vec3 ToEuler(const Quat& qIn) {
    // Inverse of Euler(): q = Ry * Rx * Rz.
    Quat q = glm::normalize(qIn);
    glm::mat3 m = glm::mat3_cast(q);
    // Column-major: m[col][row]. Forward = m[2], up = m[1], right = m[0].
    float sx = -m[2][1];
    sx = Clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {WrapAngle(x * kRad2Deg), WrapAngle(y * kRad2Deg), WrapAngle(z * kRad2Deg)};
}

inline Vec3 Rotate(const Quat& q, const Vec3& v) { return q * v; }
inline Quat LookRotation(const Vec3& forward, const Vec3& up = {0, 1, 0}) {
    Vec3 f = glm::normalize(forward);
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) r = Vec3(1, 0, 0);
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::quat_cast(m);
}
inline Mat4 TRS(const Vec3& t, const Quat& r, const Vec3& s) {
    return glm::translate(Mat4(1), t) * glm::mat4_cast(r) * glm::scale(Mat4(1), s);
}
// Left-handed perspective (view space +Z forward), GL clip space.
inline Mat4 Perspective(float fovYDeg, float aspect, float nearZ, float farZ) {
    return glm::perspectiveLH_NO(fovYDeg * kDeg2Rad, aspect, nearZ, farZ);
}
inline Mat4 Ortho(float halfHeight, float aspect, float nearZ, float farZ) {
    float hw = halfHeight * aspect;
    return glm::orthoLH_NO(-hw, hw, -halfHeight, halfHeight, nearZ, farZ);
}
} // namespace math
} // namespace tv
