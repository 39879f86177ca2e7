#pragma once
// The ladybird: destroyed, it flies in a curve to a cell chosen by the level's goal and
// crushes it; merged with another chip it releases a swarm that may carry the
// partner's kind to their targets. Ladybirds in flight never share a target.
#include <string>
#include <vector>

#include "board/Int2.h"
#include "engine/Handle.h"
#include "engine/PerGame.h"
#include "specials/IBomb.h"

namespace engine {
class GameObject;
}
class Slot;

class Ladybird : public IBomb {
  public:
    // Every cell chosen as a target by a live ladybird.
    static engine::PerGame<std::vector<engine::Handle<Slot>>> targetStack;

    engine::Handle<engine::GameObject> directionSprite;  // turns towards the flight
    engine::Handle<Slot> target;
    ChipKind seed = ChipKind::None;         // a kind planted on the target before the crush
    ChipKind chipMixType = ChipKind::None;  // the partner's kind when it comes from a mix

    engine::Routine Destroying() override;
    ChipKind GetChipType() const override { return ChipKind::Ladybird; }
    std::vector<Chip*>& GetDangeredChips(std::vector<Chip*>& stack) override;
    bool IsMatchable() const override { return true; }
    int GetPotencial() const override { return 15; }
    std::vector<std::string> GetClipNames() const override { return {"Destroying", "Flying"}; }
    const char* CreationSound() const override { return "LadybirdCreate"; }

    void LadybirdsMix(Chip* secondary);
    // Chooses a target by the level's goal and reserves it; nullptr when every cell but
    // its own is reserved already.
    Slot* FindTarget();
    // The crush on the target cell. Returns whether `coord` is inside the board.
    bool Crush(int2 coord);

    static bool InTargetStack(const Slot* slot);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    engine::Routine LadybirdsMixRoutine(engine::Handle<Chip> secondary, ChipKind kind, int colorId);
    void ReleaseTarget();

    engine::Handle<Slot> home_;  // the cell it took off from: never its own target
};
