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

enum class BotKind { Random, Greedy, Smart };

const char* BotName(BotKind kind);
std::optional<BotKind> ParseBotName(const std::string& name);

}  // namespace sim
