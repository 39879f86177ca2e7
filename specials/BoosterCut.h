#pragma once
// The hammer: the player taps a cell and its chip, its blocker and its jelly take one
// hit. A drop is not taken (a hit could not move it and would waste the hammer).
#include "engine/Handle.h"
#include "specials/IBoosterLogic.h"

namespace engine {
class GameObject;
}

class BoosterCut : public IBoosterLogic {
  public:
    // Seconds from the tap to the hit: the hammer's swing.
    static constexpr float kSwingSeconds = 0.91f;

    engine::Handle<engine::GameObject> spoon;  // the hammer shown on the target

    // Whether the hammer takes this cell: any cell but one holding a drop.
    static bool TakesTarget(Slot* slot);

    engine::Routine Logic() override;

  protected:
    void OnDestroy() override;

  private:
    void HoldPages(bool hold);
    bool holding_ = false;  // page changes wait while the hammer swings
};
