#pragma once
// A chip kind ("SimpleChip", "Stone", "CrossBomb" ...) as a small number. Tables,
// templates and each chip's logic name their kind once, where they are read; the board
// then compares numbers instead of names.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class ChipKind : std::uint8_t {
    None,
    SimpleChip,
    Stone,
    Sugar,
    Honey,
    Lucky,
    SimpleBomb,
    CrossBomb,
    HLineBomb,
    VLineBomb,
    ColorBomb,
    UltraColorBomb,
    RainbowHeart,
    BigBomb,
    Ladybird,
};

inline constexpr int kChipKindCount = static_cast<int>(ChipKind::Ladybird) + 1;

// The name levels and tables write ("None" for None).
const std::string& ChipKindName(ChipKind kind);
// The kind of `name`, or nullopt where no kind has that name ("None" included).
std::optional<ChipKind> FindChipKind(std::string_view name);
// The names of every kind but None, in the order above.
const std::vector<std::string>& ChipKindNames();

// The drops brought down to the exits.
constexpr bool IsDropKind(ChipKind kind) {
    return kind == ChipKind::Sugar || kind == ChipKind::Honey || kind == ChipKind::Lucky;
}
// A chip that goes off: neither an ordinary chip, a stone nor a drop.
constexpr bool IsSpecialKind(ChipKind kind) {
    return kind >= ChipKind::SimpleBomb;
}

// Test messages and logs read the name.
std::ostream& operator<<(std::ostream& out, ChipKind kind);
