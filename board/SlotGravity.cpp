#include "board/SlotGravity.h"

#include <unordered_set>

#include "board/Chip.h"
#include "board/IBlock.h"
#include "board/SessionLink.h"
#include "board/Slot.h"
#include "board/SlotGenerator.h"
#include "board/SlotTeleport.h"
#include "board/Utils.h"
#include "engine/Object.h"
#include "engine/Runtime.h"

void SlotGravity::Awake() {
    slot = gameObject().GetComponent<Slot>();
}

void SlotGravity::Update() {
    Slot* s = slot.get();
    if (!s) return;
    Chip* c = s->chip();
    if (c && !c->busy()) {
        // A board that does not play is looked at every frame: isPlaying wakes nothing.
        const SessionLink* session = SessionLink::main;
        if (!session || !session->isPlaying) return;
        GravityReaction();
        if (s->chip() != c) return;  // it moved on: the next chip may come at once
    }
    // Nothing to do until the board changes.
    Sleep();
}

void SlotGravity::GravityReaction() {
    Slot* s = slot.get();
    const SessionLink* session = SessionLink::main;
    if (!isActiveAndEnabled() || !s || !session || !session->isPlaying) return;
    Chip* c = s->chip();
    if (!c || !Chip::gravityBlockers->empty()) return;
    if (!(c->gameObject().localPosition == engine::Vec3::zero())) return;

    Slot* t = s->Near(gravityDirection);
    if (!t || t->block) return;
    if (Chip* below = t->chip()) {
        if (below->busy()) return;
        // The side is drawn only when both are open, so a board at rest draws nothing;
        // either way each open side is as likely as the other was before.
        Slot* right = SlideTarget(-1);
        Slot* left = SlideTarget(1);
        if (right && left) {
            if (engine::Random::value() <= 0.5f)
                right->SetChip(c);
            else
                left->SetChip(c);
        } else if (right) {
            right->SetChip(c);
        } else if (left) {
            left->SetChip(c);
        }
        return;
    }
    t->SetChip(c);
}

// steps 1 looks left of the gravity direction (Bottom: BottomLeft), -1 right.
Slot* SlotGravity::SlideTarget(int steps) const {
    Slot* s = slot.get();
    if (!s) return nullptr;
    const Side d1 = Utils::RotateSide(gravityDirection, steps);
    Slot* t = s->Near(d1);
    // Every idle chip looks at both sides every frame: the taken cell is the common answer.
    if (!t || t->block || t->chip()) return nullptr;
    const Side d2 = Utils::RotateSide(gravityDirection, 2 * steps);
    Slot* down = s->Near(gravityDirection);
    Slot* side = s->Near(d2);
    const bool passable = (down && down->Near(d2)) || (side && side->Near(gravityDirection));
    if (!passable) return nullptr;
    return t->GetShadow() && !t->GetChipShadow() ? t : nullptr;
}

void SlotGravity::Reshading() {
    if (!engine::Runtime::HasCurrent()) return;
    Chip::WakeSlots();
    engine::Runtime& rt = engine::Runtime::Current();
    for (SlotGravity* g : rt.FindObjectsOfType<SlotGravity>()) g->shadow = true;

    const auto generators = rt.FindObjectsOfType<SlotGenerator>();
    auto walk = [](Slot* start, bool throughTeleports) {
        std::unordered_set<const Slot*> visited;
        Slot* cur = start;
        while (cur && !cur->block && !visited.count(cur)) {
            SlotGravity* g = cur->slotGravity.get();
            if (!g || (!throughTeleports && !g->shadow)) break;
            g->shadow = false;
            visited.insert(cur);
            SlotTeleport* tp = throughTeleports ? cur->slotTeleport.get() : nullptr;
            if (tp && tp->isActiveAndEnabled() && !tp->IsDestroying())
                cur = tp->target.get();
            else
                cur = cur->Near(g->gravityDirection);
        }
        if (start && start->slotGravity) start->slotGravity->shadow = false;
    };
    for (SlotGenerator* gen : generators) walk(gen->slot.get(), false);
    if (!rt.FindObjectsOfType<SlotTeleport>().empty())
        for (SlotGenerator* gen : generators) walk(gen->slot.get(), true);
}
