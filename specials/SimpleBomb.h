#pragma once
// The area bomb: destroyed, it blasts its eight neighbours; merged with another area
// bomb it blasts a diamond of radius 3.
#include "board/Int2.h"
#include "specials/IBomb.h"

class SimpleBomb : public IBomb {
  public:
    engine::Routine Destroying() override;
    ChipKind GetChipType() const override { return ChipKind::SimpleBomb; }
    std::vector<Chip*>& GetDangeredChips(std::vector<Chip*>& stack) override;
    bool IsMatchable() const override { return true; }
    int GetPotencial() const override { return 7; }
    std::vector<std::string> GetClipNames() const override { return {"Destroying"}; }
    const char* CreationSound() const override { return "CreateBomb"; }

    // Mix entry point: the diamond blast; the partner is not used.
    void SimpleMix(Chip* secondary);
    // A neighbour's hit: the chip there dies, then the blocker and jelly take damage.
    void NeighborMustDie(int2 coord);
    // A blast hit: blocker (forced), jelly and jam first, then the chip.
    void Crush(int2 coord) { DiamondCrush(coord); }

  protected:
    void Awake() override;
};
