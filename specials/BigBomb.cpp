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
    co_await UltraColorMixRoutine();
}

void BigBomb::UltraColorMix(Chip*) {
    StartRoutine(UltraColorMixRoutine());
}

void BigBomb::Crush(int2 coord) {
    const std::string jamType = _chip ? _chip->jamType : "";
    const bool shielded = BombTools::Shielded(coord);
    BombTools::BlockCrush(coord, false, true);
    BombTools::JellyCrush(coord);
    Slot* s = BombTools::SlotAt(coord);
    if (!s) return;
    Jam::JamIt(s, jamType);
    if (Chip* c = s->chip(); c && !shielded) BombTools::ScoreAndDestroy(c, jamType);
}

engine::Routine BigBomb::UltraColorMixRoutine() {
    Chip* chip = _chip.get();
    const int2 coord = BombTools::CoordOf(chip);
    chip->SetBusy(true);
    chip->destroyable = false;
    BombTools::EventCounter();

    BombTools::Effect("SimpleMixEffect", gameObject().position());
    BombTools::Sound("BombCrush");
    BombTools::EventCounter();

    if (const Slot* s = chip->slot.get())
        if (const Jam* jam = s->jam.get()) chip->jamType = jam->type;
    chip->Minimize();
    BombTools::EventCounter();

    if (coord != int2::Null)
        for (const int2 c : BombReach::DiamondCells(coord, BombReach::kDiamondRadius,
                                                    BombTools::Width(), BombTools::Height()))
            Crush(c);

    AnimationAssistant::Explode(gameObject().position(), 5, 30);
    co_await Seconds(0.6f);

    chip->SetBusy(false);
    while (chip->IsPlaying()) co_await NextFrame();
    BombTools::BlockCrush(coord, false, false);
    chip->HideChip(false);
}
