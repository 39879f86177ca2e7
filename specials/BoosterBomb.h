#pragma once
// The bomb and the finger: the player taps an ordinary chip and it becomes a special
// chip of its colour, a big bomb for the bomb, a random special chip for the finger.
// A special chip, a stone or a drop is not taken: the booster keeps waiting.
#include <string>

#include "board/ChipKind.h"
#include "engine/Handle.h"
#include "specials/IBoosterLogic.h"

namespace engine {
class GameObject;
}

// What the two share: the tap, the finger over the chip, the item and the new kind.
class SpecialChipBooster : public IBoosterLogic {
  public:
    engine::Handle<engine::GameObject> finger;  // the pointing finger shown on the target

    // Whether the booster takes this cell: it holds an ordinary chip.
    static bool TakesTarget(Slot* slot);

    engine::Routine Logic() override;

  protected:
    virtual float WaitSeconds() const = 0;
    virtual const char* Item() const = 0;
    virtual ChipKind NewKind() = 0;
};

class BoosterBomb : public SpecialChipBooster {
  protected:
    float WaitSeconds() const override { return 1.0f; }
    const char* Item() const override { return "xbomb"; }
    ChipKind NewKind() override { return ChipKind::BigBomb; }
};

class BoosterFinger : public SpecialChipBooster {
  public:
    // The kind for a draw r in [0, 1): a line bomb below 0.35, a cross bomb below 0.7,
    // a colour bomb below 0.9, else a rainbow heart.
    static ChipKind KindFor(float r);

  protected:
    float WaitSeconds() const override { return 1.5f; }
    const char* Item() const override { return "finger"; }
    ChipKind NewKind() override;
};
