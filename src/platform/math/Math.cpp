/*
 * Converts colours and rotations and offers small float helpers, all without shared state.
 * FromEuler and ToEuler take degrees in the same order, z first, then x, then y, so one undoes the
 * other up to equal rotations.
 */
#include "platform/math/Math.h"

#include <algorithm>
#include <cmath>

namespace sawfly {

Color32 Color32::FromColor(const Color& c) {
    // Clamped before scaling so the result fits a byte; 0.5 gives 127.5, which rounds to 128.
    auto q = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    return {q(c.r), q(c.g), q(c.b), q(c.a)};
}

namespace math {

Quat FromEuler(const Vec3& d) {
    // qy * qx * qz of the three axis rotations, written out: the products with their zero
    // parts left away, the rest in the order the full products take.
    const float hx = d.x * kDeg2Rad * 0.5f, hy = d.y * kDeg2Rad * 0.5f, hz = d.z * kDeg2Rad * 0.5f;
    const float cx = std::cos(hx), sx = std::sin(hx);
    const float cy = std::cos(hy), sy = std::sin(hy);
    const float cz = std::cos(hz), sz = std::sin(hz);
    const float w = cy * cx, x = cy * sx, y = sy * cx, z = -(sy * sx); // qy * qx
    return Quat(w * cz - z * sz, x * cz + y * sz, y * cz - x * sz, w * sz + z * cz);
}

static float Wrap360(float a) {
    a = std::fmod(a, 360.f);
    if (a < 0)
        a += 360.f;
    // A tiny negative angle plus 360 can round to exactly 360, which must become 0.
    if (a >= 360.f)
        a -= 360.f;
    return a;
}

Vec3 ToEuler(const Quat& qIn) {
    Mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // m = Ry * Rx * Rz; column-major: m[col][row].
    float sx = -m[2][1];
    sx = std::clamp(sx, -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    // Near x = 90 or -90 degrees, y and z turn about the same axis and these atan2 inputs vanish.
    // The other branch sets z to 0 and puts the whole turn into y.
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    float len = glm::length(forward);
    if (len < 1e-9f)
        return Quat(1, 0, 0, 0);
    Vec3 z = forward / len;
    Vec3 x = glm::cross(up, z);
    // With up parallel to forward, or zero, normalize would divide by zero, so another axis stands
    // in: the x axis when looking straight up.
    if (glm::length(x) < 1e-6f) {
        x = glm::cross(std::fabs(z.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0), z);
    }
    x = glm::normalize(x);
    Vec3 y = glm::cross(z, x);
    Mat3 m(x, y, z);
    return glm::normalize(glm::quat_cast(m));
}

// Shortest signed turn, above -180 and up to 180: from 350 to 10 gives 20, from 10 to 350 gives
// -20.
float DeltaAngle(float from, float to) {
    float d = Repeat(to - from, 360.f);
    if (d > 180.f)
        d -= 360.f;
    return d;
}

// floor makes negatives wrap upward: -90 with length 360 gives 270. length must be above zero.
float Repeat(float t, float length) {
    return std::clamp(t - std::floor(t / length) * length, 0.f, length);
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta)
        return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    Vec3 d = target - current;
    float dist = glm::length(d);
    // The zero test matters when maxDelta is negative, where d / dist would divide by zero.
    if (dist <= maxDelta || dist == 0.f)
        return target;
    return current + d / dist * maxDelta;
}

float Clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}

Color ColorFromHSV(float h, float s, float v) {
    // Hue counts in whole turns. 1.25 acts as 0.25: hh is 1.5, sector 1, f 0.5, and with s and v
    // at 1 the colour is (0.5, 1, 0).
    const float hh = (h - std::floor(h)) * 6;
    // A hue a rounding step below a whole number lands on 6: that is the last sector's end.
    const int sector = std::min(static_cast<int>(std::floor(hh)), 5);
    const float f = hh - static_cast<float>(sector);
    const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (sector) {
    case 0:
        return {v, t, p, 1};
    case 1:
        return {q, v, p, 1};
    case 2:
        return {p, v, t, 1};
    case 3:
        return {p, q, v, 1};
    case 4:
        return {t, p, v, 1};
    default:
        return {v, p, q, 1};
    }
}

float InverseLerp(float a, float b, float v) {
    // Equal ends would divide by zero. a may be above b: 10, 0 and 2.5 give 0.75.
    return a == b ? 0.f : Clamp01((v - a) / (b - a));
}

} // namespace math
} // namespace sawfly
