#pragma once
// Sends a resting chip from this slot to a distant target slot.
#include "board/Int2.h"
#include "engine/Component.h"
#include "engine/Handle.h"

class Slot;

class SlotTeleport : public engine::Component {
  public:
    engine::Handle<Slot> target;
    engine::Handle<Slot> slot;
    int2 target_postion;
    float lastTime = -10;
    float delay = 0.15f;

    // Resolves `target`; without a slot there the teleport removes itself.
    void Initialize();

  protected:
    void Start() override;
    void Update() override;
};
