/*
 * Translates between chip kinds and their names through one table indexed by the enum's value, so
 * the table must keep the enum's order. Printing and both lookups read that same table, and the
 * returned references stay valid because the tables are static.
 */
#include "board/ChipKind.h"

#include <array>
#include <ostream>

namespace {

const std::array<std::string, kChipKindCount>& Names() {
    static const std::array<std::string, kChipKindCount> names = {
        "None",      "SimpleChip",     "Stone",        "Sugar",     "Honey",
        "Lucky",     "SimpleBomb",     "CrossBomb",    "HLineBomb", "VLineBomb",
        "ColorBomb", "UltraColorBomb", "RainbowHeart", "BigBomb",   "Ladybird"};
    return names;
}

}  // namespace

const std::string& ChipKindName(ChipKind kind) {
    const auto i = static_cast<size_t>(kind);
    // A value past the table, such as 200 cast to ChipKind, reads as "None" instead of indexing
    // out of bounds.
    return i < Names().size() ? Names()[i] : Names()[0];
}

std::optional<ChipKind> FindChipKind(std::string_view name) {
    for (int i = 1; i < kChipKindCount; ++i)
        if (Names()[static_cast<size_t>(i)] == name) return static_cast<ChipKind>(i);
    return std::nullopt;
}

const std::vector<std::string>& ChipKindNames() {
    static const std::vector<std::string> names(Names().begin() + 1, Names().end());
    return names;
}

std::ostream& operator<<(std::ostream& out, ChipKind kind) {
    return out << ChipKindName(kind);
}
