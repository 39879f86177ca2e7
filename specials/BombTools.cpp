/*
 * Wraps the singletons the bombs depend on, so that a missing session, level or field assistant
 * turns into zero or no action instead of a null dereference. Lookups by coordinate go through
 * Slot::GetSlot, while the chip searches gather raw pointers that hold only as long as the chips
 * live.
 */
#include "specials/BombTools.h"

#include <algorithm>

#include "board/Chip.h"
#include "board/ChipKinds.h"
#include "board/ContentAssistant.h"
#include "board/FieldAssistant.h"
#include "board/Jam.h"
#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "board/Utils.h"
#include "engine/Animation.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "services/AudioAssistant.h"
#include "session/SessionAssistant.h"

namespace BombTools {

int EventCount() {
    const SessionAssistant* s = SessionAssistant::main.get();
    return s ? s->eventCount : 0;
}

void EventCounter() {
    if (SessionAssistant* s = SessionAssistant::main.get()) s->EventCounter();
}

int Width() {
    return LevelProfile::main ? LevelProfile::main->width : 0;
}
int Height() {
    return LevelProfile::main ? LevelProfile::main->height : 0;
}
// With no level both sizes are 0, the upper bounds become -1 and no cell counts as inside.
bool Inside(int2 c) {
    return c.IsItHit(0, 0, Width() - 1, Height() - 1);
}

Slot* SlotAt(int2 c) {
    return Slot::GetSlot(c);
}

Chip* ChipAt(int2 c) {
    const Slot* s = Slot::GetSlot(c);
    return s ? s->chip() : nullptr;
}

int2 CoordOf(const Chip* chip) {
    const Slot* s = chip ? chip->slot.get() : nullptr;
    return s ? s->coord : int2::Null;
}

std::string JamOnCell(const Chip* chip) {
    return Jam::GetType(chip ? chip->slot.get() : nullptr);
}

bool Shielded(int2 c) {
    const Slot* s = Slot::GetSlot(c);
    return s && s->block;
}

void BlockCrush(int2 c, bool radius, bool force) {
    if (FieldAssistant* f = FieldAssistant::main.get()) f->BlockCrush(c, radius, force);
}

void JellyCrush(int2 c) {
    if (FieldAssistant* f = FieldAssistant::main.get()) f->JellyCrush(c);
}

// The score and the jam go onto the chip before DestroyChip, so both are in place when its
// destruction starts.
void ScoreAndDestroy(Chip* chip, const std::string& jamType) {
    if (!chip) return;
    chip->SetScore(0.3f);
    chip->jamType = jamType;
    chip->DestroyChip();
}

engine::GameObject* Effect(const std::string& name, engine::Vec3 position) {
    ContentAssistant* content = ContentAssistant::main.get();
    engine::GameObject* o = content ? content->GetItem(name, position) : nullptr;
    if (!o) return nullptr;
    o->SetParent(Slot::folder.get(), true);
    if (auto* anim = o->GetComponent<engine::Animation>()) anim->Play();
    return o;
}

std::vector<Chip*> OrdinaryChips() {
    std::vector<Chip*> out;
    if (!engine::Runtime::HasCurrent()) return out;
    for (SimpleChip* s : engine::Runtime::Current().FindObjectsOfType<SimpleChip>())
        if (Chip* c = s->gameObject().GetComponent<Chip>()) out.push_back(c);
    return out;
}

// Only the id and type fields change; the logic component stays, so a bomb posing this way still
// runs its own blast. The chip is written without a null check, so callers must pass a real one.
bool PoseAsRandomOrdinary(Chip* chip) {
    const std::vector<Chip*> ordinary = OrdinaryChips();
    if (ordinary.empty()) return false;
    chip->id = Utils::GetRandom(ordinary)->id;
    chip->chipType = ChipKind::SimpleChip;
    return true;
}

std::vector<Chip*> ChipsInSlots() {
    std::vector<Chip*> out;
    for (const auto& entry : Slot::all)
        if (const Slot* s = entry.second.get())
            if (Chip* c = s->chip()) out.push_back(c);
    return out;
}

Chip* ArgumentChip(const std::any& argument) {
    // The pointer form of any_cast gives null on a type mismatch instead of throwing, so the two
    // forms can be tried in turn, and an empty argument ends in nullptr.
    if (const auto* p = std::any_cast<Chip*>(&argument)) return *p;
    if (const auto* h = std::any_cast<engine::Handle<Chip>>(&argument)) return h->get();
    return nullptr;
}

bool Contains(const std::vector<Chip*>& list, const Chip* chip) {
    return Chip::InDangered(list, chip);
}

}  // namespace BombTools
