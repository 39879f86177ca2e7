#pragma once
// Creates a new chip in its empty slot every `delay` seconds: ordinary chips, stones
// and, on drop levels, the drops at a pace that fits the limit left.
#include "engine/Component.h"
#include "engine/Handle.h"

class Chip;
class Slot;

class SlotGenerator : public engine::Component {
  public:
    engine::Handle<Slot> slot;
    engine::Handle<Chip> chip;  // not used
    float lastTime = -10;
    float delay = 0.15f;
    int maxOfSugarLive = 1;

    // How many drops may be on the board before the pace rule decides.
    static int MaxOfSugarLive(int targetSugarDropsCount, int current);

  protected:
    void Awake() override;
    void Update() override;
};
