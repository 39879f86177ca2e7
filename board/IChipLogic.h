#pragma once
// The contract of a chip kind: what makes an ordinary chip, a stone, a drop or a bomb
// behave as it does. The Chip on the same object asks its logic these questions.
#include <string>
#include <vector>

#include "board/ChipKind.h"
#include "engine/Component.h"
#include "engine/Routine.h"

class Chip;

// The animation clip names a kind uses (beside Chip's own).
class IAnimateChip {
  public:
    virtual ~IAnimateChip() = default;
    virtual std::vector<std::string> GetClipNames() const = 0;
};

class IChipLogic : public engine::Component {
  public:
    // The kind's destroy sequence; Chip::DestroyChip runs it and waits for its end.
    virtual engine::Routine Destroying() = 0;
    // The kind (SimpleChip, Stone, CrossBomb ...).
    virtual ChipKind GetChipType() const = 0;
    // Adds every chip that destroying this one would destroy (itself included).
    virtual std::vector<Chip*>& GetDangeredChips(std::vector<Chip*>& stack) = 0;
    virtual bool IsMatchable() const = 0;
    virtual int GetPotencial() const = 0;
    // A special chip: it goes off when destroyed (the bombs of the specials room).
    virtual bool IsPowerup() const { return false; }

    // The Chip on the same object.
    Chip* chip() const;
};
