#pragma once
// The geometry of the bombs: which cells each hit reaches, step by step. The bomb
// routines walk these cells, so the shapes a player sees and the tests agree.
// Cells are board coordinates, found by coordinate: hits pass over holes and walls.
#include <array>
#include <vector>

#include "board/Int2.h"
#include "board/Side.h"

namespace BombReach {

// A line bomb's prediction looks this far along each line, whatever the board size.
constexpr int kPredictionRange = 11;
// The three-wide band of a line bomb merged with an area bomb is this long.
constexpr int kBandLength = 11;
// The area bomb merged with another, and the big bomb, blast a diamond of this radius.
constexpr int kDiamondRadius = 3;

// 0 <= x < width and 0 <= y < height.
bool Inside(int2 c, int width, int height);

// The cells a sweep from `c` reaches at distance `d`, one per side in `sides` order.
std::vector<int2> SweepStep(int2 c, const std::vector<Side>& sides, int d);
// How many steps a sweep from `c` takes until every line has left the board.
int SweepLength(int2 c, const std::vector<Side>& sides, int width, int height);
// Every cell inside the board that the sweep hits, in the order it hits them.
std::vector<int2> SweepCells(int2 c, const std::vector<Side>& sides, int width, int height);
// The cells a line bomb's prediction looks at: d = 1 .. kPredictionRange on each side.
std::vector<int2> PredictedLineCells(int2 c, const std::vector<Side>& sides);

// The eight neighbours of `c` in the clockwise order of Utils::allSides.
std::array<int2, 8> Ring(int2 c);

// Cells inside the board with |dx| + |dy| <= radius, x outer and y inner, `c` included.
std::vector<int2> DiamondCells(int2 c, int radius, int width, int height);

// The three cells of a band across side `s` at distance `d`: the line cell and its two
// neighbours at right angles to the line.
std::array<int2, 3> BandCells(int2 c, Side s, int d);
// Every cell inside the board that the band sweep of a line bomb merged with an area
// bomb hits: the eight neighbours first, then the bands from d = 2 to kBandLength.
std::vector<int2> BandSweepCells(int2 c, const std::vector<Side>& sides, int width, int height);

}  // namespace BombReach
