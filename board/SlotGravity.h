#pragma once
// Moves a resting chip on to the next cell in the slot's gravity direction, or
// diagonally into a cell no generator can refill. On every slot.
#include "board/Side.h"
#include "engine/Component.h"
#include "engine/Handle.h"

class Slot;

class SlotGravity : public engine::Component {
  public:
    engine::Handle<Slot> slot;
    Side gravityDirection = Side::Bottom;
    // Towards the cell that feeds this one; Null when none does.
    Side fallingDirection = Side::Null;
    // No generator can reach this cell by falling.
    bool shadow = false;

    void GravityReaction();
    // Recomputes every slot's shadow.
    static void Reshading();

  protected:
    void Awake() override;
    void Update() override;

  private:
    // The diagonal cell a chip would slide into on that side, or nullptr.
    Slot* SlideTarget(int steps) const;
};
