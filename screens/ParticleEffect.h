#pragma once
// A particle effect's place in the drawing order and its end: when it starts, its
// particles draw in `sortingLayer` at `sortingOrder`; with `killAfterLifetime` the
// object goes once the system has played and its last particle could have faded. An
// effect made loose in the scene joins the board container "Slots", so it moves with
// the board and goes with it.
#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"

class ParticleEffect : public engine::Component {
  public:
    std::string sortingLayer = "Default";
    int sortingOrder = 0;
    bool killAfterLifetime = true;

  protected:
    void Start() override;

  private:
    engine::Routine Kill(float seconds);
};

// The drawing layer and order of one kind of renderer on its object, set when it
// starts and again on Refresh(): `Mesh` is a sprite or text, `Particle` a particle
// system, `Trail` a line.
class SetSortingLayer : public engine::Component {
  public:
    enum class Type { Mesh = 0, Particle = 1, Trail = 2 };

    Type type = Type::Mesh;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    void Refresh();

  protected:
    void Start() override { Refresh(); }
};
