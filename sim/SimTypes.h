#pragma once
// Small value types the simulator passes around: cells, swaps, bot kinds.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sim {

struct Cell {
    int x = 0, y = 0;
    bool operator==(const Cell&) const = default;
};

// A player's swap of two neighbouring cells.
struct CellSwap {
    Cell from, to;
    bool operator==(const CellSwap&) const = default;
};

// Whether the two cells are side by side (a row or a column apart by one).
inline bool CellsTouch(const CellSwap& s) {
    const int dx = s.from.x - s.to.x, dy = s.from.y - s.to.y;
    return (dx == 0 && (dy == 1 || dy == -1)) || (dy == 0 && (dx == 1 || dx == -1));
}

enum class BotKind { Random, Greedy, Smart };

// A booster of the shelf applied to the board: the item it spends and where it goes
// (the switch: the cell dragged and its neighbour; the shaker: nowhere).
struct BoosterUse {
    std::string item;
    Cell at, to;
    bool operator==(const BoosterUse&) const = default;
};

// The boosters a game starts with: item keys and counts, in the order given.
using BoosterStock = std::vector<std::pair<std::string, int>>;

// Whether the item is a booster of the shelf (the others start with the level).
bool IsShelfBooster(const std::string& item);
// The switch takes two cells, the shaker none, the others one.
int BoosterCells(const std::string& item);

const char* BotName(BotKind kind);
std::optional<BotKind> ParseBotName(const std::string& name);

}  // namespace sim
