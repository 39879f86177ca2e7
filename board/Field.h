#pragma once
// The working copy of a level for one play: the cells (cloned, in the description's
// order), the walls, and the colours of the first chips with this play's colour mask.
#include <array>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "board/Int2.h"
#include "board/LevelProfile.h"

class Field {
  public:
    int width = 0;
    int height = 0;
    int colorCount = 0;
    // Cells by coordinate, in the order of the description's list.
    std::vector<std::pair<int2, SlotSettings>> slots;
    std::vector<int2> wall_horizontal;
    std::vector<int2> wall_vertical;
    int targetValue = 0;
    // The random cyclic permutation of colour ids chosen for this play.
    std::array<int, 6> colorMask{};

    explicit Field(const LevelProfile& profile);

    SlotSettings* GetSlot(int2 position);
    SlotSettings* GetSlot(int x, int y) { return GetSlot({x, y}); }

    // A random cyclic permutation of 0..5: no id maps to itself.
    static std::array<int, 6> MakeColorMask();

  private:
    int NewColor(int2 c);
    std::unordered_map<int2, size_t> index_;
};
