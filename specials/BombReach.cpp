/*
 * Computes the cells bombs hit from coordinates and board size alone, without touching slots or
 * chips. SweepStep yields one step, SweepLength and SweepCells repeat it and trim to the board
 * with Inside, and BandSweepCells joins Ring and BandCells the same way. SweepStep, Ring,
 * BandCells and PredictedLineCells leave off-board cells in, so their callers must cope with them.
 */
#include "specials/BombReach.h"

#include <algorithm>
#include <cstdlib>

#include "board/Utils.h"

namespace BombReach {

bool Inside(int2 c, int width, int height) {
    return c.IsItHit(0, 0, width - 1, height - 1);
}

std::vector<int2> SweepStep(int2 c, const std::vector<Side>& sides, int d) {
    std::vector<int2> out;
    out.reserve(sides.size());
    for (Side s : sides) out.push_back(c + Utils::SideOffset(s) * d);
    return out;
}

// On a board 9 wide, a sweep both ways along x from x = 2 leaves one edge after 2 steps and the
// other after 6, so the result is 6; with no sides it is 0.
int SweepLength(int2 c, const std::vector<Side>& sides, int width, int height) {
    int length = 0;
    for (int d = 1;; ++d) {
        bool any = false;
        for (const int2 p : SweepStep(c, sides, d)) any = any || Inside(p, width, height);
        if (!any) return length;
        length = d;
    }
}

std::vector<int2> SweepCells(int2 c, const std::vector<Side>& sides, int width, int height) {
    std::vector<int2> out;
    const int length = SweepLength(c, sides, width, height);
    for (int d = 1; d <= length; ++d)
        for (const int2 p : SweepStep(c, sides, d))
            if (Inside(p, width, height)) out.push_back(p);
    return out;
}

std::vector<int2> PredictedLineCells(int2 c, const std::vector<Side>& sides) {
    std::vector<int2> out;
    out.reserve(sides.size() * kPredictionRange);
    for (int d = 1; d <= kPredictionRange; ++d)
        for (Side s : sides) out.push_back(c + Utils::SideOffset(s) * d);
    return out;
}

std::array<int2, 8> Ring(int2 c) {
    std::array<int2, 8> out;
    for (size_t i = 0; i < Utils::allSides.size(); ++i) out[i] = c + Utils::allSides[i];
    return out;
}

std::vector<int2> DiamondCells(int2 c, int radius, int width, int height) {
    std::vector<int2> out;
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            if (std::abs(x - c.x) + std::abs(y - c.y) <= radius) out.push_back({x, y});
    return out;
}

std::array<int2, 3> BandCells(int2 c, Side s, int d) {
    const int2 line = c + Utils::SideOffset(s) * d;
    return {line, line + Utils::RotateSide(s, 2), line + Utils::RotateSide(s, -2)};
}

std::vector<int2> BandSweepCells(int2 c, const std::vector<Side>& sides, int width, int height) {
    std::vector<int2> out;
    auto add = [&](int2 p) {
        if (Inside(p, width, height)) out.push_back(p);
    };
    for (const int2 p : Ring(c)) add(p);
    // Starts at 2 because the ring already holds the three cells of a straight side's band at d =
    // 1; starting at 1 would list them twice.
    for (int d = 2; d <= kBandLength; ++d)
        for (Side s : sides)
            for (const int2 p : BandCells(c, s, d)) add(p);
    return out;
}

}  // namespace BombReach
