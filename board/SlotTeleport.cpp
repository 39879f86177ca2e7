/*
 * Hands an idle chip over to a target slot once both ends are free of blocks and the target is
 * empty. Initialize finds the target, Start registers the teleport with its own slot, and Update
 * does nothing until both are known.
 */
#include "board/SlotTeleport.h"

#include "board/Chip.h"
#include "board/IBlock.h"
#include "board/Slot.h"
#include "engine/Object.h"
#include "engine/Time.h"

void SlotTeleport::Initialize() {
    if (!isActiveAndEnabled()) return;
    Slot* t = Slot::GetSlot(target_postion);
    target = t;
    if (!t) {
        Destroy();
        return;
    }
    t->teleportTarget = true;
}

void SlotTeleport::Start() {
    slot = gameObject().GetComponent<Slot>();
    if (Slot* s = slot.get()) s->slotTeleport = this;
}

void SlotTeleport::Update() {
    Slot* s = slot.get();
    Slot* t = target.get();
    if (!s || !t) return;
    Chip* c = s->chip();
    // Nothing to do until the board changes (a moving chip is busy at its next step).
    if (!c || c->busy() || t->chip() || s->block || t->block ||
        !(c->gameObject().localPosition == engine::Vec3::zero())) {
        Sleep();
        return;
    }
    const float now = static_cast<float>(engine::Time::time());
    // No Sleep here, so the wait is checked again on later frames.
    if (now < lastTime + delay) return;
    lastTime = now;
    AnimationAssistant::TeleportChip(c, t);
}
