#pragma once
// The colour family: bombs that strike chips by colour, each strike drawn as a bolt.
#include "board/Int2.h"
#include "engine/Math.h"
#include "specials/IBomb.h"

// Destroyed, strikes every chip of its own colour; merged with another special chip it
// plants a copy of that chip on one chip of every colour and sets them off.
class ColorBomb : public IBomb {
  public:
    engine::Color color = engine::Color::White();  // the colour of its bolts

    engine::Routine Destroying() override;
    ChipKind GetChipType() const override { return ChipKind::ColorBomb; }
    std::vector<Chip*>& GetDangeredChips(std::vector<Chip*>& stack) override;
    bool IsMatchable() const override { return true; }
    int GetPotencial() const override;
    std::vector<std::string> GetClipNames() const override { return {"Destroying"}; }
    const char* CreationSound() const override { return "CreateColorBomb"; }

    void ColorMix(Chip* secondary);

  protected:
    void Awake() override;

  private:
    engine::Routine ColorMixRoutine(engine::Handle<Chip> secondary, ChipKind kind);
};

// Cannot be matched; merged with a chip it destroys every chip of that chip's colour,
// turned first into the partner's kind when the partner is special; merged with
// another of its kind it clears the board; hit, it picks a colour at random.
class UltraColorBomb : public IBomb {
  public:
    engine::Routine Destroying() override;
    ChipKind GetChipType() const override { return ChipKind::UltraColorBomb; }
    // Every chip in every slot, whatever `stack` holds (kept in the bomb, not in `stack`).
    std::vector<Chip*>& GetDangeredChips(std::vector<Chip*>& stack) override;
    bool IsMatchable() const override { return false; }
    int GetPotencial() const override;
    std::vector<std::string> GetClipNames() const override { return {"Destroying"}; }
    const char* CreationSound() const override { return "CreateColorBomb"; }

    void UltraColorMix(Chip* secondary);

  protected:
    void Awake() override;

  private:
    engine::Routine UltraColorMixRoutine(engine::Handle<Chip> secondary, ChipKind kind,
                                         int colorId);
    std::vector<Chip*> dangered_;
};

// A matchable heart: destroyed, it sends six lightning branches wandering from chip to
// chip; merged, it strikes every second chip of the partner's colour.
class RainbowHeart : public IBomb {
  public:
    std::vector<engine::Handle<Chip>> chips;  // claimed by a branch, shared by all branches
    int branchCount = 0;                      // branches still running; -1 once all ended

    engine::Routine Destroying() override;
    ChipKind GetChipType() const override { return ChipKind::RainbowHeart; }
    std::vector<Chip*>& GetDangeredChips(std::vector<Chip*>& stack) override;
    bool IsMatchable() const override { return true; }
    int GetPotencial() const override;
    std::vector<std::string> GetClipNames() const override { return {"Destroying", "Match"}; }
    const char* CreationSound() const override { return "RainbowHeartCreate"; }

    int GetBranchCount() const { return 6; }
    void RainbowMix(Chip* secondary);

  protected:
    void Awake() override;

  private:
    engine::Routine DestroyChipFunction();
    engine::Routine LightningBranch();
    engine::Routine UltraColorMixRoutine(engine::Handle<Chip> secondary, ChipKind kind,
                                         int colorId);
    bool Claimed(const Chip* c) const;
};
