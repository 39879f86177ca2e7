#pragma once
// A blocker on a cell (block, branch, weed): it stops gravity, protects the cell and
// loses a level per hit.
#include "engine/Component.h"
#include "engine/Handle.h"

class Slot;

class IBlock : public engine::Component {
  public:
    engine::Handle<Slot> slot;
    int level = 1;

    // One hit; `force` ignores the once-per-event rule.
    virtual void BlockCrush(bool force) = 0;
    // Whether a match or explosion next to the cell hits it.
    virtual bool CanBeCrushedByNearSlot() const = 0;
    // Called once after the blocker is placed on its slot.
    virtual void Initialize() = 0;
    // Whether the cell keeps a chip under the blocker.
    virtual bool CanItContainChip() const = 0;
    virtual int GetLevels() const = 0;
};
