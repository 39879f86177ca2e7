#pragma once
// The loading page's lesson: one of the panels that show how a special chip is made,
// a new one each time the page opens. The ladybird's panel comes up twice as often as
// each other one; the cross bomb's panel is authored but never chosen.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Time.h"

namespace engine {
class GameObject;
}

class Tutorial : public engine::Component {
  public:
    engine::Handle<engine::GameObject> tut_Ladybird;
    engine::Handle<engine::GameObject> tut_singlebomb;
    engine::Handle<engine::GameObject> tut_crossbomb;
    engine::Handle<engine::GameObject> tut_morelady;
    engine::Handle<engine::GameObject> tut_morebomb;

    // The panel a roll in [0, 5) shows.
    engine::GameObject* PanelFor(int roll) const;
    // Its own dice, so that opening the page never moves the game's random sequence.
    void Seed(uint64_t seed) { dice_.Seed(seed); }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void HideAll();
    engine::RandomSource dice_{1};
};
