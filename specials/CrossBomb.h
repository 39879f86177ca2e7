#pragma once
// The line bomb: destroyed, it sweeps its directions cell by cell to the board's edges.
// One logic serves three kinds: the cross bomb (four directions) and the row and
// column bombs, set by the template's `type` and `sides`.
#include "board/Int2.h"
#include "board/Side.h"
#include "specials/IBomb.h"

class CrossBomb : public IBomb {
  public:
    ChipKind type = ChipKind::CrossBomb;
    std::vector<Side> sides = {Side::Left, Side::Right, Side::Top, Side::Bottom};

    engine::Routine Destroying() override;
    ChipKind GetChipType() const override { return type; }
    std::vector<Chip*>& GetDangeredChips(std::vector<Chip*>& stack) override;
    bool IsMatchable() const override { return true; }
    int GetPotencial() const override;
    std::vector<std::string> GetClipNames() const override { return {"Destroying"}; }
    const char* CreationSound() const override { return "CreateCrossBomb"; }

    // Mix entry points; the partner is not used.
    void CrossMix(Chip* secondary);        // a sweep in all eight directions
    void CrossSimpleMix(Chip* secondary);  // a sweep three cells wide
    void LineMix(Chip* secondary);         // a full cross through the cell

    // A sweep's hit: blocker (forced), jelly, jam, then the chip, which is pushed about.
    // Returns whether `coord` is inside the board.
    static bool Crush(int2 coord, const std::string& jamType);
    // Holds the chip at `coord` in place until the sweep reaches it. Returns whether
    // `coord` is inside the board.
    static bool Freez(int2 coord);

    // The arrow child of the template for a direction ("SideLeft" ...), "" for others.
    static const char* ArrowName(Side side);
    // The wave child of the band effect for a direction ("WaveLeft" ...).
    static const char* WaveName(Side side);

  protected:
    void Awake() override;

  private:
    engine::Routine CrossMixRoutine();
    engine::Routine CrossSimpleMixRoutine();
};
