#pragma once
// The big bomb (put on the board by a booster): destroyed or merged, it blasts a
// diamond of radius 3 around itself.
#include "board/Int2.h"
#include "specials/IBomb.h"

class BigBomb : public IBomb {
  public:
    engine::Routine Destroying() override;
    ChipKind GetChipType() const override { return ChipKind::BigBomb; }
    // Every chip in every slot, whatever `stack` holds (kept in the bomb, not in `stack`).
    std::vector<Chip*>& GetDangeredChips(std::vector<Chip*>& stack) override;
    bool IsMatchable() const override { return true; }
    int GetPotencial() const override;
    std::vector<std::string> GetClipNames() const override { return {"Destroying"}; }
    const char* CreationSound() const override { return "CreateColorBomb"; }

    // Mix entry point: the blast; the partner is not used.
    void UltraColorMix(Chip* secondary);
    // A blast hit, as the area bomb's.
    void Crush(int2 coord) { DiamondCrush(coord); }

  protected:
    void Awake() override;

  private:
    std::vector<Chip*> dangered_;
};
