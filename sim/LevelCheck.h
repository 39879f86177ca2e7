#pragma once
// Whether a level is sound enough to ship: once the board is calm every cell that can
// hold a chip holds one, the first calm board has a move, a drop level has exits the
// drops can reach from every generator, and a greedy bot's game ends in a win or a
// loss within the level's limit. A level that fails one of these cannot be won or
// looks broken, whatever its difficulty.
#include <string>
#include <vector>

#include "sim/HeadlessGame.h"

namespace sim {

// The cells of the board now that could hold a chip (no blocker that keeps chips
// out) but hold none, in registry order; a cell that waits for a blocker above it to
// break is not among them.
std::vector<Cell> EmptyHoldableCells();

// Why the drops of the level being played cannot all reach an exit ("" when they
// can): a drop falls, slides, passes teleports and is swapped sideways; an exit must
// be able to hold it.
std::string DropReachFault();

// The faults of one level, each a sentence; empty when the level is sound. Plays the
// level once with the greedy bot from `setup`'s seed.
std::vector<std::string> CheckLevel(const GameSetup& setup);

}  // namespace sim
