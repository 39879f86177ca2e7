#pragma once
// Match analysis over the slot registry (Slot::all, Slot::GetSlot): the lines and
// squares of one colour on the board as it stands, and the pattern row a match fits.
#include <optional>
#include <vector>

#include "board/ChipTables.h"

class Chip;
class Slot;

// One match on the board. The chips are valid during the frame it was found in
// (removals happen at the end of a frame).
struct Solution {
    int count = 0;
    int potential = 0;
    int id = 0;                // colour of the match
    std::vector<Chip*> chips;  // the anchor first
    int x = 0;
    int y = 0;
    bool v = false;
    bool h = false;
    bool q = false;
};

// The line match through the chip in `slot` (a row of three or more, a column, or both).
std::optional<Solution> MatchAnaliz(Slot* slot);
// The square match through the chip in `slot` (2x2 blocks that hold it).
std::optional<Solution> MatchSquareAnaliz(Slot* slot);
// Every line and square match on the board, slot by slot in the registry's order.
std::vector<Solution> FindSolutions();
// The first row of `rows` (sorted) that fits the solution, from `start` on; -1 when none.
int FitCombination(const std::vector<Combinations>& rows, const Solution& s, int start = 0);
