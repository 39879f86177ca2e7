/*
 * Shows a swap with a pointing hand and then makes it. Play stores the move and starts
 * PlayRoutine, which looks up the two chips, places and turns the object, waits and hands the swap
 * to the session. The object destroys itself at the end, or at once when either cell has no chip,
 * so it serves one move.
 */
#include "session/TedsHand.h"

#include "board/Chip.h"
#include "board/Slot.h"
#include "board/Utils.h"
#include "engine/Animation.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Time.h"

using engine::Handle;
using engine::NextFrame;
using engine::Seconds;

float TedsHand::AngleOf(int2 from, int2 to) {
    const int2 d(to.x - from.x, to.y - from.y);
    // The step has to equal a side's offset exactly. A step that matches none falls through to 0,
    // which is also the angle for Bottom.
    for (const Side side : {Side::Top, Side::Bottom, Side::Right, Side::Left})
        if (Utils::SideOffset(side) == d) return AngleOf(side);
    return 0;
}

float TedsHand::AngleOf(Side side) {
    switch (side) {
        case Side::Top:
            return 180;
        case Side::Right:
            return 90;
        case Side::Left:
            return -90;
        default:
            return 0;
    }
}

void TedsHand::Play(const SessionAssistant::Move& m) {
    move = m;
    StartRoutine(PlayRoutine(m));
}

engine::Routine TedsHand::PlayRoutine(SessionAssistant::Move m) {
    // Hidden until the object is placed and turned, so the hand does not show at its old spot.
    if (hand) hand->gameObject().SetActive(false);
    const Slot* from = Slot::GetSlot(m.from);
    const Slot* to = Slot::GetSlot(m.to);
    Handle<Chip> chipA(from ? from->chip() : nullptr);
    Handle<Chip> chipB(to ? to->chip() : nullptr);
    if (!chipA || !chipB) {
        gameObject().Destroy();
        co_return;
    }
    if (const SessionAssistant::Mix* mix =
            SessionAssistant::Mix::FindMix(chipA->chipType, chipB->chipType);
        mix && mix->pair.a != chipA->chipType)
        engine::Log::Info("Session", "TedsHand", "!!!!!!!!!!!!!");

    const float angle = AngleOf(m.from, m.to);
    if (hand) hand->gameObject().SetActive(true);
    if (Slot* slotA = chipA->slot.get()) gameObject().SetPosition(slotA->gameObject().position());
    gameObject().SetRotation(angle);
    if (hand) hand->Play();
    // Either chip can be gone after this wait, so both handles are tested again below; without
    // them no swap is made.
    co_await Seconds(kPointSeconds);

    // The opponent's swap: it stands without a match and costs the player no move.
    if (SessionAssistant* session = SessionAssistant::main.get(); session && chipA && chipB)
        session->SwapByPlayer(chipA.get(), chipB.get(), true, true);

    while (hand && hand->isPlaying()) co_await NextFrame();
    gameObject().Destroy();
}
