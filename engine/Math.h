/*
 * Small value types for points, vectors and colours with component-wise arithmetic, plus
 * interpolation in which the vector and colour forms apply the float Lerp to each component.
 * Equality is exact, with no tolerance for rounding.
 */
#pragma once
#include <cmath>

namespace cb {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float k) const { return {x * k, y * k}; }
    bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float k) const { return {x * k, y * k, z * k}; }
    // Scales each axis on its own: {2, 3, 4} by {10, 1, 0.5} gives {20, 3, 2}.
    Vec3 Mul(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
    bool operator==(const Vec3& o) const { return x == o.x && y == o.y && z == o.z; }
    Vec2 xy() const { return {x, y}; }
};

// A default Color is opaque white, not transparent black.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    static constexpr Color White(float a = 1) { return {1, 1, 1, a}; }
};

// t is not clamped, so an overshooting ease carries through: Lerp(10, 20, 1.1) gives 21.
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) { return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)}; }
inline Color Lerp(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
// NaN fails both tests and comes back unchanged.
inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

}  // namespace cb
