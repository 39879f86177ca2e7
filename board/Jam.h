#pragma once
// Jam painted on a cell by destroyed chips: two kinds, "Jam A" (the player's) and
// "Jam B" (the duel opponent's). A cell holds one kind; painting the other replaces it.
#include <string>

#include "engine/Component.h"

class Slot;

class Jam : public engine::Component {
  public:
    std::string type;
    std::string jamAsprite;  // pictures of the two kinds
    std::string jamBsprite;
    std::string crush_effect;

    static void JamIt(Slot* slot, const std::string& jamType);
    static Jam* AddNew(Slot* slot, const std::string& type);
    // "" when the slot is none or has no jam.
    static std::string GetType(const Slot* slot);

  protected:
    void Start() override;
};
