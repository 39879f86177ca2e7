/*
 * Runs the area bomb's blast and predicts which chips it would endanger. Destroying hits the ring
 * of cells around the bomb through NeighborMustDie, while a mix starts the diamond blast instead.
 * GetDangeredChips changes nothing on the board and only follows neighbour links.
 */
#include "specials/SimpleBomb.h"

#include "board/Chip.h"
#include "board/Jam.h"
#include "board/Slot.h"
#include "board/Utils.h"
#include "engine/Object.h"
#include "services/AudioAssistant.h"
#include "specials/BombReach.h"
#include "specials/BombTools.h"

using engine::NextFrame;
using engine::Seconds;

void SimpleBomb::Awake() {
    IBomb::Awake();
    ExposeMix("SimpleMix", [this](Chip* secondary) { SimpleMix(secondary); });
}

engine::Routine SimpleBomb::Destroying() {
    if (RefusesByBirth()) co_return;
    Chip* chip = _chip.get();
    // Taken before the first wait, so the blast stays centred on the cell where it began.
    const int2 coord = BombTools::CoordOf(chip);
    chip->SetBusy(true);
    co_await Seconds(0.1f);

    chip->Play("Destroying");
    AudioAssistant::Shot("BombCrush");
    co_await Seconds(0.05f);

    BombTools::JellyCrush(coord);
    AnimationAssistant::Explode(gameObject().position(), 5, 10);
    co_await NextFrame();

    // A bomb without a cell still plays its effects but hits no neighbours.
    if (coord != int2::Null)
        for (const int2 c : BombReach::Ring(coord)) NeighborMustDie(c);
    co_await Seconds(0.1f);

    // The chip is released before its clip ends; only the object lives on until the animation is
    // over.
    chip->ParentRemove();
    chip->SetBusy(false);
    while (chip->IsPlaying("Destroying")) co_await NextFrame();
    gameObject().Destroy();
}

void SimpleBomb::NeighborMustDie(int2 coord) {
    Slot* s = BombTools::SlotAt(coord);
    if (!s) return;
    if (Chip* c = s->chip()) BombTools::ScoreAndDestroy(c, _chip ? _chip->jamType : "");
    BombTools::BlockCrush(coord, false, false);
    BombTools::JellyCrush(coord);
}

std::vector<Chip*>& SimpleBomb::GetDangeredChips(std::vector<Chip*>& stack) {
    Chip* chip = _chip.get();
    // Being listed already ends the recursion: of two adjacent bombs, the second asks the first,
    // which returns at once.
    if (!chip || BombTools::Contains(stack, chip)) return stack;
    stack.push_back(chip);
    // Walls cut the neighbour links, so the prediction does not see behind them even
    // though the blast reaches there.
    if (const Slot* slot = chip->slot.get())
        for (Side side : Utils::allSides)
            if (const Slot* n = (*slot)[side])
                if (Chip* c = n->chip()) c->GetDangeredChips(stack);
    return stack;
}

void SimpleBomb::SimpleMix(Chip*) {
    StartRoutine(DiamondBlast());
}
