#include "specials/BigBomb.h"

#include "board/Chip.h"
#include "board/Jam.h"
#include "board/Slot.h"
#include "board/Utils.h"
#include "engine/Object.h"
#include "specials/BombReach.h"
#include "specials/BombTools.h"

using engine::NextFrame;
using engine::Seconds;

void BigBomb::Awake() {
    IBomb::Awake();
    ExposeMix("UltraColorMix", [this](Chip* s) { UltraColorMix(s); });
}

int BigBomb::GetPotencial() const {
    return Slot::all.Count() / 2 + 1;
}

std::vector<Chip*>& BigBomb::GetDangeredChips(std::vector<Chip*>&) {
    dangered_ = BombTools::ChipsInSlots();
    return dangered_;
}

engine::Routine BigBomb::Destroying() {
    if (RefusesByBirth()) co_return;
    const std::vector<Chip*> ordinary = BombTools::OrdinaryChips();
    if (ordinary.empty()) co_return;
    Chip* chip = _chip.get();
    chip->id = Utils::GetRandom(ordinary)->id;
    chip->chipType = "SimpleChip";
    co_await DiamondBlast();
}

void BigBomb::UltraColorMix(Chip*) {
    StartRoutine(DiamondBlast());
}
