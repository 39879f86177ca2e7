/*
 * Keeps the board's cells in a registry and maintains their links, walls and chips. Initialize
 * registers the cells and links neighbours by coordinate; SetWall must come after it, because
 * Initialize makes the links afresh and clears the straight walls. A chip and its slot point at
 * each other, and SetChip and TrialExchange keep both ends in step.
 */
#include "board/Slot.h"

#include <utility>

#include "board/Chip.h"
#include "board/IBlock.h"
#include "board/ScoreBubble.h"
#include "board/SessionLink.h"
#include "board/SlotGravity.h"
#include "board/SlotTeleport.h"
#include "board/Utils.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Runtime.h"

engine::PerGame<SlotRegistry> Slot::all;
engine::PerGamePtr<engine::Handle<engine::GameObject>> Slot::folder;

// --- registry

int SlotRegistry::FindOutside(int2 coord) const {
    auto it = outside_.find(coord);
    return it == outside_.end() ? -1 : it->second;
}

void SlotRegistry::Add(int2 coord, Slot* slot) {
    // An entry whose slot is gone still holds its coordinate, so Clear has to run before a new
    // board's slots can take the same places.
    if (Find(coord) >= 0) return;
    const int index = static_cast<int>(entries_.size());
    entries_.push_back({coord, engine::Handle<Slot>(slot)});
    // (3, 2) goes to grid cell 2 * 16 + 3 = 35, while (-1, 0) goes to the map.
    if (coord.x >= 0 && coord.x < kGrid && coord.y >= 0 && coord.y < kGrid)
        grid_[coord.y * kGrid + coord.x] = index;
    else
        outside_[coord] = index;
}

void SlotRegistry::Clear() {
    entries_.clear();
    // Empty is -1 because 0 is the index of the first entry.
    grid_.fill(-1);
    outside_.clear();
}

std::vector<Slot*> SlotRegistry::Values() const {
    std::vector<Slot*> out;
    out.reserve(entries_.size());
    for (const Entry& e : entries_)
        if (Slot* s = e.second.get()) out.push_back(s);
    return out;
}

// --- slot

void Slot::Awake() {
    slotGravity = gameObject().GetComponent<SlotGravity>();
    slotTeleport = gameObject().GetComponent<SlotTeleport>();
}

void Slot::SetChip(Chip* c) {
    Chip::WakeSlots();
    Chip* const current = _chip.get();
    // Both chips' physics look again: one has a new place, the other lost its slot.
    if (current) current->WakePhysics();
    if (c) c->WakePhysics();
    if (!c) {
        if (current) current->slot.reset();
        _chip.reset();
        return;
    }
    Slot* const previous = c->slot.get();
    if (current) current->slot.reset();
    _chip = c;
    c->gameObject().SetParent(&gameObject(), true);
    // The inner call clears the slot link of the chip `previous` still holds, which is `c`. That
    // is why c->slot is set after it; the other way round `c` would end up without a slot. When
    // `c` was already here, the test keeps this slot from emptying itself.
    if (previous && previous != this) previous->SetChip(nullptr);
    c->slot = this;
}

// A second call with the same two slots undoes the first. An empty slot simply passes its
// emptiness to the other.
void Slot::TrialExchange(Slot& a, Slot& b) {
    std::swap(a._chip, b._chip);
    if (Chip* c = a._chip.get()) c->slot = &a;
    if (Chip* c = b._chip.get()) c->slot = &b;
}

void Slot::Initialize() {
    for (Slot* s : engine::Runtime::Current().FindObjectsOfType<Slot>())
        if (!all->ContainsKey(s->coord)) all->Add(s->coord, s);

    // Needs the full registry from the step above: a neighbour not yet added would be linked as
    // null.
    for (const auto& entry : all) {
        Slot* s = entry.second.get();
        if (!s) continue;
        for (Side side : Utils::allSides) s->nearSlot[SideIndex(side)] = all->Get(s->coord + side);
        s->nearSlot[SideIndex(Side::Null)].reset();
        for (Side side : Utils::straightSides) s->wallMask[SideIndex(side)] = false;
    }

    // A pass of its own, since Near reads the links made above. A cell with gravity Bottom feeds
    // the one below it, whose fallingDirection becomes Top, the side its chips come from. If two
    // cells feed the same one, the later in registry order wins.
    for (const auto& entry : all) {
        Slot* s = entry.second.get();
        if (!s) continue;
        if (SlotGravity* g = s->slotGravity.get()) {
            if (Slot* fed = s->Near(g->gravityDirection))
                if (SlotGravity* fedGravity = fed->slotGravity.get())
                    fedGravity->fallingDirection = Utils::MirrorSide(g->gravityDirection);
        }
        if (SlotTeleport* t = s->slotTeleport.get()) t->Initialize();
    }
}

namespace {

void CutLink(Slot& s, Side side) {
    // The neighbour's link back goes first: once our own link is reset, Near can no longer find
    // it.
    if (Slot* n = s.Near(side)) n->nearSlot[SideIndex(Utils::MirrorSide(side))].reset();
    s.nearSlot[SideIndex(side)].reset();
}

}  // namespace

void Slot::SetWall(Side side) {
    wallMask[SideIndex(side)] = true;
    for (Side s : Utils::straightSides)
        if (wallMask[SideIndex(s)]) CutLink(*this, s);
    // A diagonal is cut when both straight sides of its corner have walls: Top and Right together
    // close TopRight, one alone leaves it open. The whole mask is checked, so a wall from an
    // earlier call counts.
    for (Side s : Utils::slantedSides)
        if (wallMask[SideIndex(Utils::SideHorizontal(s))] &&
            wallMask[SideIndex(Utils::SideVertical(s))])
            CutLink(*this, s);
}

bool Slot::GetShadow() const {
    const SlotGravity* g = slotGravity.get();
    return g ? g->shadow : false;
}

bool Slot::GetChipShadow() const {
    const SlotGravity* g = slotGravity.get();
    if (!g) return false;
    Side d = g->fallingDirection;
    const Slot* cur = Near(d);
    // Walks upstream along the falling directions; the cap of 40 steps ends the walk if they form
    // a ring.
    for (int i = 0; i < 40; ++i) {
        if (!cur || cur->block) return false;
        const SlotGravity* cg = cur->slotGravity.get();
        // A chip counts only if its cell's gravity points back along the step just taken: reached
        // by going Top, it must fall Bottom.
        if (cur->chip() && cg && cg->gravityDirection == Utils::MirrorSide(d)) return true;
        if (!cg) return false;
        d = cg->fallingDirection;
        cur = cur->Near(d);
    }
    return false;
}

void Slot::SetScore(float s) {
    // With scoreC 10, a factor of 1.26 gives 12.6 and so 13 points. The bubble is requested even
    // when there is no session to count them.
    const int points = engine::Mathf::RoundToInt(SessionLink::scoreC * s);
    if (SessionLink* session = SessionLink::main) session->score += points;
    ScoreBubble::Bubbling(points, gameObject());
}
