#pragma once
// Integer board coordinates (x to the right, y upwards) and the unordered pair used
// for the border between two cells.
#include <climits>
#include <cstddef>
#include <functional>
#include <string>

#include "board/Side.h"

struct int2 {
    int x = 0;
    int y = 0;

    constexpr int2() = default;
    constexpr int2(int x_, int y_) : x(x_), y(y_) {}

    static const int2 right;
    static const int2 up;
    static const int2 left;
    static const int2 down;
    // No coordinate at all.
    static const int2 Null;

    constexpr int2 operator+(int2 o) const { return {x + o.x, y + o.y}; }
    constexpr int2 operator-(int2 o) const { return {x - o.x, y - o.y}; }
    constexpr int2 operator*(int k) const { return {x * k, y * k}; }
    int2 operator+(Side s) const;
    int2 operator-(Side s) const;
    constexpr bool operator==(const int2&) const = default;

    // Inclusive bounds: (0, 0) hits (0, 0, 0, 0).
    constexpr bool IsItHit(int min_x, int min_y, int max_x, int max_y) const {
        return min_x <= x && x <= max_x && min_y <= y && y <= max_y;
    }
    constexpr int2 GetClone() const { return *this; }
    std::string ToString() const;  // "(x, y)"
};

constexpr int2 operator*(int k, int2 v) {
    return v * k;
}

inline constexpr int2 int2::right{1, 0};
inline constexpr int2 int2::up{0, 1};
inline constexpr int2 int2::left{-1, 0};
inline constexpr int2 int2::down{0, -1};
inline constexpr int2 int2::Null{INT_MIN, INT_MIN};

template <>
struct std::hash<int2> {
    size_t operator()(const int2& v) const noexcept {
        return std::hash<int>()(v.x) + std::hash<int>()(v.y);
    }
};

// Two values in no particular order: Pair(a, b) == Pair(b, a), with the same hash.
template <class T>
struct Pair {
    T a{};
    T b{};
    Pair() = default;
    Pair(T a_, T b_) : a(std::move(a_)), b(std::move(b_)) {}
    bool operator==(const Pair& o) const {
        return (a == o.a && b == o.b) || (a == o.b && b == o.a);
    }
};

template <class T>
struct std::hash<Pair<T>> {
    size_t operator()(const Pair<T>& p) const noexcept {
        return std::hash<T>()(p.a) + std::hash<T>()(p.b);
    }
};
