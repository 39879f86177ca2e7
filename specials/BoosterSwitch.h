#pragma once
// The switch: the player drags a chip towards a neighbour and the two change places
// even when they make nothing, and the swap costs no move. It takes the drag from the
// board's input, so the input stays on while it waits.
#include "board/Side.h"
#include "engine/Handle.h"
#include "specials/IBoosterLogic.h"

namespace engine {
class GameObject;
}
class Chip;

class BoosterSwitch : public IBoosterLogic {
  public:
    // Seconds the hand shows before the swap.
    static constexpr float kShowSeconds = 0.5f;

    engine::Handle<engine::GameObject> hand;  // the hand shown on the dragged chip

    BoosterSwitch() { turnOffController = false; }

    engine::Routine Logic() override;

  protected:
    void Disable() override { Release(); }
    void OnDestroy() override;

  private:
    void Capture();
    void Release();
    engine::Handle<Chip> a_;
    engine::Handle<Chip> b_;
    Side side_ = Side::Null;
    bool capturing_ = false;
};
