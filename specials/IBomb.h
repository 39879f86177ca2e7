#pragma once
// The base of every special chip's logic: it lets the session find the special chips
// on the board, and holds what all of them share. A bomb keeps the session's event
// count of the moment it was made (its birth) and refuses to go off in that same
// event, so it is never set off by the match that made it.
#include <functional>
#include <string>
#include <vector>

#include "board/IChipLogic.h"
#include "board/Int2.h"
#include "engine/Handle.h"

class Chip;

class IBomb : public IChipLogic, public IAnimateChip {
  public:
    engine::Handle<Chip> _chip;  // the chip on the same object, taken on waking
    int birth = 0;               // the session's event count when it woke

    // The sound played when the bomb appears.
    virtual const char* CreationSound() const = 0;
    bool IsPowerup() const final { return true; }

  protected:
    void Awake() override;
    // The birth rule: when the bomb is hit in its own event, its chip stops being
    // destroyed and stays on the board, unharmed; the caller ends its routine.
    bool RefusesByBirth();
    // Takes a mix partner from the entry point's argument.
    void ExposeMix(const char* name, std::function<void(Chip*)> entry);
    // The blast of the big bomb and of two merged area bombs: a diamond of radius 3
    // around the chip, every cell hit through DiamondCrush.
    engine::Routine DiamondBlast();
    // A blast hit: blocker (forced), jelly and jam first, then the chip.
    void DiamondCrush(int2 coord);
};
