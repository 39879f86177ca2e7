#pragma once
// Small value types the simulator passes around: cells, swaps, bot kinds.
#include <optional>
#include <string>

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

const char* BotName(BotKind kind);
std::optional<BotKind> ParseBotName(const std::string& name);

}  // namespace sim
