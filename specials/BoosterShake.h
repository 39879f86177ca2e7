#pragma once
// The shaker: on its shelf button, it shuffles the board once it is calm and spends
// one item. The shelf button calls BoosterActivate by name.
#include "engine/Component.h"
#include "engine/PerGame.h"
#include "engine/Routine.h"

class BoosterShake : public engine::Component {
  public:
    // A shake is under way: a second press waits for nothing and does nothing.
    static engine::PerGame<bool> busy;

    BoosterShake();
    void BoosterActivate();

  protected:
    void OnDisable() override;

  private:
    engine::Routine CreatingBombs();
    bool running_ = false;
};
