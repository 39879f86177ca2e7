/*
 * Supplies the plain arithmetic that transforms, drawing and particles build on. The types are
 * passed by value, hold no shared state and compare exactly, component by component. Degenerate
 * input gets a defined result in several places: normalising a tiny vector gives zero, and an
 * angle to a zero vector is 0. Interpolation differs by place: Mathf::Lerp clamps t, while the
 * Lerp functions of Vec3 and Color do not.
 */
#pragma once
// Small value types of the game world: vectors, colours, rectangles, and the
// rounding and interpolation helpers the game rules rely on.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    float SqrLength() const { return x * x + y * y; }
    // Vectors no longer than 1e-6 become exactly zero, so callers can test the result against
    // Vec2{} to detect a missing direction.
    Vec2 Normalized() const {
        const float l = Length();
        return l > 1e-6f ? Vec2{x / l, y / l} : Vec2{};
    }
    static float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
    // Unsigned angle in degrees between two directions.
    static float Angle(Vec2 a, Vec2 b) {
        // One square root of the product replaces two separate lengths. For (1, 0) and (0, 2), d
        // is 2, the dot product 0 and the angle 90.
        const float d = std::sqrt(a.SqrLength() * b.SqrLength());
        if (d < 1e-12f) return 0.0f;
        // Rounding can push the quotient of parallel vectors slightly past 1, where acos would
        // return NaN; the clamp prevents that.
        return std::acos(std::clamp(Dot(a, b) / d, -1.0f, 1.0f)) * kRad2Deg;
    }
};
constexpr Vec2 operator*(float s, Vec2 v) {
    return v * s;
}

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Implicit, so a Vec2 can be passed where a Vec3 is expected, with z = 0. The way back is
    // explicit through xy(), because it drops z.
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    float SqrLength() const { return x * x + y * y + z * z; }
    Vec3 Normalized() const {
        const float l = Length();
        return l > 1e-6f ? Vec3{x / l, y / l, z / l} : Vec3{};
    }
    static float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    // t is not clamped: values outside 0..1 continue along the line beyond a or b.
    static Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    static Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // Moves `current` towards `target` by at most `maxDelta`, never past it.
    static Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
        const Vec3 d = target - current;
        const float l = d.Length();
        // Equal points leave here too, so the division by l below is never by zero. From (0, 0, 0)
        // to (3, 4, 0) with maxDelta 2, l is 5 and the result is (1.2, 1.6, 0).
        if (l <= maxDelta || l < 1e-9f) return target;
        return current + d / l * maxDelta;
    }
    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
};
constexpr Vec3 operator*(float s, Vec3 v) {
    return v * s;
}

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    // Multiplies channel by channel, which tints: opaque white, the default colour, leaves the
    // other operand unchanged. Results are not clamped.
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Alpha is interpolated like the other channels. t is used as given, so a caller whose t may
    // leave 0..1 has to clamp it first.
    static Color Lerp(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
                x.a + (y.a - x.a) * t};
    }
    // 0xRRGGBB
    static constexpr Color Hex(uint32_t rgb, float alpha = 1) {
        // 0xbfe8ff splits into 191, 232 and 255, giving about 0.749, 0.910 and 1.
        return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f,
                alpha};
    }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    // White with zero alpha, not black: a fade between this and White() changes the opacity alone
    // and does not darken on the way.
    static constexpr Color Clear() { return {1, 1, 1, 0}; }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // x, y: lower-left corner
    constexpr bool operator==(const Rect&) const = default;
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vec2 center() const { return {x + width / 2, y + height / 2}; }
    constexpr bool Contains(Vec2 p) const {
        // All four edges count as inside, so a point on the border shared by two adjacent
        // rectangles is contained in both.
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
};

namespace Mathf {

// A NaN fails both comparisons and is returned unchanged.
inline float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float MoveTowards(float current, float target, float maxDelta) {
    // Returning target itself makes the value land exactly, so callers can compare with == to see
    // that the move is finished.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
// Rounds to the nearest integer; halves go to the even neighbour (2.5 -> 2, 3.5 -> 4).
inline int RoundToInt(float v) {
    // In double the sum below is exact enough for the float just under 0.5, which would round up
    // to 1 in float arithmetic.
    const double d = static_cast<double>(v);
    double r = std::floor(d + 0.5);
    // A difference of exactly 0.5 marks a half that was rounded up; an odd result then steps down.
    // 2.5 gives 3, then 2; 3.5 gives 4 and stays; -1.5 gives -1, then -2.
    if (r - d == 0.5 && std::fmod(r, 2.0) != 0.0) r -= 1.0;
    return static_cast<int>(r);
}
inline int FloorToInt(float v) {
    // The cast alone would cut towards zero: -0.5 has to give -1, not 0.
    return static_cast<int>(std::floor(v));
}
inline int CeilToInt(float v) {
    return static_cast<int>(std::ceil(v));
}
inline float Sign(float v) {
    // Zero counts as positive, so the result is never 0.
    return v >= 0 ? 1.0f : -1.0f;
}
inline float PingPong(float t, float length) {
    if (length <= 0) return 0;
    // The wave repeats after 2 * length and is mirrored around t = 0. With length 3, t = 4 gives m
    // = 4 and returns 2; t = 7 gives m = 1 and returns 1.
    const float m = std::fmod(std::fabs(t), 2 * length);
    return m <= length ? m : 2 * length - m;
}

}  // namespace Mathf

}  // namespace engine
