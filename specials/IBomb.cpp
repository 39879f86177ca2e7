/*
 * Gives the special chips what they share: taking hold of their chip on waking, the refusal to go
 * off in the event that made them, mix messages with the partner unpacked, and the diamond blast.
 * Awake has to run before the rest, because the birth rule compares against the count it stores
 * and the blast works on the chip it finds.
 */
#include "specials/IBomb.h"

#include "board/Chip.h"
#include "board/Jam.h"
#include "board/Slot.h"
#include "engine/Object.h"
#include "services/AudioAssistant.h"
#include "specials/BombReach.h"
#include "specials/BombTools.h"

using engine::NextFrame;
using engine::Seconds;

void IBomb::Awake() {
    _chip = gameObject().GetComponent<Chip>();
    birth = BombTools::EventCount();
    AudioAssistant::Shot(CreationSound());
}

bool IBomb::RefusesByBirth() {
    // A bomb that woke at count 7 refuses while the count is still 7 and goes off once
    // EventCounter has moved it on.
    if (birth != BombTools::EventCount()) return false;
    if (Chip* c = _chip.get()) c->destroying = false;
    return true;
}

void IBomb::ExposeMix(const char* name, std::function<void(Chip*)> entry) {
    ExposeMessage(name, [entry = std::move(entry)](const std::any& argument) {
        entry(BombTools::ArgumentChip(argument));
    });
}

void IBomb::DiamondCrush(int2 coord) {
    const std::string jamType = _chip ? _chip->jamType : "";
    const bool shielded = BombTools::Shielded(coord);
    BombTools::BlockCrush(coord, false, true);
    BombTools::JellyCrush(coord);
    Slot* s = BombTools::SlotAt(coord);
    if (!s) return;
    Jam::JamIt(s, jamType);
    if (Chip* c = s->chip(); c && !shielded) BombTools::ScoreAndDestroy(c, jamType);
}

engine::Routine IBomb::DiamondBlast() {
    Chip* chip = _chip.get();
    const int2 coord = BombTools::CoordOf(chip);
    chip->SetBusy(true);
    chip->destroyable = false;
    // A new event begins before the blast, so bombs made in the previous one no longer refuse when
    // it hits them.
    BombTools::EventCounter();

    BombTools::Effect("SimpleMixEffect", gameObject().position());
    AudioAssistant::Shot("BombCrush");
    BombTools::EventCounter();

    if (const Slot* s = chip->slot.get())
        if (const Jam* jam = s->jam.get()) chip->jamType = jam->type;
    chip->Minimize();
    BombTools::EventCounter();

    // All cells are hit without a pause between them, so this blast needs no freezing beforehand
    // as the line sweeps do.
    if (coord != int2::Null)
        for (const int2 c : BombReach::DiamondCells(coord, BombReach::kDiamondRadius,
                                                    BombTools::Width(), BombTools::Height()))
            DiamondCrush(c);

    AnimationAssistant::Explode(gameObject().position(), 5, 30);
    co_await Seconds(0.6f);

    chip->SetBusy(false);
    while (chip->IsPlaying()) co_await NextFrame();
    // The blocker on the chip's own cell gets a further, unforced hit after the blast, just before
    // the chip is hidden.
    BombTools::BlockCrush(coord, false, false);
    chip->HideChip(false);
}
