/*
 * A destroyed bomb first takes the id and type of a random ordinary chip and then runs the diamond
 * blast; a mix starts the same blast directly, without that pose.
 */
#include "specials/BigBomb.h"

#include "board/Chip.h"
#include "board/Jam.h"
#include "board/Slot.h"
#include "engine/Object.h"
#include "specials/BombReach.h"
#include "specials/BombTools.h"

using engine::NextFrame;
using engine::Seconds;

void BigBomb::Awake() {
    IBomb::Awake();
    ExposeMix("UltraColorMix", [this](Chip* s) { UltraColorMix(s); });
}

// Whole-number division: 81 slots give 41, 64 give 33.
int BigBomb::GetPotencial() const {
    return Slot::all->Count() / 2 + 1;
}

std::vector<Chip*>& BigBomb::GetDangeredChips(std::vector<Chip*>&) {
    dangered_ = BombTools::ChipsInSlots();
    return dangered_;
}

engine::Routine BigBomb::Destroying() {
    if (RefusesByBirth()) co_return;
    if (!BombTools::PoseAsRandomOrdinary(_chip.get())) co_return;
    co_await DiamondBlast();
}

void BigBomb::UltraColorMix(Chip*) {
    StartRoutine(DiamondBlast());
}
