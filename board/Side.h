#pragma once
// The eight directions between board cells, and Null for "no direction". The values
// are stored in level files and must not change.
#include <cstdint>

enum class Side : int32_t {
    Null = 0,
    Top = 1,
    Bottom = 2,
    Right = 3,
    Left = 4,
    TopRight = 5,
    TopLeft = 6,
    BottomRight = 7,
    BottomLeft = 8,
};

constexpr int kSideCount = 9;  // Null included: arrays indexed by Side have this size

constexpr int SideIndex(Side s) {
    return static_cast<int>(s);
}
